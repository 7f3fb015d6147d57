// The call text of a DLL call: "library;function;argument;…", each argument optionally
// "VARIABLE=written form", and the kind of an argument read from its written form. Pure text
// work; the numbers are evaluated by the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

enum class DllArgKind {
    Text,    // "…": the text between the first and the last character, NUL-terminated
    Buffer,  // n$: n zero characters (2n bytes), read back up to the first NUL
    Int16,   // v%
    Byte,    // v!
    Raw,     // …?: the text between the first and the last character, read back whole
    Int32,   // anything else
};

struct DllArgument {
    std::string variable;  // receives the value after the call; "" when nothing is written back
    DllArgKind kind = DllArgKind::Int32;
    // Text and Raw: the text handed over. Buffer: the text whose leading number is the length.
    // Numbers: the expression before the kind's suffix.
    std::string written;
};

struct DllCallSpec {
    std::string library;   // trimmed
    std::string function;  // trimmed; letter case as written
    bool hasFunction = false;
    std::vector<DllArgument> arguments;
};

// At most this many splits at ";"; the last piece keeps whatever text remains.
inline constexpr int kMaxDllCallSplits = 100;

// The pieces of a call text, split at ";" outside double quotes. Splitting stops at the first
// empty remainder, so a trailing ";" adds nothing.
std::vector<std::string> splitDllCallText(std::string_view text);

// The kind and written value of one argument piece (without its "VARIABLE=" part).
DllArgument classifyDllArgument(std::string_view writtenForm);

// One piece: a piece that does not begin with a double quote and has "=" outside double quotes
// names the variable before it.
DllArgument parseDllArgument(std::string_view piece);

DllCallSpec parseDllCallText(std::string_view text);

}  // namespace orbek
