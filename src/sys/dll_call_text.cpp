// Splitting a DLL call text and reading the kinds of its arguments.
#include "sys/dll_call_text.h"

#include "base/text.h"
#include "interp/line_services.h"

namespace orbek {

std::vector<std::string> splitDllCallText(std::string_view text) {
    std::vector<std::string> pieces;
    std::string rest(text);
    for (int split = 0; split < kMaxDllCallSplits; ++split) {
        std::string next;
        SplitLine1(rest, next, ';', true);
        pieces.push_back(std::move(rest));
        if (next.empty()) return pieces;
        rest = std::move(next);
    }
    pieces.push_back(std::move(rest));
    return pieces;
}

namespace {

// The text between the first and the last character ("" for one character or none).
std::string inner(std::string_view w) {
    return w.size() < 2 ? std::string() : std::string(w.substr(1, w.size() - 2));
}

// The position of the first "=" outside double quotes, or npos.
std::size_t assignmentMark(std::string_view s) {
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else if (s[i] == '=' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

DllArgument classifyDllArgument(std::string_view writtenForm) {
    const std::string_view w = trimView(writtenForm);
    DllArgument a;
    if (!w.empty() && w.front() == '"') {
        a.kind = DllArgKind::Text;
        a.written = inner(w);
        return a;
    }
    const char last = w.empty() ? '\0' : w.back();
    const std::string_view head = w.empty() ? w : w.substr(0, w.size() - 1);
    switch (last) {
        case '$':
            a.kind = DllArgKind::Buffer;
            a.written.assign(head);
            break;
        case '%':
            a.kind = DllArgKind::Int16;
            a.written.assign(head);
            break;
        case '!':
            a.kind = DllArgKind::Byte;
            a.written.assign(head);
            break;
        case '?':
            a.kind = DllArgKind::Raw;
            a.written = inner(w);
            break;
        default:
            a.kind = DllArgKind::Int32;
            a.written.assign(w);
            break;
    }
    return a;
}

DllArgument parseDllArgument(std::string_view piece) {
    const std::string_view t = trimView(piece);
    if (t.empty() || t.front() != '"') {
        const std::size_t eq = assignmentMark(piece);
        if (eq != std::string_view::npos) {
            DllArgument a = classifyDllArgument(piece.substr(eq + 1));
            a.variable = trim(piece.substr(0, eq));
            return a;
        }
    }
    return classifyDllArgument(piece);
}

DllCallSpec parseDllCallText(std::string_view text) {
    DllCallSpec spec;
    std::vector<std::string> pieces = splitDllCallText(text);
    // The library and function pieces lose a "VARIABLE=" part like the arguments do.
    auto name = [](const std::string& piece) {
        const std::string_view t = trimView(piece);
        if (t.empty() || t.front() != '"') {
            const std::size_t eq = assignmentMark(piece);
            if (eq != std::string::npos) return trim(std::string_view(piece).substr(eq + 1));
        }
        return trim(piece);
    };
    spec.library = name(pieces[0]);
    if (pieces.size() < 2) return spec;
    spec.hasFunction = true;
    spec.function = name(pieces[1]);
    for (std::size_t i = 2; i < pieces.size(); ++i)
        spec.arguments.push_back(parseDllArgument(pieces[i]));
    return spec;
}

}  // namespace orbek
