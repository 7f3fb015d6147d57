// cp1252 conversion, case folding and number readers.
#include "base/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "base/cp1252.h"
#include "base/number_read.h"
#include "base/numbers.h"
#include "base/wildcard.h"

namespace orbek {
namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp1252, KnownCharacters) {
    struct Row {
        const char* utf8;
        const char* cp1252;
    } rows[] = {
        {"ä", "\xE4"}, {"€", "\x80"}, {"ß", "\xDF"},        {"Ÿ", "\x9F"},
        {"¶", "\xB6"}, {"°", "\xB0"}, {"\xC2\x81", "\x81"},  // undefined byte keeps its place
        {"中", "?"},                                         // outside cp1252
    };
    for (const Row& r : rows) EXPECT_EQ(utf8ToCp1252(r.utf8), r.cp1252) << r.utf8;
}

TEST(Cp1252, MalformedUtf8KeepsItsBytes) {
    EXPECT_EQ(utf8ToCp1252("a\xE4z"), "a\xE4z");
    EXPECT_EQ(utf8ToCp1252("\xC3"), "\xC3");
}

TEST(Cp1252, CompileTimeLiteral) {
    constexpr Cp1252Literal kText{"Ungültige Größe"};
    EXPECT_EQ(kText.str(),
              "Ung\xFCltige Gr\xF6\xDF"
              "e");
}

TEST(CaseFolding, GermanAndWesternLetters) {
    EXPECT_EQ(upper("abc\xE4\xF6\xFC\xDF\x9A\xFF"), "ABC\xC4\xD6\xDC\xDF\x8A\x9F");
    EXPECT_EQ(lower("\xC4\x8A\x9F"), "\xE4\x9A\xFF");
    EXPECT_EQ(upper("\xF7"), "\xF7");  // the division sign has no case
    EXPECT_TRUE(
        equalsNoCase("Gr\xF6\xDF"
                     "e",
                     "GR\xD6\xDF"
                     "E"));
    EXPECT_EQ(findNoCase("xxHALLO", "hal"), 2u);
}

// The case-insensitive searches find what an exact search on both texts upper-cased finds.
TEST(CaseFolding, SearchesAgreeWithUpperCasedExactSearch) {
    const char* hays[] = {"",
                          "a",
                          "Hallo hALLO",
                          "\xC4pfel \xE4pfel \xC4P",
                          "\x8A\x9A\x9F\xFF",
                          "Stra\xDF"
                          "e STRASSE",
                          "a\xD7"
                          "b\xF7"
                          "c",
                          ";;a;;",
                          "xyXYxY"};
    const char* needles[] = {"",   "a",    "LLO",  "\xE4p", "\xC4", "\x9A\xFF", "\xDF",
                             "SS", "\xF7", "\xD7", ";",     ";;",   "xy",       "Hallo hALLO!"};
    for (const char* h : hays) {
        const std::string H = upper(h);
        const std::string_view hay(h);
        for (const char* n : needles) {
            const std::string N = upper(n);
            for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{3}, hay.size(),
                                     hay.size() + 1, std::string_view::npos}) {
                const std::size_t forward = from > H.size() ? std::string::npos : H.find(N, from);
                EXPECT_EQ(findNoCase(hay, n, from), forward) << h << " / " << n << " from " << from;
                EXPECT_EQ(rfindNoCase(hay, n, from), H.rfind(N, from))
                    << h << " / " << n << " up to " << from;
            }
        }
    }
}

TEST(Trim, BlanksOnlyNotTabs) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("\ta\t"), "\ta\t");
    EXPECT_EQ(trim("   "), "");
}

TEST(Numbers, RoundHalfEven) {
    struct Row {
        double in;
        double out;
    } rows[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},
                {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.51, 3}};
    for (const Row& r : rows) EXPECT_EQ(roundHalfEven(r.in), r.out) << r.in;
}

TEST(Numbers, LeadingDecimalNumber) {
    struct Row {
        const char* in;
        double out;
    } rows[] = {{"12abc", 12}, {"  -3.5x", -3.5}, {"", 0},     {"abc", 0}, {"1.3", 1.3},
                {"2e3", 2000}, {"2e", 2},         {".5", 0.5}, {"+7", 7},  {"1,5", 1}};
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(leadingDecimalNumber(r.in), r.out) << r.in;
}

// The readers take "," and "." alike where a script's text is read, only the plain form where a
// machine's text is read, and neither follows the C library's locale (a German one reads "1.5"
// as 1 with strtod).
TEST(Numbers, ReadersIgnoreTheCLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    struct Row {
        const char* in;
        double either;
        bool plain;
        double plainValue;
    } rows[] = {{"10,5", 10.5, false, 0},   {"10.5", 10.5, true, 10.5},
                {"12,5pt", 12.5, false, 0}, {"-0.25", -0.25, true, -0.25},
                {"+3", 3, true, 3},         {"2e3", 2000, true, 2000},
                {"", 0, false, 0},          {" 1", 1, false, 0},
                {"1 ", 1, false, 0},        {"x", 0, false, 0},
                {"1.5.2", 1.5, false, 0},   {"++1", 0, false, 0}};
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(leadingNumberEitherMark(r.in), r.either) << r.in;
        double v = -99;
        EXPECT_EQ(readPlainNumber(r.in, v), r.plain) << r.in;
        EXPECT_DOUBLE_EQ(v, r.plain ? r.plainValue : -99) << r.in;
    }
    EXPECT_DOUBLE_EQ(leadingDecimalNumber("1.5"), 1.5);
    std::setlocale(LC_ALL, before.c_str());
    if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed: read under the C locale only";
}

TEST(Numbers, VersionNumbers) {
    struct Row {
        const char* in;
        float out;
    } rows[] = {{"1,3", 1.3f},
                {"1.3", 1.3f},
                {"1.000,5", 1000.5f},
                {"1,000.5", 1000.5f},
                {"1.000.000,5", 1000000.5f},
                {"'2'.0", 2.0f},
                {"", 0.0f},
                {"x", 0.0f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(readVersionNumber(r.in), r.out) << r.in;
}

TEST(Wildcards, DosFileNamePatterns) {
    struct Row {
        const char* pattern;
        const char* name;
        bool match;
    } rows[] = {
        {"*.*", "abc", true},
        {"*.*", "a.b", true},
        {"*.", "abc", true},
        {"*.", "a.txt", false},
        {"*.txt", "A.TXT", true},
        {"?.txt", "ab.txt", false},
        {"a*.ob3", "AUTORUN.OB3", true},
        {"x.*", "x", true},
        {"*", "", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(matchFileWildcard(r.pattern, r.name), r.match) << r.pattern << " " << r.name;
}

TEST(Wildcards, LikePatterns) {
    struct Row {
        const char* text;
        const char* pattern;
        bool match;
    } rows[] = {
        {"ANZEIGE_KLICK", "ANZEIGE_*", true},
        {"A1", "A#", true},
        {"AB", "A#", false},
        {"B", "[A-C]", true},
        {"D", "[!A-C]", true},
        {"X", "[X", false},
        {"", "*", true},
        {"ABC", "A?C", true},
    };
    for (const Row& r : rows) EXPECT_EQ(likeMatch(r.text, r.pattern), r.match) << r.pattern;
}

}  // namespace
}  // namespace orbek

namespace orbek {
namespace {

TEST(Wildcards, ManyStarsStayFast) {
    const std::string text(3000, 'a');
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "*a";
    pattern += "b";
    EXPECT_FALSE(likeMatch(text, pattern));
    EXPECT_TRUE(likeMatch(text + "b", pattern));
}

}  // namespace
}  // namespace orbek
