// The SYSTEM group: user, computer, processor, memory, process state, idle time, and its
// settable items (priority, input lock, no-standby, event-log entry).
#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "platform/journal_log.h"
#include "platform/process_table.h"
#include "platform/system_info.h"
#include "sys/foreign_access.h"
#include "sys/power_events.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "sys/system_metrics.h"
#include "ui/graphics.h"
#include "vars/builtin_names.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// The item name holds an Ä, so it is kept as a cp1252 literal and compared through its view.
constexpr Cp1252Literal kProzessPrioritaet{"PROZESSPRIORITÄT"};

// The classic Windows system colours by index, as RGB; what scripts get for SYSTEM.FARBE where
// the desktop gives no colour (headless, or an index without a palette role).
constexpr std::uint32_t kSystemColours[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

// An RGB value as the script's colour number: red + 256 × green + 65536 × blue.
std::int64_t colourNumber(std::uint32_t rgb) {
    // With 0x3399FF, red 51, green 153 and blue 255 give 51 + 39168 + 16711680 = 16750899.
    return ((rgb >> 16) & 0xFF) + 256 * ((rgb >> 8) & 0xFF) + 65536 * (rgb & 0xFF);
}

// The desktop's colour for the index (Qt's palette on a display), else the classic one.
std::string farbe(Runtime& rt, const Bracket& br) {
    std::int64_t i = 0;
    // An index that is not a whole number, or lies outside 0 to 30 (the table's 31 entries), reads
    // as "0".
    if (!builtin::wholeNumber(rt, br.parameter, i) || i < 0 ||
        i >= static_cast<std::int64_t>(std::size(kSystemColours)))
        return "0";
    // The desktop hook is asked first; when it is missing or has no colour for the index, the
    // classic table answers.
    if (const auto& desktop = rt.graphics->desktopSystemColour)
        if (const auto c = desktop(static_cast<int>(i))) return std::to_string(*c);
    return std::to_string(colourNumber(kSystemColours[i]));
}

std::string metrik(Runtime& rt, const Bracket& br) {
    std::int64_t i = 0;
    // An index that is not a whole number gives "0" without asking the metrics.
    if (!builtin::wholeNumber(rt, br.parameter, i)) return "0";
    return std::to_string(systemMetric(rt, i));
}

std::string priorityOf(pid_t pid) {
    ProcessRecord p;
    // A process whose record cannot be read reads as priority "0".
    if (!readProcess(pid, p)) return "0";
    return std::to_string(priorityNumberOf(p));
}

std::string readSystem(Runtime& rt, const Bracket& br) {
    const std::string_view item = br.item;
    // The name is converted to cp1252 first and then cut to 200 bytes.
    if (item == "BENUTZERNAME") return utf8ToCp1252(loggedOnUserName()).substr(0, 200);
    if (item == "COMPUTERNAME") return utf8ToCp1252(computerName()).substr(0, 200);
    if (item == "FARBE") return farbe(rt, br);
    if (item == "METRIK") return metrik(rt, br);
    if (item == "PROZESSOR") return std::to_string(processorTypeNumber());
    if (item == "PROZESSOREN") return std::to_string(processorCount());
    if (item == "MHZ") return std::to_string(processorInfo().mhz);
    if (item == "PROZESSORNAME") return trim(utf8ToCp1252(processorInfo().name));
    if (item == "SPEICHER" || item == "SPEICHERFREI" || item == "VIRTUELLERSPEICHER" ||
        item == "VIRTUELLERSPEICHERFREI" || item == "ZUGESICHERTERSPEICHER" ||
        item == "ZUGESICHERTERSPEICHERFREI") {
        // The memory figures are read once for any of the six items; the last of them,
        // ZUGESICHERTERSPEICHERFREI, falls through to the final return.
        const MemoryInfo m = memoryInfo();
        if (item == "SPEICHER") return std::to_string(m.physicalTotal);
        if (item == "SPEICHERFREI") return std::to_string(m.physicalFree);
        if (item == "VIRTUELLERSPEICHER") return std::to_string(m.virtualTotal);
        if (item == "VIRTUELLERSPEICHERFREI") return std::to_string(m.virtualFree);
        if (item == "ZUGESICHERTERSPEICHER") return std::to_string(m.commitLimit);
        return std::to_string(m.commitFree);
    }
    if (item == kProzessPrioritaet.view()) return priorityOf(::getpid());
    if (item == "PROZESSID") return std::to_string(::getpid());
    if (item == "LETZTEPROZESSID") return std::to_string(rt.sys->LastProcessId);
    if (item == "EXITCODE") return std::to_string(rt.ExitCode);
    if (item == "LETZTEREXITCODE") return std::to_string(rt.sys->LastExitCode);
    if (item == kLastPowerEventItem) return std::to_string(rt.sys->LastPowerEvent);
    if (item == "KEINSTANDBY") {
        const int v = rt.sys->NoStandby;
        // The stored number may be negative, but it is read back as its absolute value: -3 reads
        // as "3".
        return std::to_string(v < 0 ? -v : v);
    }
    if (item == "LEERLAUFZEIT") {
        const std::int64_t idle = foreignWindows(rt).idleMilliseconds();
        // The tick difference of a 32-bit counter.
        return std::to_string(idle < 0 ? 0 : static_cast<std::uint32_t>(idle));
    }
    // An unknown item reads as an empty string.
    return {};
}

// "type;message" when the value begins with a non-zero number, else the whole value.
void logEntry(std::string_view value) {
    std::size_t digits = 0;
    while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
    LogEntryType type = LogEntryType::Information;
    std::string_view message = value;
    const int number = digits ? std::atoi(std::string(value.substr(0, digits)).c_str()) : 0;
    // "2;Platte voll" becomes an error entry with the text "Platte voll"; with 5 the entry stays
    // information; "3" without a semicolon gives an empty message; "0;x" and "hallo" are logged
    // whole as information.
    if (number != 0) {
        if (number == 1) type = LogEntryType::Warning;
        if (number == 2) type = LogEntryType::Error;
        const std::size_t semi = value.find(';');
        message = semi == std::string_view::npos ? std::string_view() : value.substr(semi + 1);
    }
    writeJournalEntry(cp1252ToUtf8(message), type);
}

std::int64_t wholeValue(Runtime& rt, std::string_view v) {
    std::int64_t n = 0;
    // A value that is not a whole number counts as 0.
    if (!builtin::wholeNumber(rt, v, n)) n = 0;
    return n;
}

bool setSystem(Runtime& rt, const Target& t) {
    const std::string_view item = t.item;
    if (item == kProzessPrioritaet.view()) {
        setPriorityNumber(::getpid(), static_cast<int>(wholeValue(rt, t.value)));
    } else if (item == "MAUSTASTATURSPERREN") {
        const bool on = wholeValue(rt, t.value) != 0;
        ForeignWindows& w = foreignWindows(rt);
        // The grab is recorded only when grabInput reports success, so the state keeps matching
        // the foreign-window layer.
        if (w.grabInput(on)) rt.sys->inputGrabbed = on;
    } else if (item == "KEINSTANDBY") {
        // The number is stored before applyNoStandby, which reads it from the state.
        rt.sys->NoStandby = static_cast<std::int16_t>(wholeValue(rt, t.value));
        applyNoStandby(rt);
    } else if (item == "LOGEINTRAG") {
        logEntry(t.value);
    }
    return true;  // other items are ignored
}

}  // namespace

void registerSystemGroup(SpecialRegistry& r) {
    // The same group name is registered twice: once for reading and once as a target for setting.
    r.addGroup("SYSTEM", readSystem);
    r.addTargetGroup("SYSTEM", setSystem);
}

}  // namespace orbek
