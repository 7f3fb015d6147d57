// OLEOBJEKT reads and writes, in the order of tries the script language has always used:
// reads call a method first and read a property second; writes call a method with the value,
// then without arguments for an empty value, then set the property.
#include "sys/ole_objects.h"

#include <cerrno>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "objects/value_convert.h"
#include "platform/system_error.h"
#include "platform/win_path.h"
#include "sys/ipc_state.h"
#include "sys/program_start.h"
#include "ui/input_state.h"
#include "ui/send_keys.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// Prefix a write key must carry; the comparison is case-sensitive because write keys arrive
// upper-cased.
constexpr std::string_view kGroup = "OLEOBJEKT";
// As the path of a write, this attaches the name to a running instance instead of creating a new
// object.
constexpr std::string_view kRunningInstance = "GET!";
// Reads take at most this many arguments from the parameter; with more the read gives "".
constexpr std::size_t kMaxArguments = 3;

constexpr Cp1252Literal kCreateFailedStart{"Objekt "};
constexpr Cp1252Literal kCreateFailedEnd{" konnte nicht erstellt werden"};
constexpr Cp1252Literal kCreateContext{"bei OLEObjekt"};
constexpr Cp1252Literal kInnerStart{"Inneres Objekt "};
constexpr Cp1252Literal kInnerEnd{" ungültig"};
constexpr Cp1252Literal kInnerContext{"OLEObjekt"};
constexpr Cp1252Literal kReadFailedStart{"Auf Element "};
constexpr Cp1252Literal kReadFailedEnd{" konnte nicht zugegriffen werden"};
constexpr Cp1252Literal kCallFailedStart{"Aufruf von "};
constexpr Cp1252Literal kCallFailedEnd{" fehlgeschlagen"};
constexpr Cp1252Literal kNameContext{"bei OLEObjekt "};

// Reports `text` with the object's error pending, as the error box shows it under the text.
void report(Runtime& rt, const InvokeError& error, const std::string& text,
            const std::string& context) {
    // The pending error is set only for the duration of RaiseError and reset afterwards, so later
    // errors do not carry this object's number.
    rt.pendingError = automationPendingError(error.number);
    RaiseError(rt, text, context, true);
    rt.pendingError = 0;
}

// Always returns at least one part: "" gives one empty part, and "a,,b," gives "a", "", "b", "".
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The object under `name`; a missing name fails as the collection lookup did (error 5).
ObjectRef lookUp(Runtime& rt, std::string_view name, InvokeError& error) {
    // Names are stored upper-cased, so the lookup ignores letter case.
    OleObjectTable& table = oleObjects(rt);
    const auto it = table.objects.find(upper(name));
    if (it != table.objects.end()) return it->second;
    error = InvokeResult::fail(automation_error::InvalidCall).error;
    return nullptr;
}

// Fetches every component of `path` but the last as a property get without arguments and
// leaves the last in `member`. A component that fails, or gives no object, is reported.
ObjectRef resolvePath(Runtime& rt, ObjectRef object, std::string_view path, std::string& member) {
    // parts is never empty (see splitAt), so back() is valid. For "DOCS.ITEM.NAME", DOCS and ITEM
    // are fetched in turn and the member is "NAME".
    std::vector<std::string_view> parts = splitAt(path, '.');
    member = std::string(parts.back());
    parts.pop_back();
    for (std::string_view component : parts) {
        Arguments none;
        InvokeResult r = object->invoke(component, InvokeKind::PropertyGet, none);
        // A successful get that yields a non-object or a null object is turned into an
        // ObjectRequired failure, so the loop never goes on with no object.
        if (r.ok() && (r.value.kind() != ValueKind::Object || !r.value.object()))
            r = InvokeResult::fail(automation_error::ObjectRequired);
        if (!r.ok()) {
            report(rt, r.error, kInnerStart.str() + std::string(component) + kInnerEnd.str(),
                   kInnerContext.str());
            return nullptr;
        }
        object = r.value.object();
    }
    return object;
}

// How long one wait step for a program started by Run lasts before events run again.
constexpr int kRunWaitStepMs = 50;

// Run's command line: the program (quoted or up to the first blank) and its arguments, started
// the way `Starten` starts a program.
// A command line's program (quoted or up to the first blank) and the arguments after it.
void splitCommandLine(std::string_view commandLine, std::string& program, std::string& rest) {
    // Quoted: "\"my app\" -x" gives program "my app" and rest "-x"; an unclosed quote makes the
    // whole remainder the program. Unquoted: the line splits at the first blank.
    std::string_view line = trimView(commandLine);
    std::string_view after;
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        program =
            std::string(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
        after = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
    } else {
        const std::size_t blank = line.find(' ');
        program = std::string(line.substr(0, blank));
        after = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    }
    rest = trim(after);
}

int runCommandLine(Runtime& rt, std::string_view commandLine, bool wait, int& exitCode) {
    std::string program, rest;
    splitCommandLine(commandLine, program, rest);
    // An empty command line starts nothing and reports ENOENT.
    if (program.empty()) return ENOENT;
    const SpawnResult started =
        launchProgramOrDocument(FindFile(rt, program), rest, false, std::string());
    // A pid of 0 means the start failed; its own error code is returned, or ENOENT when it gave
    // none.
    if (started.pid == 0) return started.error != 0 ? started.error : ENOENT;
    exitCode = 0;
    // Each step runs host events first, then waits up to 50 ms for the child. The loop ends when
    // the child is no longer running, or when the script is stopped or ends. Stopping early still
    // returns 0, with exitCode as last set.
    while (wait) {
        rt.host.processEvents();
        if (rt.StopRequested || rt.programEnded) break;
        const ChildState state = waitChild(started.pid, kRunWaitStepMs, exitCode);
        if (state != ChildState::Running) break;
    }
    return 0;
}

}  // namespace

ObjectServices runtimeObjectServices(Runtime& rt) {
    ObjectServices s;
    s.dialogs = &rt.dialogs;
    Runtime* r = &rt;
    // The lambdas hold a raw pointer to the runtime, so the services must not be used after it is
    // gone.
    s.run = [r](std::string_view commandLine, bool wait, int& exitCode) {
        return runCommandLine(*r, commandLine, wait, exitCode);
    };
    s.shellExecute = [r](std::string_view file, std::string_view arguments,
                         std::string_view folder) {
        // The folder is converted only when given; an empty folder is passed as an empty string.
        const std::string linuxFolder = folder.empty() ? std::string() : nativePath(folder);
        const SpawnResult started = launchProgramOrDocument(
            FindFile(*r, std::string(file)), std::string(arguments), false, linuxFolder);
        // Returns 0 on success; otherwise the start's error, or ENOENT when it gave none.
        return started.pid != 0 ? 0 : started.error != 0 ? started.error : ENOENT;
    };
    s.exec = [r](std::string_view commandLine, int in, int out, int err, int& error) -> int {
        std::string program, rest;
        splitCommandLine(commandLine, program, rest);
        if (program.empty()) {
            error = ENOENT;
            return 0;
        }
        const SpawnResult started =
            launchProgramWithPipes(FindFile(*r, program), rest, in, out, err);
        // error is ENOENT when the start failed without a code, otherwise the start's own code (0
        // on success); the returned pid is 0 on failure.
        error = started.pid == 0 && started.error == 0 ? ENOENT : started.error;
        return static_cast<int>(started.pid);
    };
    s.sendKeys = [r](std::string_view keys) {
        const auto strokes = parseSendKeys(keys);
        // Only a sequence that cannot be parsed gives false. An empty sequence, or no typeKeys
        // hook, types nothing but still succeeds.
        if (!strokes) return false;
        if (!strokes->empty() && r->input->hooks.typeKeys) r->input->hooks.typeKeys(*strokes);
        return true;
    };
    return s;
}

namespace {

std::string readGroup(Runtime& rt, const Bracket& br) {
    return readOleObject(rt, br.item, br.index, br.parameter);
}

bool writeTarget(Runtime& rt, const Target& t) {
    writeOleObject(rt, t.key, t.value);
    return true;
}

}  // namespace

OleObjectTable& oleObjects(Runtime& rt) {
    // The table is created on first use, and its services are bound to this runtime at that point.
    if (!rt.ipc->ole) rt.ipc->ole = std::make_shared<OleObjectTable>(runtimeObjectServices(rt));
    return *rt.ipc->ole;
}

std::string readOleObject(Runtime& rt, std::string_view item, std::string_view index,
                          std::string_view parameter) {
    // With an index, the index is the name and the whole item is the path. Otherwise
    // "WORD.DOCS.COUNT" splits into name "WORD" and path "DOCS.COUNT"; the search starts at 1, so
    // a leading dot belongs to the name.
    std::string_view name = index;
    std::string_view path = item;
    if (index.empty()) {
        // The name runs up to the first "." after its first character.
        const std::size_t dot = item.find('.', 1);
        name = item.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : item.substr(dot + 1);
    }
    const std::string context = kNameContext.str() + std::string(name);
    InvokeError error;
    ObjectRef object = lookUp(rt, name, error);
    std::string member;
    // When the name is unknown, member becomes the last path component for the message; rfind
    // giving npos plus 1 is 0, which takes the whole path.
    if (object && !path.empty())
        object = resolvePath(rt, object, path, member);
    else if (!object)
        member = std::string(path.substr(path.rfind('.') + 1));
    // A null object with no error number means resolvePath has already reported the failing
    // component.
    if (!object && error.number == 0) return {};  // an inner object was reported
    // With no path, the read gives the object itself as text.
    if (object && path.empty()) return valueText(Value(object));

    InvokeResult r;
    if (object) {
        Arguments args;
        if (!parameter.empty()) {
            // Arguments are split on commas without trimming, and each is passed as a string.
            for (std::string_view a : splitAt(parameter, ',')) args.emplace_back(std::string(a));
        }
        if (args.size() > kMaxArguments) return {};
        // The method call gets its own copy, so the property read receives the list as parsed
        // whatever the method call does with its arguments.
        Arguments methodArgs = args;
        r = object->invoke(member, InvokeKind::Method, methodArgs);
        if (!r.ok()) r = object->invoke(member, InvokeKind::PropertyGet, args);
        // The error kept is that of the last try: the property read if the method failed,
        // otherwise none.
        error = r.error;
    }
    if (error.number != 0) {
        report(rt, error, kReadFailedStart.str() + member + kReadFailedEnd.str(), context);
        return {};
    }
    return valueText(r.value);
}

void writeOleObject(Runtime& rt, std::string_view key, std::string_view value) {
    // Keys outside the group are ignored.
    if (key.substr(0, kGroup.size()) != kGroup) return;
    std::string_view rest = key.substr(kGroup.size());
    std::string_view name, path;
    // "OLEOBJEKT(WORD).VISIBLE" gives name "WORD" and path "VISIBLE"; an unclosed parenthesis
    // makes the rest the name with no path. Otherwise "OLEOBJEKT.WORD.VISIBLE" splits at the first
    // dot after the prefix.
    if (!rest.empty() && rest.front() == '(') {
        const std::size_t close = rest.find(')');
        name = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        path = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
        if (!path.empty() && path.front() == '.') path.remove_prefix(1);
    } else {
        if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
        const std::size_t dot = rest.find('.');
        name = rest.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    OleObjectTable& table = oleObjects(rt);
    const std::string nameKey = upper(name);

    // Assigning to the bare name, or to its GET! path, defines the name. An empty value drops the
    // name; otherwise the value is the class to create or the running instance to attach.
    if (path.empty() || equalsNoCase(path, kRunningInstance)) {
        if (value.empty()) {
            table.objects.erase(nameKey);
            return;
        }
        InvokeResult made = path.empty() ? table.world.create(value) : table.world.running(value);
        if (!made.ok() || !made.value.object()) {
            // A successful call that gave no object is reported as CannotCreate.
            if (made.ok()) made = InvokeResult::fail(automation_error::CannotCreate);
            report(rt, made.error,
                   kCreateFailedStart.str() + std::string(value) + kCreateFailedEnd.str(),
                   kCreateContext.str());
            return;
        }
        // A name in use keeps its first object; the new one is released here.
        table.objects.emplace(nameKey, made.value.object());
        return;
    }

    const std::string context = kNameContext.str() + std::string(name);
    InvokeError error;
    ObjectRef object = lookUp(rt, name, error);
    std::string member;
    if (object) {
        object = resolvePath(rt, object, path, member);
        // resolvePath has already reported the failure.
        if (!object) return;
        Arguments one{Value(std::string(value))};
        // Three tries in order: the method with the value; for an empty value, the method with no
        // arguments; then setting the property. Only the last failure is reported.
        InvokeResult r = object->invoke(member, InvokeKind::Method, one);
        if (!r.ok() && value.empty()) {
            Arguments none;
            r = object->invoke(member, InvokeKind::Method, none);
        }
        if (!r.ok()) {
            Arguments let{Value(std::string(value))};
            r = object->invoke(member, InvokeKind::PropertyLet, let);
        }
        if (r.ok()) return;
        error = r.error;
    } else {
        // The lookup failed, so the message names the last component of the path; error already
        // holds the lookup's error.
        member = std::string(path.substr(path.rfind('.') + 1));
    }
    report(rt, error, kCallFailedStart.str() + member + kCallFailedEnd.str(), context);
}

void registerOleObjectNames(SpecialRegistry& r) {
    // Registers the read handler and the write handler under the same group name.
    r.addGroup(kGroup, readGroup, false);
    r.addTargetGroup(kGroup, writeTarget);
}

}  // namespace orbek
