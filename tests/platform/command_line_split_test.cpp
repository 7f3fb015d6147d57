// Windows command-line splitting: the argument list a program receives for a command line.
#include "platform/command_line_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbek {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineSplit, ArgumentsSplitTheWindowsWay) {
    struct Row {
        const char* line;
        Args args;
    } rows[] = {
        {"", {}},
        {"   ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},  // quotes open and close inside a word
        {"\"\"", {""}},            // an empty quoted argument counts
        {"a \"\" b", {"a", "", "b"}},
        {"C:\\Pfad\\datei.txt", {"C:\\Pfad\\datei.txt"}},          // lone backslashes stay
        {"\"C:\\Pfad mit Blank\\\\\"", {"C:\\Pfad mit Blank\\"}},  // 2n before a quote
        {"a\\\"b", {"a\"b"}},  // 2n+1 before a quote: a literal quote
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"a\"\"b\"", {"a\"b"}},  // two quotes inside a quoted part
        {"\t x\ty ", {"x", "y"}},
        {"$(rm -rf /) `x` ; | & > <", {"$(rm", "-rf", "/)", "`x`", ";", "|", "&", ">", "<"}},
        {"\"unterminated arg", {"unterminated arg"}},
    };
    for (const Row& r : rows) EXPECT_EQ(splitWindowsArguments(r.line), r.args) << r.line;
}

TEST(CommandLineSplit, ProgramPart) {
    struct Row {
        const char* line;
        const char* program;
        const char* rest;
    } rows[] = {
        {"notepad.exe a b", "notepad.exe", "a b"},
        {"\"C:\\Program Files\\x.exe\"  -v", "C:\\Program Files\\x.exe", "-v"},
        {"  prog", "prog", ""},
        {"\"no end", "no end", ""},
        {"", "", ""},
    };
    for (const Row& r : rows) {
        std::string_view rest;
        EXPECT_EQ(splitProgramPart(r.line, rest), r.program) << r.line;
        EXPECT_EQ(rest, r.rest) << r.line;
    }
}

}  // namespace
}  // namespace orbek
