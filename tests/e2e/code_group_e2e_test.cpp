// End to end: the CODE group (Base64, CRC, bits) and one Base64 alphabet per run that the CODE
// group and the Text command share.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

TEST(CodeGroupE2E, EveryItemAndItsEdgeCases) {
    TempDir dir;
    struct Row {
        const char* bracket;
        const char* value;
    } rows[] = {
        {"[CODE.BASE64 abc]", "YWJj"},
        {"[CODE.BASE64 ab]", "YWI="},
        {"[CODE.BASE64 a]", "YQ=="},
        {"[CODE.BASE64]", ""},
        {"[CODE.AUSBASE64 YW Jj]", "abc"},
        {"[CODE.AUSBASE64 YQ==]", "a"},
        {"[CODE.BASE64CODE]", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
        {"[CODE.CRC 123456789]", "-873187034"},
        {"[CODE.CRC]", "0"},
        {"[CODE.BITSETZEN 3;1]", "9"},
        {"[CODE.BITLÖSCHEN 0;7]", "6"},
        {"[CODE.BITSSETZEN 12;3]", "15"},
        {"[CODE.BITSLÖSCHEN 3;15]", "12"},
        {"[CODE.BITSETZEN 30;0]", "1073741824"},
        {"[CODE.BITSETZEN 31;0]", ""},  // bit numbers run from 0 to 30
        {"[CODE.BITLÖSCHEN -1;7]", ""},
        {"[CODE.BITSETZEN 1+1; 1]", "5"},  // both numbers are evaluated, spaces kept
        {"[CODE.BITSSETZEN -1;0]", "-1"},  // 32-bit, signed
        {"[code.base64 abc]", "YWJj"},     // the name in any letter case
        {"[CODE.BASE64$ abc]", "YWJj"},    // a trailing "$" …
        {"[CODE.BASE64(x) abc]", "YWJj"},  // … and a part in parentheses are removed
        {"[CODE.CRC$(1) 123456789]", "-873187034"},
        {"[CODE.UNBEKANNT abc]", ""},
    };
    std::string listing = "^Code\n°1.3\n";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        listing += "DateiSchreiben\tcode.txt|" + std::string(rows[i].bracket) + "|A\n";
    writeScript(dir.file("code.ob3"), listing);
    RunResult r = runOrbek(dir, "code");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    const std::string out = readFile(dir.file("code.txt"));
    std::size_t from = 0;
    for (const Row& row : rows) {
        const std::size_t end = out.find("\r\n", from);
        ASSERT_NE(end, std::string::npos) << row.bracket;
        EXPECT_EQ(out.substr(from, end - from), row.value) << row.bracket;
        from = end + 2;
    }
}

TEST(CodeGroupE2E, OneAlphabetRoundTripsThroughCodeAndText) {
    TempDir dir;
    const std::string standard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string own(standard.rbegin(), standard.rend());
    writeScript(dir.file("abc.ob3"),
                "^Alphabet\n°1.3\n"
                "Variable\tCODE.BASE64CODE=" +
                    own +
                    "\n"
                    "Variable\te=[CODE.BASE64 Hallo Welt]\n"
                    "Text\tt6=Hallo Welt|F'6'\n"
                    "Text\tt4=[e]|F'4'\n"
                    "Variable\td=[CODE.AUSBASE64 [t6]]\n"
                    "DateiSchreiben\ta.txt|[CODE.BASE64CODE]|L\n"
                    "DateiSchreiben\ta.txt|[e]|A\n"
                    "DateiSchreiben\ta.txt|[t6]|A\n"
                    "DateiSchreiben\ta.txt|[t4];[d]|A\n"
                    // 63 characters restore the standard alphabet, for CODE and Text alike.
                    "Variable\tCODE.BASE64CODE=" +
                    own.substr(1) +
                    "\n"
                    "Text\ts6=abc|F'6'\n"
                    "DateiSchreiben\ta.txt|[CODE.BASE64 abc];[s6]|A\n");
    RunResult r = runOrbek(dir, "abc");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    const std::string out = readFile(dir.file("a.txt"));
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = out.find("\r\n", from)) != std::string::npos;
         from = end + 2)
        lines.push_back(out.substr(from, end - from));
    ASSERT_EQ(lines.size(), 5u) << out;
    EXPECT_EQ(lines[0], own);
    EXPECT_NE(lines[1], "SGFsbG8gV2VsdA==");  // not the standard encoding
    EXPECT_EQ(lines[1], lines[2]);            // CODE and Text encode alike
    EXPECT_EQ(lines[3], "Hallo Welt;Hallo Welt");
    EXPECT_EQ(lines[4], "YWJj;YWJj");
}

}  // namespace
}  // namespace orbek::test
