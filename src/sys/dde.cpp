// DDE: the server commands, the data item, the names DDE and DDENAME, and the command DDE.
#include "sys/dde.h"

#include <cerrno>
#include <memory>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "sys/ipc_commands.h"
#include "sys/ipc_state.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// These are the first words of a client's execute string, compared without regard to case.
constexpr std::string_view kEndWord = "BEENDEN";
constexpr std::string_view kVariableWord = "VARIABLE";
constexpr std::string_view kCallWord = "AUFRUF";
constexpr std::string_view kCommandEvent = "DDE_Befehl";
constexpr std::string_view kTextEvent = "DDE_Text";
constexpr std::string_view kEndEvent = "DDE_Ende";
constexpr std::string_view kDdeErrorText = "DDE-Fehler";
constexpr Cp1252Literal kDdeErrorTitle{"Fehler"};
// The end reason of a program ended by a client's BEENDEN.
constexpr std::int16_t kEndByDde = 8;
// Link time-outs are kept in tenths of a second.
constexpr int kOpenTimeout = 100, kClosedTimeout = 50;
constexpr int kEventsAfterItem = 20, kEventsAfterExecute = 10;

// The item text changes while the runtime itself changes it: no event.
void setItemQuietly(DdeState& d, std::string_view text) {
    // Busy is restored to its previous value rather than cleared, so a call inside ddeCommand
    // leaves that command's busy state in force.
    const bool was = d.busy;
    d.busy = true;
    d.itemText.assign(text);
    d.busy = was;
}

// A letter is ASCII A–Z or a–z, or one of the cp1252 letters above 127; 0xD7 and 0xF7 are
// excluded.
bool isLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // The letters of cp1252 above 127: Š Œ Ž š œ ž Ÿ and À … ÿ without × and ÷.
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F)
        return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

std::string ddeText(Runtime& rt, const Bracket&) { return rt.ipc->dde.receivedText; }
std::string ddeName(Runtime& rt, const Bracket&) { return rt.ipc->dde.linkTopic; }

// Assigning DDE goes through ddeItemChanged, so an event follows unless the text is unchanged or a
// DDE command is running.
bool setDde(Runtime& rt, const Target& t) {
    ddeItemChanged(rt, t.value);
    return true;
}

bool setDdeName(Runtime& rt, const Target& t) {
    rt.ipc->dde.linkTopic.assign(t.value);
    if (rt.ipc->dde.topicChanged) rt.ipc->dde.topicChanged(rt);
    return true;
}

// Stops early once the program has ended.
void letEventsRun(Runtime& rt, int times) {
    for (int i = 0; i < times && !rt.programEnded; ++i) rt.host.processEvents();
}

// The command DDE: text|options, the options carried out in the order written.
void ddeCommand(Runtime& rt, std::string& parameter) {
    std::string text = parameter, options;
    SplitLineO(text, options, true);
    DdeState& d = rt.ipc->dde;
    // While the command runs, busy suppresses the text event for any item change.
    d.busy = true;
    d.itemText.clear();
    d.receivedText.clear();
    std::string app, linkApp, linkTopic, linkItem;
    int timeout = kClosedTimeout;
    std::unique_ptr<DdeConversation> link;
    int error = 0;
    // The link opens lazily, at most once, with the application and topic captured by T. Later
    // options reuse it.
    const auto open = [&]() {
        if (link) return true;
        if (!d.connect) {
            error = ENOSYS;
            return false;
        }
        link = d.connect(rt, linkApp, linkTopic, error);
        return link != nullptr;
    };
    bool failed = false;
    char letter = 0;
    std::string value;
    std::int32_t position = 0;
    while (!failed && !rt.programEnded && GetNextOption(options, letter, value, position)) {
        switch (letter) {
            case 'K':
                // K wraps the text in brackets, and each further K adds another pair.
                text = "[" + text + "]";
                break;
            case 'X':
                app = value;
                break;
            case 'T':
                // T captures the application set by X so far, so an X written after T does not
                // affect the link.
                linkApp = app;
                linkTopic = value;
                break;
            case 'I':
                linkItem = value;
                failed = !open();
                if (failed) break;
                letEventsRun(rt, kEventsAfterItem);
                timeout = kOpenTimeout;
                break;
            case 'E':
                failed = !open();
                if (failed) break;
                letEventsRun(rt, kEventsAfterExecute);
                timeout = kOpenTimeout;
                // Time-outs are kept in tenths of a second and passed in milliseconds: 100 becomes
                // 10000.
                failed = !link->execute(text, timeout * 100, error);
                break;
            case 'R': {
                if (!link) {
                    error = ENOTCONN;
                    failed = true;
                    break;
                }
                std::string data;
                failed = !link->request(linkItem, data, timeout * 100, error);
                if (failed) break;
                // The data becomes the item text without an event, and [DDE] reads it: without
                // that a script would have no way to see what it asked for.
                setItemQuietly(d, data);
                d.receivedText = data;
                break;
            }
            case 'P':
                // P sets the item text even when there is no link and the poke fails.
                setItemQuietly(d, text);
                if (!link) {
                    error = ENOTCONN;
                    failed = true;
                    break;
                }
                failed = !link->poke(linkItem, text, timeout * 100, error);
                break;
            default:
                break;
        }
    }
    d.busy = false;
    if (link) link->terminate();
    link.reset();
    // A failure without an error code is recorded as EPROTO.
    if (failed) setSystemError(rt, error ? error : EPROTO);
    CallErrorIR(rt, kDdeErrorText, kDdeErrorTitle.view(), true, true);
}

}  // namespace

// Accepts a non-empty name made only of letters, digits and '_'.
bool isPlainVariableName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!isLetter(u) && !(u >= '0' && u <= '9') && u != '_') return false;
    }
    return true;
}

// The first word of the command selects the action. BEENDEN only flags the end for the caller.
// VARIABLE puts a plain variable's value, or empty text if it is unknown, into the item for the
// client to request. AUFRUF runs the named label at once. Any other text raises DDE_Befehl, with
// the full command available through [DDE].
DdeAnswer ddeServeExecute(Runtime& rt, std::string_view command, bool& endProgram) {
    endProgram = false;
    DdeState& d = rt.ipc->dde;
    d.receivedText.assign(command);
    const std::size_t space = command.find(' ');
    const std::string_view head = command.substr(0, space);
    const std::string argument =
        space == std::string_view::npos ? std::string() : trim(command.substr(space + 1));
    if (equalsNoCase(head, kEndWord)) {
        endProgram = true;
        return DdeAnswer::Accepted;
    }
    if (equalsNoCase(head, kVariableWord)) {
        // Substituting "[" + argument + "]" would let a client run functions, programs and DLL
        // calls through brackets; only the value of a plain variable is handed out.
        if (!isPlainVariableName(argument)) return DdeAnswer::Refused;
        const std::string* value = rt.vars.find(argument);
        setItemQuietly(d, value ? *value : std::string());
        return DdeAnswer::Accepted;
    }
    if (equalsNoCase(head, kCallWord)) {
        Interrupt(rt, argument, interruptmode::Now);
        return DdeAnswer::Accepted;
    }
    Interrupt(rt, kCommandEvent, interruptmode::Now);
    return DdeAnswer::Accepted;
}

void ddeEndProgram(Runtime& rt) {
    // A program that has already ended is not ended again.
    if (rt.programEnded) return;
    rt.EndReason = kEndByDde;
    ProgramEnd(rt, endkind::EndWithRoutine);
}

bool ddeServePoke(Runtime& rt, std::string_view item, std::string_view data) {
    // Only the item named kDdeItem is served; any other name is refused with false.
    if (!equalsNoCase(item, kDdeItem)) return false;
    ddeItemChanged(rt, data);
    return true;
}

bool ddeServeRequest(Runtime& rt, std::string_view item, std::string& data) {
    if (!equalsNoCase(item, kDdeItem)) return false;
    data = rt.ipc->dde.itemText;
    return true;
}

void ddeServeClosed(Runtime& rt) { Interrupt(rt, kEndEvent, interruptmode::Queue); }

void ddeItemChanged(Runtime& rt, std::string_view text) {
    DdeState& d = rt.ipc->dde;
    if (d.itemText == text) return;  // no change, no event
    d.itemText.assign(text);
    if (d.busy) return;
    // The text moves to receivedText and the item is cleared quietly. A client that pokes "abc"
    // twice therefore raises two events, because the second "abc" differs from the emptied item.
    d.receivedText.assign(text);
    setItemQuietly(d, {});
    Interrupt(rt, kTextEvent, interruptmode::Queue);
}

std::string ddeApplicationName(const Runtime& rt) {
    std::string name = rt.location.exePath;
    // The name is the executable's file name without its extension: "/opt/app/tool.bin" gives
    // "tool". A leading dot is kept, and an empty name falls back to "orbek".
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return utf8ToCp1252(name.empty() ? "orbek" : name);
}

void registerDdeSpecialNames(SpecialRegistry& r) {
    r.addBuiltin("DDE", ddeText);
    r.addBuiltin("DDENAME", ddeName);
    r.addTarget("DDE", setDde);
    r.addTarget("DDENAME", setDdeName);
}

void registerDdeCommands(CommandTable& table) { table.add(cmd::DDE, ddeCommand); }

}  // namespace orbek
