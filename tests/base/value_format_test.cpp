// Value formats on the German locale: number pictures, sections, dates, texts, named formats.
#include "base/value_format.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp1252.h"
#include "base/ole_date.h"

namespace orbek {
namespace {

struct NumberRow {
    double value;
    const char* format;
    const char* expected;  // cp1252
};

TEST(ValueFormat, NumberPictures) {
    const NumberRow rows[] = {
        {1234.567, "0.00", "1234,57"},
        {1234.567, "#,##0.00", "1.234,57"},
        {1234567.891, "#,##0", "1.234.568"},
        {1234567, "#,#", "1.234.567"},
        {999.999, "#,##0.00", "1.000,00"},  // the carry reaches a new group
        {5, "000", "005"},
        {1234, "00", "1234"},  // more digits than placeholders: all of them
        {0.5, "#.##", ",5"},
        {0.5, "0.00", "0,50"},
        {0, "#", ""},
        {0, "0.00", "0,00"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        {7, "0.", "7,"},
        {0.5, "0%", "50%"},
        {0.1234, "0.0%", "12,3%"},
        {1234567, "#,##0,", "1.235"},  // trailing comma divides by a thousand
        {1234567890, "#,##0,,", "1.235"},
        {123456789, "000-00-0000", "123-45-6789"},
        {42, "\"Nr. \"0", "Nr. 42"},
        {42, "\\#0", "#42"},
        {1e20, "0", "100000000000000000000"},
        {-5, "0", "-5"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {5, "\"offen", "offen"},     // an unclosed quote runs to the end
        {5, "0\\", "5"},             // a lone trailing backslash escapes nothing
        {12.34, "0%%", "123400%%"},  // each "%" multiplies by 100
    };
    for (const NumberRow& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(ValueFormat, RoundsHalvesAwayFromZeroOnDecimalDigits) {
    const NumberRow rows[] = {
        {2.5, "0", "3"},  // whole-number rounding elsewhere would give 2
        {3.5, "0", "4"},         {-2.5, "0", "-3"},  {0.125, "0.00", "0,13"},
        {2.225, "0.00", "2,23"},  // the double lies below 2.225; its 15 digits do not
        {1.005, "0.00", "1,01"}, {0.4999, "0", "0"}, {9.995, "0.00", "10,00"},
    };
    for (const NumberRow& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(ValueFormat, Scientific) {
    const NumberRow rows[] = {
        {1234.5, "0.00E+00", "1,23E+03"},
        {0.00012345, "0.00E+00", "1,23E-04"},
        {0.00012345, "0.00E-00", "1,23E-04"},
        {12345, "0.0E-00", "1,2E04"},
        {0, "0.00E+00", "0,00E+00"},
        {9.999, "0.00E+00", "1,00E+01"},  // rounding moves the exponent
        {12345, "00.0E+0", "12,3E+3"},
        {-1234.5, "0.0E+00", "-1,2E+03"},
    };
    for (const NumberRow& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(ValueFormat, Sections) {
    const NumberRow rows[] = {
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0)", "0"},
        {0, "0;(0);\"Null\"", "Null"},
        {-5, "0;;\"Null\"", "-5"},    // empty negative section: the first one with a sign
        {0, "0.0;-0.0;", "0,0"},      // empty zero section: the first one
        {2, "0\";\";\"neg\"", "2;"},  // a quoted ";" does not split
        {-2, "0\";\";\"neg\"", "neg"},
    };
    for (const NumberRow& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(ValueFormat, NamedNumberFormats) {
    constexpr Cp1252Literal kEuroAmount{"1.234,57 €"};
    constexpr Cp1252Literal kNegEuro{"-1.234,50 €"};
    const struct {
        double value;
        const char* format;
        std::string expected;
    } rows[] = {
        {1234.567, "Currency", kEuroAmount.str()},
        {-1234.5, "currency", kNegEuro.str()},
        {1234.567, "Fixed", "1234,57"},
        {-0.5, "Fixed", "-0,50"},
        {1234.567, "Standard", "1.234,57"},
        {0.1234, "Percent", "12,34%"},
        {1234.5, "Scientific", "1,23E+03"},
        {1234.5, "General Number", "1234,5"},
        {0, "Yes/No", "Nein"},
        {-1, "Yes/No", "Ja"},
        {0, "True/False", "Falsch"},
        {2, "True/False", "Wahr"},
        {0, "On/Off", "Aus"},
        {1, "ON/OFF", "Ein"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

// 24.12.2007 (a Monday) 13:05:09.
const double kChristmasEve = 39440.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0;

TEST(ValueFormat, DateLetters) {
    const NumberRow rows[] = {
        {kChristmasEve, "dd.mm.yyyy", "24.12.2007"},
        {kChristmasEve, "DD.MM.YYYY", "24.12.2007"},
        {kChristmasEve, "d.m.yy", "24.12.07"},
        {kChristmasEve, "dd/mm/yyyy", "24.12.2007"},
        {kChristmasEve, "yyyy-mm-dd", "2007-12-24"},
        {kChristmasEve, "dddd, d. mmmm yyyy", "Montag, 24. Dezember 2007"},
        {kChristmasEve, "ddd mmm", "Mo Dez"},
        {kChristmasEve, "hh:mm:ss", "13:05:09"},  // "mm" after an hour: minutes
        {kChristmasEve, "h:n:s", "13:5:9"},
        {kChristmasEve, "dd.mm.yyyy hh:mm", "24.12.2007 13:05"},  // month, then minutes
        {kChristmasEve, "hh:nn AM/PM", "01:05 PM"},
        {kChristmasEve, "h a/p", "1 p"},
        {kChristmasEve, "q y", "4 358"},
        {kChristmasEve, "w ww", "1 52"},  // weeks from Monday
        {kChristmasEve, "ddddd ttttt", "24.12.2007 13:05:09"},
        {kChristmasEve, "dddddd", "Montag, 24. Dezember 2007"},
        {kChristmasEve, "c", "24.12.2007 13:05:09"},
        {kChristmasEve, "\"am\" d. mmmm", "am 24. Dezember"},
        {39156.0, "mmmm", "M\xE4rz"},  // 15.03.2007
        {39156.0, "mmm", "Mrz"},
        {0, "dd.mm.yyyy", "30.12.1899"},
        {-1.25, "dd.mm.yyyy hh:nn", "29.12.1899 06:00"},  // negative days keep a positive time
        {39440.99999999, "dd.mm.yyyy hh:nn:ss", "25.12.2007 00:00:00"},  // seconds round up
        {1e7, "dd.mm.yyyy", ""},                                         // beyond year 9999
        {-700000, "yyyy", ""},                                           // before year 100
    };
    for (const NumberRow& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(ValueFormat, IsoWeekAtYearBoundaries) {
    const struct {
        int y, m, d;
        const char* week;
    } rows[] = {
        {2007, 12, 31, "1"},  // Monday: week 1 of 2008
        {2010, 1, 1, "53"},   // Friday: last week of 2009
        {2010, 1, 4, "1"},   {2009, 12, 31, "53"}, {2008, 1, 1, "1"},
    };
    for (const auto& r : rows) {
        const double serial = *civilToOleDate(r.y, r.m, r.d);
        EXPECT_EQ(formatNumberAs(serial, "ww"), r.week) << r.y << "-" << r.m << "-" << r.d;
    }
}

TEST(ValueFormat, NamedDateFormats) {
    const NumberRow rows[] = {
        {kChristmasEve, "General Date", "24.12.2007 13:05:09"},
        {39440.0, "General Date", "24.12.2007"},
        {0.5, "General Date", "12:00:00"},
        {0, "General Date", "00:00:00"},
        {kChristmasEve, "Long Date", "Montag, 24. Dezember 2007"},
        {kChristmasEve, "Medium Date", "24-Dez-07"},
        {kChristmasEve, "short date", "24.12.2007"},
        {kChristmasEve, "long time", "13:05:09"},
        {kChristmasEve, "Medium Time", "01:05"},
        {kChristmasEve, "Short Time", "13:05"},
    };
    for (const NumberRow& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.value << " " << r.format;
}

struct TextRow {
    const char* value;
    const char* format;  // as written after the bracket's first "§"
    const char* expected;
};

TEST(ValueFormat, ValueTextIsReadAsNumber) {
    const TextRow rows[] = {
        {"1234,567", "0.00", "1234,57"},
        {"1234.567", "0.00", "1234,57"},
        {"1.234,5", "0.00", "1234,50"},  // the first of "." and "," is a thousands mark
        {"1,234.5", "0.00", "1234,50"},
        {"1'000", "#,##0", "1.000"},
        {"  -2,5e1x", "0", "-25"},
        {"&HFF", "0", "255"},
        {"abc", "0.00", "0,00"},
        {"", "0", "0"},
        {"39440", "dd.mm.yyyy", "24.12.2007"},
        {"5", "@@@", "  5"},
        {"1234,5", "", "1234,5"},
    };
    for (const TextRow& r : rows)
        EXPECT_EQ(formatValue(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(ValueFormat, SecondSectionMarkFormatsTheText) {
    const TextRow rows[] = {
        {"abc", "\xA7>", "ABC"},
        {"\xC4"
         "Bc",
         "\xA7<",
         "\xE4"
         "bc"},  // cp1252 case folding
        {"ab", "\xA7@@@@", "  ab"},
        {"ab", "\xA7!@@@@", "ab  "},
        {"ab", "\xA7&&&&", "ab"},
        {"abcdef", "\xA7!@@@", "abcdef"},
        {"1234567", "\xA7@@@-@@@@", "123-4567"},
        {"12345678", "\xA7@@@-@@@@", "1234-5678"},  // extra characters in front
        {"ab", "\xA7(@@@)", "( ab)"},
        {"", "\xA7@;\"leer\"", "leer"},
        {"x", "\xA7@;\"leer\"", "x"},
        {"24.12.2007", "\xA7yyyy-mm-dd", "2007-12-24"},  // a date text
        {"24.12.07 13:05", "\xA7hh:nn", "13:05"},
        {"1.234,5", "\xA7#,##0.00", "1.234,50"},
        {"abc",
         "\xA7"
         "0.00",
         "abc"},  // no number: unchanged
        {"1,234.5",
         "\xA7"
         "0.00",
         "1,234.5"},  // not a German number text
        {"0", "\xA7Yes/No", "Nein"},
        {"abc", "\xA7", "abc"},
    };
    for (const TextRow& r : rows)
        EXPECT_EQ(formatValue(r.value, r.format), r.expected) << r.value << " " << r.format;
}

TEST(OleDate, ReadsLocaleDateTexts) {
    const struct {
        const char* text;
        double expected;  // -1: no date
    } rows[] = {
        {"24.12.2007", 39440.0},
        {" 24.12.07 ", 39440.0},
        {"1.1.30", 10959.0},  // two-digit years above the cutoff are 19xx
        {"12:00", 0.5},
        {"24.12.2007 18:00", 39440.75},
        {"31.02.2007", -1},
        {"24.12.2007x", -1},
        {"24.12", -1},
        {"25:00", -1},
        {"abc", -1},
    };
    for (const auto& r : rows) {
        const auto v = parseLocaleDate(r.text);
        if (r.expected < 0) {
            EXPECT_FALSE(v.has_value()) << r.text;
        } else {
            ASSERT_TRUE(v.has_value()) << r.text;
            EXPECT_DOUBLE_EQ(*v, r.expected) << r.text;
        }
    }
}

}  // namespace
}  // namespace orbek

namespace orbek {
namespace {

// Long pictures made of one repeated piece. A picture is analysed in time proportional to its
// length; the older analysis scanned the rest of the picture for each piece, and at these sizes
// took minutes for each row.
TEST(ValueFormat, LongRepeatedPicturesKeepTheirResults) {
    constexpr std::size_t kPieces = 200000;
    struct Row {
        double value;
        std::string format;
        std::string expected;
    } rows[] = {
        // 200,000 commas between two placeholders still only group thousands.
        {1234567, "#" + std::string(kPieces, ',') + "#", "1.234.567"},
        {-1234567.5, "#" + std::string(kPieces, ',') + "0.0", "-1.234.567,5"},
        // Leading zeros of a long mantissa.
        {0, std::string(kPieces, '0') + "E+0", std::string(kPieces, '0') + "E+0"},
        // A run of one date letter: 15 March 2023 is in the first quarter.
        {45000, std::string(kPieces, 'q'), std::string(kPieces, '1')},
    };
    for (const Row& r : rows)
        EXPECT_EQ(formatNumberAs(r.value, r.format), r.expected) << r.format.substr(0, 8);
}

}  // namespace
}  // namespace orbek
