// `Tasten` (keys to the focus window) and `WindowsBeenden` (log off, power off, reboot,
// suspend, hibernate), and the registration of the program commands.
#include <string>

#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "sys/active_window_command.h"
#include "sys/foreign_access.h"
#include "sys/key_sequence.h"
#include "sys/program_start.h"
#include "sys/program_texts.h"
#include "sys/sys_state.h"

namespace orbek {

namespace {

// Modes of `WindowsBeenden`.
enum class SessionEnd { PowerOff, LogOff, Reboot, Standby, Hibernate };

void Tasten(Runtime& rt, std::string& parameter) {
    std::string keys = parameter, options;
    SplitAtBar(keys, options, true);
    ForeignWindows& w = foreignWindows(rt);
    if (!w.available()) return;
    // sendKeys returns when the display has taken the keys, so option W needs nothing more.
    w.sendKeys(parseKeySequence(keys));
}

bool call(const std::function<bool()>& f) { return f && f(); }

void WindowsBeenden(Runtime& rt, std::string& parameter) {
    std::string text = parameter, options;
    SplitAtBar(text, options, true);
    if (!text.empty()) {
        const int a = showMessage(rt.dialogs, progtext::kReallyTitle.str(), text,
                                  DialogIcon::Question, DialogButtons::OkCancel);
        if (a != answer::Ok) return;
    }
    SessionEnd mode = SessionEnd::PowerOff;
    if (PlainLetterTest(options, 'R')) mode = SessionEnd::LogOff;
    if (PlainLetterTest(options, 'B')) mode = SessionEnd::Reboot;
    if (PlainLetterTest(options, 'S')) mode = SessionEnd::Standby;
    if (PlainLetterTest(options, 'H')) mode = SessionEnd::Hibernate;

    const SessionControl& s = rt.sys->session;
    switch (mode) {
        case SessionEnd::Standby:
        case SessionEnd::Hibernate:
            if (!call(mode == SessionEnd::Standby ? s.suspend : s.hibernate)) {
                CallErrorIR(rt, progtext::kNoStandby.view(), progtext::kEndSessionTitle.view(),
                            false, true);
                return;
            }
            break;
        // The result of ending the session is not checked: the script ends either way.
        case SessionEnd::LogOff:
            call(s.logOff);
            break;
        case SessionEnd::Reboot:
            call(s.reboot);
            break;
        case SessionEnd::PowerOff:
            call(s.powerOff);
            break;
    }
    rt.EndReason = 2;
    ProgramEnd(rt, endkind::Plain);
}

}  // namespace

void registerProgramCommands(CommandTable& table) {
    table.add(cmd::Starten, Starten);
    table.add(cmd::Tasten, Tasten);
    table.add(cmd::WindowsBeenden, WindowsBeenden);
    registerActiveWindowCommand(table);
}

}  // namespace orbek
