// The Text command: options in written order, search, cuts, fields, lines, hexadecimal, sorts,
// functions, scrambling, the BEARBEITE values, and malformed parameters.
#include "vars/text_command.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/cp1252.h"
#include "support/test_support.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using test::cp;

struct TextFixture : test::RuntimeFixture {
    // Runs one Text command (parameter in UTF-8) and returns X (in UTF-8).
    std::string text(const std::string& parameterUtf8) {
        std::string p = cp(parameterUtf8);
        TextCommand(*rt, p);
        return cp1252ToUtf8(GetVar(*rt, "X"));
    }
    std::string subst(const std::string& utf8) { return cp1252ToUtf8(DoSubst(*rt, cp(utf8))); }
};

struct Case {
    const char* parameter;
    const char* expected;
    int offset = -1;  // BEARBEITE.OFFSET afterwards; -1: not checked
};

void runTable(const Case* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        TextFixture f;
        const Case& c = cases[i];
        EXPECT_EQ(f.text(c.parameter), c.expected) << c.parameter;
        if (c.offset >= 0) {
            EXPECT_EQ(f.subst("[BEARBEITE.OFFSET]"), std::to_string(c.offset)) << c.parameter;
        }
    }
}

TEST(TextCommand, SearchAndReplace) {
    const Case cases[] = {
        {"X=Hallo Welt|D'Welt'", "7", 7},
        {"X=abc|D'z'", "0", 0},
        {"X=abc|D''", "0", 0},
        {"X=abcabc|O'3'D'b'", "5", 5},   // forwards from the start position
        {"X=abcabc|O'-3'D'b'", "5", 5},  // its absolute value
        {"X=abcabc|HD'b'", "5", 5},      // backwards from the end
        {"X=abcabc|O'4'HD'b'", "2", 2},  // the occurrence must lie within 1 … 4
        {"X=abcabc|O'4'HD'bc'", "2", 2},
        {"X=abcabc|O'5'HD'bc'", "2", 2},  // "bc" at 5 ends at 6, beyond the start position
        {"X=abcabc|O'99'HD'c'", "6", 6},
        {"X=ABC|D'b'", "2", 2},   // letter case ignored
        {"X=ABC|GD'b'", "0", 0},  // exact after G
        {"X=aXbXc|D'x'E'-'", "a-b-c"},
        {"X=aXbXc|GD'x'E'-'", "aXbXc"},
        {"X=abc|E'-'", "abc"},  // nothing replaced without a search text
        {"X=aAbA|D'a'F'C'", "3"},
        {"X=aAbA|GD'a'F'C'", "1"},
        {"X=aaaa|D'aa'F'C'", "2"},  // occurrences do not overlap
        {"X=abc|F'C'", "abc"},      // nothing happens without a search text
        {"X=abc|D'abd'F'V'", "-1"},
        {"X=abc|D'abc'F'V'", "0"},
        {"X=b|D'a'F'V'", "1"},
        {"X=B|D'a'F'V'", "-1"},  // by character codes, not letter case
    };
    runTable(cases, std::size(cases));
}

TEST(TextCommand, PatternSearch) {
    const Case cases[] = {
        {"X=ab12cd|QD'#'", "3", 3},
        {"X=ab12cd|QD'#c'", "4", 4},
        {"X=ab12cd|QD'#*c'", "4", 4},  // the latest begin of the earliest match
        {"X=ab12cd|QD'x*'", "0", 0},
        {"X=a1b2c|QHD'#'", "4", 4},  // backwards: the greatest begin
        {"X=a1b2c|O'3'QHD'#'", "2", 2},
        {"X=a1b2c|O'3'QD'#'", "4", 4},  // forwards from position 3
        {"X=ABC|QD'b'", "2", 2},
        {"X=ABC|GQD'b'", "0", 0},
    };
    runTable(cases, std::size(cases));
    // Option values are substituted, so character lists come from "$" variables.
    const struct {
        const char* pattern;
        const char* expected;
    } lists[] = {{"[a-b]y", "3"}, {"[!x]", "2"}, {"[b", "0"}, {"[]", "0"}};
    for (const auto& l : lists) {
        TextFixture f;
        SetVar(*f.rt, "P$", l.pattern);
        EXPECT_EQ(f.text("X=xaby|QD'[P$]'"), l.expected) << l.pattern;
    }
}

TEST(TextCommand, Cuts) {
    const Case cases[] = {
        {"X=abcdef|P'3'L", "abc", 3},
        {"X=abcdef|P'3'R", "cdef", 3},
        {"X=abcdef|HP'2'L", "abcde", 5},  // counted from the end
        {"X=abc|P'99'R", "", 4},          // limited to length + 1
        {"X=abc|P'-5'L", "", 0},
        {"X=abc|P'-5'R", "abc", 0},
        {"X=a,b,c|T','L", "a", 2},
        {"X=a,b,c|T','R", "b,c", 3},
        {"X=a,b,c|T','HL", "a,b", 4},
        {"X=a,b,c|T','HR", "c", 5},
        {"X=aXbxc|T'x'L", "a", 2},  // the separator honours the compare mode
        {"X=aXbxc|GT'x'L", "aXb", 4},
        {"X=abc|T','L", "abc", 0},
        {"X=abc|T','R", "abc", 0},
        {"X=a,b|D'b'T','L", "3", 3},  // cuts wait while a search text is set
        {"X=a,b,c|T','E'X'L", "X,b,c", 2},
        {"X=a,b,c|T','E'X'R", "a,X", 3},
        {"X=abcdef|P'3'E'X'R", "abX", 3},
        {"X=abcdef|E'X'L", "abcdef", 0},  // replacing at offset 0 keeps the whole text
        {"X=a,b,c|T','P'0'L", "", 0},     // P clears the separator
    };
    runTable(cases, std::size(cases));
}

TEST(TextCommand, Fields) {
    const Case cases[] = {
        {"X=a;b;c|T';'UN'2'", "b", 3},
        {"X=a;b;c|T';'N'2'", "a;b;c"},  // fields need U
        {"X=a;b;c|UN'2'", "a;b;c"},     // and a separator
        {"X=a;b;c|T';'UN'1'", "a", 1},
        {"X=a;b;c|T';'UN'3'", "c", 5},
        {"X=a;b;c|T';'UN'4'", ""},
        {"X=a;b;c|T';'UN'9'", ""},
        {"X=a;b;c|T';'UN'x'", "a;b;c"},  // a count that is no number changes nothing
        {"X=abc|T';'UN'1'", ""},         // no separator in the text
        {"X=a;(b;c);d|T';'W'()'UN'2'", "(b;c)", 3},
        {"X=a;(b;c);d|T';'W'()'UN'3'", "d", 9},
        {"X=a; (b;c) ;d|T';'W'()'UN'2'", " (b;c) "},
        {"X=a;(b;c|T';'W'()'UN'2'", "(b"},  // no closing bracket: the pair is dropped
        {"X=a;b;c|T';'UHN'1'", "c", 5},
        {"X=a;b;c|T';'UHN'3'", "a", 1},
        {"X=a;(b;c)|T';'W'()'UHN'1'", "(b;c)", 3},
        {"X=aXbxc|T'x'UN'2'", "b"},  // separators found in the compare mode
        {"X=a;b;c|T';'UE'X'N'2'", "a;X;c"},
        {"X=a;b;c|T';'UE'X'N'3'", "a;b;X"},
        {"X=a;b;c|T';'UHE'X'N'1'", "a;b;X"},
        {"X=a;b;c|T';'UHE'X'N'3'", "X;b;c"},
        {"X=a;b|T';'UE'X'N'4'", "a;b"},  // no such field: the whole text in replace mode
        {"X=a::b::c|T'::'UN'2'", "b", 4},
    };
    runTable(cases, std::size(cases));
}

// Case-insensitive search, fields and replacement fold cp1252 letters (ä/Ä, š/Š, ÿ/Ÿ) but not
// ß or the signs × and ÷, which look like a case pair by their codes.
TEST(TextCommand, WesternLettersInSearchFieldsAndReplacement) {
    const Case cases[] = {
        {"X=xxÄpfel|D'äp'", "3", 3},
        {"X=äpfel Äpfel|HD'ÄP'", "7", 7},
        {"X=äpfel Äpfel|GHD'äp'", "1", 1},
        {"X=Äpfel äpfel|D'ä'E'X'", "Xpfel Xpfel"},
        {"X=Äpfel äpfel|GD'ä'E'X'", "Äpfel Xpfel"},
        {"X=ŠšŸÿ|D'šÿ'E'-'", "Š-ÿ"},
        {"X=Straße|D'SS'E'x'", "Straße"},  // ß is no double S
        {"X=a×b÷c|D'÷'E'/'", "a×b/c"},
        {"X=betaXbeta|D'BETA'E'1'", "1X1"},  // at both edges
        {"X=BETA|D'beta'E''", ""},
        {"X=1ä2Ä3|T'Ä'UN'3'", "3", 5},
        {"X=1ä2Ä3|GT'Ä'UN'2'", "3", 5},
        {"X=1ä2Ä3|HT'ä'UN'1'", "3", 5},  // fields counted from the end
        {"X=1ä2Ä3|HT'ä'UN'3'", "1", 1},
        {"X=1ä2Ä3|HT'ä'UN'4'", ""},
        {"X=a;;b|T';'UN'2'", "", 3},  // an empty field
        {"X=a;;b|HT';'UN'2'", "", 3},
        {"X=aXYbxyc|HT'xy'UN'2'", "b", 4},  // a separator of two letters, from the end
        {"X=aXYbxyc|HT'xy'UN'9'", ""},
    };
    runTable(cases, std::size(cases));
}

// Options that only set up the work leave the text as the result; a count that is no number or
// fields that are not enabled do not take a field.
TEST(TextCommand, ResultStaysTheTextWhenNoOptionMakesOne) {
    const Case cases[] = {
        {"X=Hallo", "Hallo", 0},
        {"X=Hallo|T';'", "Hallo"},
        {"X=Hallo|UGHQW'()'O'2'I'-'", "Hallo"},
        {"X=Hallo|P'2'", "Hallo", 2},
        {"X=a;b|T';'N'2'", "a;b"},
        {"X=a;b|T';'UN'x'", "a;b"},
        {"X=a;b|T';'UN''", "a;b"},
        {"X=a;b;c|T';'UN'02'", "b"},  // counts in every form a number takes
        {"X=a;b;c|T';'UN'2,0'", "b"},
        {"X=a;b;c|T';'UN' 2'", "b"},
        {"X=a;b;c|T';'UN'999999999'", ""},
        {"X=a;b;c|T';'UN'2147483648'", "a;b;c"},  // beyond 32 bits: no count
        {"X=a;b|T';'UN'2'M", "b"},
        {"X=  a;b  |MT';'UN'1'", "  a"},  // M trims the result, fields read the text
        {"X=Hallo|V", "Hallo"},           // a letter without a meaning
        {"X=Hallo|X'3'", "Hal"},
    };
    runTable(cases, std::size(cases));
}

TEST(TextCommand, PiecesLinesAndShortOptions) {
    const Case cases[] = {
        {"X=ab;cd;ef|T';'D'd'B", "2"},
        {"X=d1;x;d2|T';'D'd'HB", "3"},
        {"X=ab;cd|T';'D'z'B", "0"},
        {"X=a<bc>d|T'<>'J", "bc"},
        {"X=abc|T'<>'J", "abc"},
        {"X=a>b<c|T'<>'J", "a>b<c"},
        {"X=a¶b|1'2'", ""},  // the last part is no line
        {"X=a¶b¶|1'2'", "b"},
        {"X=a¶b¶|1'1'", "a"},
        {"X=a¶b¶|1'0'", ""},
        {"X=x¶a¶b¶|O'4'1'1'", "a"},  // counted from the start position
        {"X=a¶b¶|H1'1'", ""},
        {"X=a¶b|1'9'E''", "a\r\nb"},  // the line option changes the text itself
        {"X=Hallo|X'2'", "Ha"},
        {"X=Hallo|X'9'", "Hallo"},
        {"X=Hallo|X'-1'", "Hallo"},
        {"X=Hallo|X'abc'", "Hallo"},
        {"X=  \"q\"  |A", "q"},
        {"X=  q  |M", "q"},
        {"X=abc|V", "abc"},  // letters without a meaning
    };
    runTable(cases, std::size(cases));
}

TEST(TextCommand, HexadecimalSortsAndFunctions) {
    const Case cases[] = {
        {"X=abc|C", "616263"},
        {"X=abc|I'-'C", "61-62-63"},
        {"X=ÿ|C", "FF"},
        {"X=61-62-63|I'-'K", "abc"},
        {"X=616263|K", "abc"},
        {"X=6162630|K", "abc"},  // an odd digit at the end is no pair
        {"X=zz|K", "zz"},        // no number: unchanged
        {"X=b¶a¶c|T'¶'F'S'", "a¶b¶c"},
        {"X=10;9;100|T';'F'N'", "9;10;100"},
        {"X=10;9;100|T';'F'S'", "10;100;9"},
        {"X=b;B;a|T';'F'S'", "B;a;b"},
        {"X=bXa|T'x'F'S'", "axb"},  // split in the compare mode
        {"X=bXa|GT'x'F'S'", "bXa"},
        {"X=3^M1^M2|F'N'", "1\r\n2\r\n3"},  // CR LF without a separator
        {"X=Hallo|F'L'", "5"},
        {"X=abc|F'6'", "YWJj"},
        {"X=YWJj|F'4'", "abc"},
        {"X=123456789|F'3'", "-873187034"},
        {"X=abc|F'x'", "abc"},
        {"X=abc|F''", "abc"},
        {"X=abc|f'l'", "3"},  // letters in either case
    };
    runTable(cases, std::size(cases));
}

TEST(TextCommand, LengthAndSubstitutedPieces) {
    TextFixture f;
    SetVar(*f.rt, "S", "Welt");
    SetVar(*f.rt, "N", "Y");
    std::string p = "[N]=Hallo [S]|D'[S]'";
    TextCommand(*f.rt, p);
    EXPECT_EQ(GetVar(*f.rt, "Y"), "7");
    // The length is that of the result when no option set it.
    EXPECT_EQ(f.subst("[BEARBEITE.LÄNGE]"), "1");
    f.text("X=ab;cde|T';'D'd'B");
    EXPECT_EQ(f.subst("[BEARBEITE.LÄNGE]"), "3");
    // Each command starts from 0.
    f.text("X=abc");
    EXPECT_EQ(f.subst("[BEARBEITE.OFFSET]"), "0");
    EXPECT_EQ(f.subst("[BEARBEITE.LÄNGE]"), "3");
}

TEST(TextCommand, ScrambleAndEncryptRoundTrips) {
    const char* texts[] = {"Hallo Welt", "äöü ÄÖÜ ß €", "Zeile 1^MZeile^T2", "x", "", "~}| !"};
    const char* passwords[] = {"", "geheim", "Geheim", "ÄÖ"};
    for (const char* t : texts) {
        for (const char* pw : passwords) {
            TextFixture f;
            const std::string plain = cp1252ToUtf8(DoSubst(*f.rt, cp(t)));
            // The intermediate texts go through "$" variables, which are inserted unscanned.
            const std::string scrambled = f.text(std::string("X=") + t + "|S'" + pw + "'Y");
            SetVar(*f.rt, "X$", GetVar(*f.rt, "X"));
            if (!plain.empty()) {
                EXPECT_NE(scrambled, plain) << t << " / " << pw;
            }
            EXPECT_EQ(scrambled.size() == 0, plain.empty());
            // Line breaks and tabs stay where they were.
            EXPECT_EQ(cp(scrambled).find('\r'), cp(plain).find('\r'));
            EXPECT_EQ(f.text(std::string("X=[X$]|S'") + pw + "'Z"), plain) << t << " / " << pw;

            const std::string cipher = f.text(std::string("X=") + t + "|S'" + pw + "'F'Y'");
            SetVar(*f.rt, "X$", GetVar(*f.rt, "X"));
            EXPECT_EQ(cp(cipher).size(), cp(plain).size());
            EXPECT_EQ(f.text(std::string("X=[X$]|S'") + pw + "'F'P'"), plain) << t << " / " << pw;
        }
    }
    // The password matters.
    TextFixture f;
    const std::string a = f.text("X=Hallo Welt|S'eins'Y");
    const std::string b = f.text("X=Hallo Welt|S'zwei'Y");
    EXPECT_NE(a, b);
    SetVar(*f.rt, "A$", cp(a));
    EXPECT_NE(f.text("X=[A$]|S'zwei'Z"), "Hallo Welt");
    EXPECT_EQ(f.text("X=[A$]|S'eins'Z"), "Hallo Welt");
}

// Malformed or hostile parameters end normally with some result.
TEST(TextCommand, MalformedParametersDoNotCrashOrHang) {
    const std::string longText(20000, 'a');
    const std::string many = [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "x;(";
        return s;
    }();
    const std::string cases[] = {
        "",
        "=",
        "|",
        "X",
        "X=",
        "X=|",
        "X=abc|'",
        "X=abc|D'",
        "X=abc|''''",
        "=abc|D'a'",
        "X=a|O'99999999999'D'a'",
        "X=a|O'-99999999999'HD'a'",
        "X=abc|P'1e300'L",
        "X=abc|P'-1e300'HR",
        "X=a;b|T''UN'-3'",
        "X=a;b|T';'UN'0'",
        "X=a;b|T';'UN'1e12'",
        "X=a;b|T';'UHN'2147483647'",
        "X=abc|K",
        "X=abc|I'--'K",
        "X=a|I'---------'K",
        "X=abc|QD'['",
        "X=abc|QD'*[!'",
        "X=abc|QD'[]'",
        "X=abc|QHO'-7'D'?'",
        "X=abc|1'-1'",
        "X=abc|1'99999999999'",
        "X=|F''",
        "X=|F'S'F'N'F'4'F'P'",
        "X=abc|W'('UT';'N'1'",
        "X=(((|W'()'UT'('N'3'",
        "X=)))|W'()'UHT')'N'3'",
        "X=abc|J",
        "X=abc|T'a'J",
        "X=abc|ZZZZ",
        "X=|YZ",
        "X=[|D'['",
        "X=]|D']'",
        "X=abc|X'1e99'",
        "X=" + longText + "|QD'*a*a*a*a*a*b'",
        "X=" + longText + "|QHD'*a*a*a*a*a*b'",
        "X=" + longText + "|QD'*a*a*a*a*a'",
        "X=" + longText + "|QHD'a*a*a*a*a*'",
        "X=" + many + "|T';'W'()'UN'4000'",
        "X=" + many + "|T';'W'()'UHN'4000'",
        "X=" + many + "|T';'F'S'",
        "X=" + many + "|T';'F'N'",
    };
    for (const std::string& c : cases) {
        TextFixture f;
        std::string p = c;
        TextCommand(*f.rt, p);
    }
    // Random parameters from the characters that matter to the parser.
    const std::string alphabet = "XHOGWQUTPDEBLRNJ1AMICKSYZF'|=;()[]*#?!-0123456789ab ¶";
    std::mt19937 gen(12345);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    TextFixture f;
    for (int i = 0; i < 3000; ++i) {
        std::string p = "X=";
        const int n = length(gen);
        for (int k = 0; k < n; ++k) p += alphabet[pick(gen)];
        std::string q = cp(p);
        TextCommand(*f.rt, q);
    }
}

}  // namespace
}  // namespace orbek
