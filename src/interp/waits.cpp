// Waits: pause, key, condition and endless waits, blocking or through the wait timer.
#include "interp/waits.h"

#include <cmath>
#include <ctime>
#include <string>

#include "base/cp1252.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/command_table.h"
#include "interp/conditions.h"
#include "interp/control_flow.h"
#include "interp/interrupt.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/run_script.h"
#include "interp/runtime.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kEndlessTitle{"Fehler!"};
constexpr Cp1252Literal kEndlessText{
    "Endlos warten in Unterprogramm ungültig (\"Zurück\" verwenden!)!"};

// Poll intervals of the wait timer: a condition written with A is an expression that may be
// costly, the others are cheap tests of the clock or the keyboard.
constexpr int kPollMs = 10;
constexpr int kConditionPollMs = 250;
// Virtual key codes of the shift keys, which the any-key test leaves out.
constexpr int kVkShift = 16, kVkControl = 17, kVkMenu = 18;

// Local time now as a day number with the time of day as fraction.
double nowAsOleDate() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return civilToOleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec)
        .value_or(0.0);
}

// Whether the option part holds the letter as an option (its value is not substituted again).
bool hasOption(Runtime& rt, std::string_view options, char letter) {
    bool found = false;
    GetSingleOption(rt, options, letter, found, true);
    return found;
}

bool shiftStateMatches(Runtime& rt, int required) {
    if (required < 0) return true;
    const int state = rt.events.keys.shiftState ? rt.events.keys.shiftState() : 0;
    return state == required;
}

void startWaitTimer(Runtime& rt, int intervalMs) {
    Runtime* r = &rt;
    rt.host.startTimer(timerid::Wait, intervalMs, true, [r] {
        if (!r->programEnded) guarded([r] { WaitTick(*r); });
    });
}

void warten(Runtime& rt, std::string& parameter) {
    const std::string& raw = rt.program.lines[static_cast<std::size_t>(rt.CurrentLine)].Parameter;
    const char kind = parameter.empty() ? '\0' : upperChar(parameter[0]);
    std::string condition = raw;
    int poll = kPollMs;
    switch (kind) {
        case 'P': {
            bool found = false;
            const std::string value = GetSingleOption(rt, parameter, 'P', found, true);
            const double seconds = Rechne(rt, value);
            if (!(seconds > 0)) {
                rt.host.sleepMs(1);
                return;
            }
            const double until = static_cast<double>(rt.host.nowMs()) + seconds * 1000.0;
            condition = "S'" + std::to_string(std::llround(until)) + "'";
            break;
        }
        case 'E':
            if (rt.run.InInterruptRoutine) {
                MessageBoxRequest box;
                box.title = kEndlessTitle.str();
                box.text = kEndlessText.str();
                box.icon = DialogIcon::Error;
                rt.dialogs.messageBox(box);
                leaveRun(rt, true);
                return;
            }
            rt.Waiting = true;
            if (rt.activeRun) {
                rt.activeRun->leave = true;
                rt.activeRun->suspended = true;
            }
            return;
        case 'K':
            WaitTest(rt, raw);
            break;  // forgets a key pressed before the wait
        case 'A':
            poll = kConditionPollMs;
            break;
        default:
            break;
    }
    if (WaitTest(rt, condition)) return;
    if (hasOption(rt, parameter, 'B')) {
        // Blocking: the run stays on this line while events still run.
        while (!rt.StopRequested && !rt.programEnded) {
            rt.host.sleepMs(kPollMs);
            if (WaitTest(rt, condition)) break;
            if (!rt.NoEventProcessing) rt.host.processEvents();
        }
        return;
    }
    WaitState& w = rt.events.wait;
    w.WaitLine = rt.CurrentLine;
    w.WaitCondition = std::move(condition);
    w.WaitInInterrupt = rt.run.InInterruptRoutine != 0;
    startWaitTimer(rt, poll);
    rt.Waiting = true;
    rt.run.InInterruptRoutine = 0;
    if (rt.activeRun) {
        rt.activeRun->leave = true;
        rt.activeRun->suspended = true;
    }
}

}  // namespace

bool WaitTest(Runtime& rt, std::string_view text) {
    const std::string options = DoSubst(rt, text, 0);
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    bool absent = false;
    int shiftRequired = 0;
    const bool dateMayPass = hasOption(rt, options, 'R');
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'S':
                if (static_cast<double>(rt.host.nowMs()) >= Rechne(rt, value)) return true;
                break;
            case 'A':
                if (NumericCondition(rt, value, 0) != 0) return true;
                break;
            case 'L':
                absent = true;
                break;
            case 'C': {
                const std::string pattern = upper(value);
                const WindowSource& w = rt.events.windows;
                if (absent) {
                    if (w.anyTitleMatches && !w.anyTitleMatches(pattern)) return true;
                } else if (w.foregroundTitle) {
                    if (likeMatch(upper(w.foregroundTitle()), pattern)) return true;
                }
                break;
            }
            case 'D': {
                const auto date = parseLocaleDate(value);
                if (!date) break;
                if (std::floor(nowAsOleDate()) >= std::floor(*date)) return true;
                if (!dateMayPass) {
                    rt.StopRequested = true;
                    return true;
                }
                break;
            }
            case 'T': {
                const auto time = parseLocaleDate(value);
                if (!time) break;
                const double now = nowAsOleDate();
                const double timeOfDay = now - std::floor(now);
                // Compared in whole seconds, so that 12:00:00 has been reached at 12:00:00.
                if (std::llround(timeOfDay * 86400.0) >=
                    std::llround((*time - std::floor(*time)) * 86400.0))
                    return true;
                break;
            }
            case 'Q':
                shiftRequired = value.empty() ? 0 : static_cast<int>(Rechne(rt, value));
                break;
            case 'K': {
                const int vk = static_cast<int>(static_cast<long long>(Rechne(rt, value)) & 0xFF);
                const KeySource& k = rt.events.keys;
                if (k.pressedSinceLastTest && k.pressedSinceLastTest(vk) &&
                    shiftStateMatches(rt, shiftRequired))
                    return true;
                break;
            }
            case 'Y': {
                const KeySource& k = rt.events.keys;
                if (!k.isDown) break;
                for (int vk = 8; vk <= 254; ++vk) {
                    if (vk == kVkShift || vk == kVkControl || vk == kVkMenu) continue;
                    if (k.isDown(vk) && shiftStateMatches(rt, shiftRequired)) return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return false;
}

void WaitTick(Runtime& rt) {
    WaitState& w = rt.events.wait;
    // The main run resumes only when no interrupt routine is running: resumed inside one (the
    // tick can come while a routine lets events run), it would take over the routine's run state
    // and hold the routine's timer until the main run waits again. The next tick after the
    // routine has returned resumes it.
    if (!w.WaitInInterrupt && rt.flow.interrupts.InterruptRunning) return;
    if (!w.WaitCondition.empty() && !WaitTest(rt, w.WaitCondition)) return;
    rt.host.stopTimer(timerid::Wait);
    if (rt.StopRequested) {  // a date condition that is not reached ends the program
        ProgramEnd(rt, endkind::Plain);
        return;
    }
    if (w.WaitInInterrupt)
        RunInterruptRoutine(rt, w.WaitLine + 1);
    else
        RunScript(rt, w.WaitLine + 1, runmode::Resume);
}

void registerWaitCommand(CommandTable& table) { table.add(cmd::Warten, warten); }

}  // namespace orbek
