// The library table, the function look-up and the DLL call with its arguments and write-back.
#include "sys/dll_calls.h"

#include <cmath>
#include <cstring>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/foreign_call.h"
#include "platform/win_path.h"
#include "sys/dll_call_text.h"
#include "sys/dll_state.h"
#include "sys/standin_call.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// A shared object's name as the dynamic linker searches it ("libc.so.6", "libm.so").
bool looksLikeSharedObject(std::string_view name) {
    return name.find(".so") != std::string_view::npos &&
           name.find_first_of("\\/") == std::string_view::npos;
}

DllLibrary loadLibrary(std::string_view written, const std::string& resolved) {
    DllLibrary lib;
    lib.path = resolved;
    // 1. A Linux shared object: a file that the name resolves to, or a name the dynamic linker
    //    finds in its own search path.
    if (!resolved.empty() && FileExists(resolved, 6))
        lib.handle = openSharedObject(nativePath(resolved));
    if (!lib.handle && looksLikeSharedObject(trimView(written)))
        lib.handle = openSharedObject(trim(written));
    // 2. A Windows system library we stand in for.
    if (!lib.handle) lib.standIn = findStandInLibrary(written);
    return lib;
}

}  // namespace

const DllLibrary* LoadDll(Runtime& rt, std::string_view library, bool plugin) {
    const std::string resolved = FindFile(rt, trimView(library));
    for (const DllLibrary& e : rt.dll->libraries)
        if (e.loaded() && equalsNoCase(e.path, resolved)) return &e;
    DllLibrary lib = loadLibrary(library, resolved);
    if (!lib.loaded()) {
        std::string text(kLibraryNotLoadedHead);
        text.append("\r\n").append(resolved).append("\r\n").append(kLibraryNotLoadedTail);
        CallErrorIR(rt, text, kLibraryNotLoadedTitle, false, true);
        return nullptr;
    }
    lib.plugin = plugin;
    rt.dll->libraries.push_back(std::move(lib));
    return &rt.dll->libraries.back();
}

DllFunction GetDllFunction(Runtime& rt, std::string_view library, std::string_view function,
                           bool plugin) {
    DllFunction f;
    const DllLibrary* lib = LoadDll(rt, library, plugin);
    if (!lib) return f;
    if (lib->handle)
        f.address = sharedObjectSymbol(lib->handle, std::string(function));
    else
        f.standIn = findStandIn(*lib->standIn, function);
    if (!f) {
        std::string text(kFunctionNotFoundHead);
        text.append(function)
            .append(kFunctionNotFoundIn)
            .append(library)
            .append(kFunctionNotFoundTail);
        CallErrorIR(rt, text, kFunctionNotFoundTitle, false, true);
    }
    return f;
}

void FreeDll(Runtime& rt, std::string_view library) {
    const std::string resolved = FindFile(rt, trimView(library));
    for (DllLibrary& e : rt.dll->libraries) {
        if (e.loaded() && e.path == resolved) {
            closeSharedObject(e.handle);
            e = DllLibrary{};
            return;
        }
    }
}

void FreeAllDlls(Runtime& rt, bool all) {
    for (DllLibrary& e : rt.dll->libraries) {
        if (!e.loaded() || (!all && e.plugin)) continue;
        closeSharedObject(e.handle);
        e.handle = nullptr;
        e.standIn = nullptr;
    }
    if (all) rt.dll->libraries.clear();
}

namespace {

// A whole number of a kind's range from an expression, or nothing when it does not fit (the
// overflow of the original, raised before the call).
bool wholeNumberIn(Runtime& rt, std::string_view expr, double lo, double hi, std::int64_t& out) {
    const double v = roundHalfEven(Rechne(rt, expr));
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out = static_cast<std::int64_t>(v);
    return true;
}

// Buffers have a 16-bit length: n$ gives 2n bytes, n at most 32767.
constexpr double kMaxBufferChars = 32767;

bool buildArgument(Runtime& rt, DllCallArgument& a) {
    const DllArgument& s = a.spec;
    const bool named = !s.variable.empty();
    switch (s.kind) {
        case DllArgKind::Text:
        case DllArgKind::Raw:
            a.byAddress = true;
            a.bytes = s.written;
            a.bytes.push_back('\0');
            return true;
        case DllArgKind::Buffer: {
            const double n = roundHalfEven(leadingDecimalNumber(s.written));
            if (!(n >= 0 && n <= kMaxBufferChars)) return false;
            a.byAddress = true;
            a.bytes.assign(static_cast<std::size_t>(n) * 2, '\0');
            return true;
        }
        case DllArgKind::Int16:
            if (!wholeNumberIn(rt, s.written, -32768, 32767, a.value)) return false;
            break;
        case DllArgKind::Byte:
            if (!wholeNumberIn(rt, s.written, 0, 255, a.value)) return false;
            break;
        case DllArgKind::Int32:
            if (!wholeNumberIn(rt, s.written, -2147483648.0, 2147483647.0, a.value)) return false;
            break;
    }
    a.byAddress = named;
    if (named) {
        // The cell holds the value in the kind's width; the rest of it stays zero.
        const std::uint64_t bits = static_cast<std::uint64_t>(a.value);
        const std::size_t width = s.kind == DllArgKind::Byte    ? 1
                                  : s.kind == DllArgKind::Int16 ? 2
                                                                : 4;
        for (std::size_t k = 0; k < width; ++k)
            a.cell[k] = static_cast<unsigned char>(bits >> (8 * k));
    }
    return true;
}

std::uint64_t cellOf(DllCallArgument& a) {
    if (a.isBytes()) return reinterpret_cast<std::uintptr_t>(a.bytes.data());
    if (a.byAddress) return reinterpret_cast<std::uintptr_t>(a.cell);
    return static_cast<std::uint64_t>(a.value);
}

// The value a variable receives after the call.
std::string writtenBack(const DllCallArgument& a) {
    switch (a.spec.kind) {
        case DllArgKind::Text:
        case DllArgKind::Buffer:
            return a.bytes.substr(0, a.bytes.find('\0'));
        case DllArgKind::Raw:
            return a.bytes.substr(0, a.spec.written.size());
        case DllArgKind::Byte:
            return std::to_string(a.cell[0]);
        case DllArgKind::Int16: {
            std::int16_t v;
            std::memcpy(&v, a.cell, sizeof v);
            return std::to_string(v);
        }
        case DllArgKind::Int32:
            break;
    }
    std::int32_t v;
    std::memcpy(&v, a.cell, sizeof v);
    return std::to_string(v);
}

// Calls a function found in a library; false when it faulted (reported).
bool invoke(Runtime& rt, const DllFunction& f, std::string_view function,
            std::vector<DllCallArgument>& args, std::int64_t& ret) {
    if (f.standIn) {
        StandInCall call(rt, args);
        ret = f.standIn->call(call);
        return true;
    }
    std::vector<std::uint64_t> cells;
    cells.reserve(args.size());
    for (DllCallArgument& a : args) cells.push_back(cellOf(a));
    const ForeignCallResult r = callForeign(f.address, cells);
    if (!r.completed) {
        std::string text(kCallFaultedHead.view());
        text.append(function).append(kCallFaultedTail.view());
        CallErrorIR(rt, text, kCallFaultedTitle.view(), false, false);
        return false;
    }
    ret = r.value;
    return true;
}

}  // namespace

std::string DllCallText(Runtime& rt, std::string_view callText) {
    const DllCallSpec spec = parseDllCallText(callText);
    // A text that names only a library calls nothing and gives nothing.
    if (!spec.hasFunction) return {};
    const DllFunction f = GetDllFunction(rt, spec.library, spec.function, false);
    if (!f) return {};
    std::vector<DllCallArgument> args(spec.arguments.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        args[i].spec = spec.arguments[i];
        if (!buildArgument(rt, args[i])) return {};
    }
    std::int64_t ret = 0;
    if (!invoke(rt, f, spec.function, args, ret)) return {};
    for (const DllCallArgument& a : args)
        if (!a.spec.variable.empty()) SetVar(rt, a.spec.variable, writtenBack(a));
    return std::to_string(static_cast<std::int32_t>(ret));
}

std::int32_t CallDllExport(Runtime& rt, std::string_view library, std::string_view function,
                           std::vector<DllValue>& values) {
    const DllFunction f = GetDllFunction(rt, library, function, true);
    if (!f) return 0;
    std::vector<DllCallArgument> args(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto* n = std::get_if<std::int32_t>(&values[i])) {
            args[i].spec.kind = DllArgKind::Int32;
            args[i].value = *n;
        } else {
            args[i].spec.kind = DllArgKind::Raw;
            args[i].spec.written = std::get<std::string>(values[i]);
            buildArgument(rt, args[i]);
        }
    }
    std::int64_t ret = 0;
    if (!invoke(rt, f, function, args, ret)) return 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::holds_alternative<std::string>(values[i])) values[i] = writtenBack(args[i]);
    return static_cast<std::int32_t>(ret);
}

namespace {

std::string dllAufruf(Runtime& rt, const Bracket& br) { return DllCallText(rt, br.parameter); }

}  // namespace

void registerDllSpecialNames(SpecialRegistry& r) {
    // Never called while a text is only previewed: a call has effects nobody can undo.
    r.addGroupItem("SYSTEM.DLLAUFRUF", dllAufruf, false);
}

void installDllCalls(Runtime& rt) {
    rt.endSteps.push_back([](Runtime& r) { FreeAllDlls(r, true); });
}

}  // namespace orbek
