// The DLL call text: splitting at ";" outside quotes, variables before "=", and the kind of an
// argument read from its written form.
#include "sys/dll_call_text.h"

#include <gtest/gtest.h>

namespace orbek {
namespace {

struct KindCase {
    const char* piece;
    const char* variable;
    DllArgKind kind;
    const char* written;
};

// As the rows show, a piece that starts with a quote after trimming is Text with its first and
// last character dropped, so "endet mit $"$ keeps its inner quote. Otherwise a trailing $, %, ! or
// ? picks Buffer, Int16, Byte or Raw and is cut off; Raw also loses its first character, so xAB?
// gives AB. Anything else is Int32 as written. A name before "=" is split off and trimmed unless a
// quote comes first.
TEST(DllCallText, ArgumentKindsInTableOrder) {
    const KindCase cases[] = {
        {"\"hallo\"", "", DllArgKind::Text, "hallo"},
        {"  \"mit blanks\"  ", "", DllArgKind::Text, "mit blanks"},
        {"\"endet mit $\"$", "", DllArgKind::Text, "endet mit $\""},  // a quote first wins
        {"\"a=b\"", "", DllArgKind::Text, "a=b"},                     // no variable inside quotes
        {"\"", "", DllArgKind::Text, ""},
        {"260$", "", DllArgKind::Buffer, "260"},
        {"P=260$", "P", DllArgKind::Buffer, "260"},
        {"5%", "", DllArgKind::Int16, "5"},
        {"N = 5%", "N", DllArgKind::Int16, "5"},
        {"200!", "", DllArgKind::Byte, "200"},
        {"B=3+4!", "B", DllArgKind::Byte, "3+4"},
        {"xAB?", "", DllArgKind::Raw, "AB"},
        {"R=[abc]?", "R", DllArgKind::Raw, "abc]"},
        {"1.5", "", DllArgKind::Int32, "1.5"},
        {"X=-7", "X", DllArgKind::Int32, "-7"},
        {"", "", DllArgKind::Int32, ""},
        {"T=\"a;b\"", "T", DllArgKind::Text, "a;b"},
        {"V=\"x=y\"", "V", DllArgKind::Text, "x=y"},
    };
    // Each expectation carries the piece, so a failing row can be found in the output.
    for (const KindCase& c : cases) {
        const DllArgument a = parseDllArgument(c.piece);
        EXPECT_EQ(a.variable, c.variable) << c.piece;
        EXPECT_EQ(a.kind, c.kind) << c.piece;
        EXPECT_EQ(a.written, c.written) << c.piece;
    }
}

// A ";" inside quotes stays in its piece, one trailing ";" adds no empty piece, and an empty piece
// between two separators is kept.
TEST(DllCallText, SplitsOutsideQuotesAndIgnoresATrailingSeparator) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"user32;MessageBeep;0", {"user32", "MessageBeep", "0"}},
        {"k;f;\"a;b\";2", {"k", "f", "\"a;b\"", "2"}},
        {"k;f;1;", {"k", "f", "1"}},
        {"nur-bibliothek", {"nur-bibliothek"}},
        {"k;;3", {"k", "", "3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitDllCallText(c.text), c.pieces) << c.text;
}

// "lib;fn" plus 120 numbers make 122 pieces, more than kMaxDllCallSplits + 1, so splitting stops
// early and the last piece holds the rest unsplit.
TEST(DllCallText, TheLastPieceKeepsTheRestAfterTheSplitLimit) {
    std::string text = "lib;fn";
    for (int i = 0; i < 120; ++i) text += ";" + std::to_string(i);
    const auto pieces = splitDllCallText(text);
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(kMaxDllCallSplits) + 1);
    // 100 splits: the library, the function, arguments 0 … 97, and the rest from 98 on.
    EXPECT_EQ(pieces.back().substr(0, 6), "98;99;");
}

// Spaces around the library and the function are trimmed. A text naming only a library still
// parses but reports no function.
TEST(DllCallText, LibraryAndFunctionAreTrimmedAndKeepTheirCase) {
    const DllCallSpec s = parseDllCallText(" kernel32 ; GetTempPathA ;260;P=260$");
    EXPECT_EQ(s.library, "kernel32");
    EXPECT_EQ(s.function, "GetTempPathA");
    ASSERT_TRUE(s.hasFunction);
    ASSERT_EQ(s.arguments.size(), 2u);
    EXPECT_EQ(s.arguments[1].variable, "P");
    EXPECT_FALSE(parseDllCallText("kernel32").hasFunction);
}

}  // namespace
}  // namespace orbek
