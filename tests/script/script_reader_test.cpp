// Reading compiled script text: header lines, command lines, version rules.
#include "script/script_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "script/listing.h"

namespace orbek {
namespace {

ScriptReadResult read(const std::string& raw) {
    return parseScriptText(raw, 0, ScriptHeader{}, ScriptDecoders{});
}

TEST(ScriptReader, HeaderLinesAnywhere) {
    auto r = read(
        "^ Titel \r\n#geheim \r\n$ p1\r\n$p2\r\n=prog.exe\r\nVVVersion 1\r\nV#42\r\n"
        "V4 3\r\nVX ignored\r\n3\tHallo\r\n:bild.bmp\r\n");
    ASSERT_EQ(r.status, ScriptReadStatus::Ok);
    EXPECT_EQ(r.header.Title, "Titel");
    EXPECT_EQ(r.header.Password, "geheim");
    EXPECT_EQ(r.header.Parameter, " p1");  // only the first "$" line counts, untrimmed
    EXPECT_EQ(r.header.ExeName, "prog.exe");
    EXPECT_EQ(r.header.Version, "Version 1");
    EXPECT_EQ(r.header.Build, 42);
    EXPECT_EQ(r.header.Unit, 3);
    ASSERT_EQ(r.header.Resources.size(), 2u);
    EXPECT_EQ(r.header.Resources[1], "bild.bmp");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].Code, 3);
}

TEST(ScriptReader, CommandLines) {
    struct Row {
        const char* line;
        int code;
        const char* parameter;
        int flags;
    } rows[] = {
        {"-- 3\tHallo", 3, "Hallo", 1},
        {"12", 12, "", 0},
        {"22\ta=1\tb", 22, "a=1\tb", 0},
        {"3\t  x  ", 3, "  x  ", 0},
    };
    for (const Row& row : rows) {
        auto r = read(std::string("^T\r\n\xB0"
                                  "1.3\r\n") +
                      row.line + "\r\n");
        ASSERT_EQ(r.lines.size(), 1u) << row.line;
        EXPECT_EQ(r.lines[0].Code, row.code) << row.line;
        EXPECT_EQ(r.lines[0].Parameter, row.parameter) << row.line;
        EXPECT_EQ(r.lines[0].Flags, row.flags) << row.line;
    }
}

TEST(ScriptReader, TrailingCodeZeroLinesAreDropped) {
    auto r = read("^T\r\n3\ta\r\nx\tabc\r\ny\r\n");
    EXPECT_EQ(r.lines.size(), 1u);
    r = read("^T\r\nx\tabc\r\n3\ta\r\n");
    EXPECT_EQ(r.lines.size(), 2u);
    r = read("^T\r\nx\tabc\r\n");
    EXPECT_EQ(r.lines.size(), 0u);
}

TEST(ScriptReader, TitleRule) {
    EXPECT_EQ(read("\r\n^T\r\n3\tx\r\n").status, ScriptReadStatus::NoTitle);  // empty first line
    EXPECT_EQ(read("3\tx\r\n^T\r\n").status, ScriptReadStatus::NoTitle);
    EXPECT_EQ(read("").status, ScriptReadStatus::NoTitle);
    EXPECT_EQ(read("^T").status, ScriptReadStatus::Ok);
}

TEST(ScriptReader, StopsAtEmptyLine) {
    auto r = read("^T\r\n3\ta\r\n\r\n3\tb\r\n");
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_FALSE(r.atEnd);
    EXPECT_EQ(r.endPosition, 11u);  // right after the empty line
}

TEST(ScriptReader, VersionConversions) {
    struct Row {
        const char* versionLine;  // "" for none
        const char* line;
        const char* parameter;
    } rows[] = {
        {"", "3\tText~mehr", "Text\xB6mehr"},
        {"\xB0"
         "1.0\r\n",
         "3\tText~mehr", "Text~mehr"},
        {"\xB0"
         "1.0\r\n",
         "36\tDruck", "DruckR"},
        {"", "36\tDruck", "DruckR"},
        {"\xB0"
         "1.2\r\n",
         "36\tDruck", "Druck"},
    };
    for (const Row& row : rows) {
        auto r = read(std::string("^T\r\n") + row.versionLine + row.line + "\r\n");
        ASSERT_EQ(r.lines.size(), 1u) << row.line;
        EXPECT_EQ(r.lines[0].Parameter, row.parameter) << row.versionLine << row.line;
    }
}

TEST(ScriptReader, VersionLimits) {
    struct Row {
        const char* version;
        bool encrypted;
        bool refused;
    } rows[] = {
        {"1.3", false, false}, {"1,3", false, false},    {"1.9", false, false},
        {"2.0", false, true},  {"1.000,5", false, true}, {"2.3", true, false},
        {"2.4", true, true},
    };
    for (const Row& row : rows) {
        std::string raw = "^T\r\n";
        if (row.encrypted) raw += "V3\r\n";
        raw += std::string("\xB0") + row.version + "\r\n3\tx\r\n";
        // Encrypted files carry their version line inside the block; a stand-in decryptor
        // gives the block's lines.
        ScriptReadResult r;
        if (row.encrypted) {
            ScriptDecoders d;
            int calls = 0;
            d.decrypt = [&](std::string_view, std::string_view) -> std::optional<std::string> {
                if (++calls == 1) return std::string("pw") + '\0' + "c";
                return std::string("skip") + '\0' + "\xB0" + row.version + '\0' + "3\tx" + '\0';
            };
            std::string enc = "^T\r\nV3\r\n";
            enc += '\0';
            enc += std::string("\x01\x00", 2);
            enc += "c\r\n";
            r = parseScriptText(enc, 0, ScriptHeader{}, d);
        } else {
            r = read(raw);
        }
        EXPECT_EQ(r.status == ScriptReadStatus::VersionTooHigh, row.refused) << row.version;
    }
}

TEST(ScriptReader, LineLimit) {
    std::string raw = "^T\r\n";
    for (int i = 0; i < kLastLineIndex + 10; ++i) raw += "3\tx\r\n";
    EXPECT_EQ(read(raw).lines.size(), static_cast<std::size_t>(kLastLineIndex + 1));
}

TEST(ScriptReader, ScrambledLinesGoThroughTheDecoder) {
    ScriptDecoders d;
    std::string seenKey;
    d.unscramble = [&](std::string_view line, std::string_view key) {
        seenKey = std::string(key);
        return std::string(line.substr(1));  // a stand-in decoder: drop the marker
    };
    auto r = parseScriptText(
        "^T\r\n#pw\r\n\xB0"
        "1.3\r\n@3\tHallo\r\n@^XY\r\n",
        0, ScriptHeader{}, d);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].Parameter, "Hallo");
    EXPECT_EQ(r.header.Title, "XY");  // an unscrambled header line is a header line
    EXPECT_EQ(seenKey, "PW");
}

TEST(ScriptReader, MalformedInputNeverCrashes) {
    const std::string cases[] = {
        std::string("\0\0\0", 3),
        "^",
        "^\r",
        "\r\n\r\n",
        "^T\r\nV3",
        "^T\r\nV3\r\n\x01",
        "^T\r\nV3\r\n\x01\xFF\xFF",
        "^T\r\n-- ",
        "^T\r\n\t\t\t",
        "^T\r\n99999999999999999999\tx",
        "^T\r\n-5\tx",
        std::string("^T\r\n3\t\0x", 8),
    };
    for (const std::string& c : cases) {
        auto r = read(c);
        EXPECT_LE(r.lines.size(), c.size());
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string s = "^T\r\n";
        const int n = static_cast<int>(rng() % 64);
        for (int k = 0; k < n; ++k) s += static_cast<char>(rng() % 256);
        auto r = read(s);
        EXPECT_LE(r.lines.size(), s.size());
    }
}

TEST(Listing, RoundTripsBothWays) {
    const std::string compiledText =
        "^Titel\r\n\xB0"
        "1.3\r\n3\tHallo \xE4|N\r\n-- 22\ta=1\r\n57\tplugin\r\n"
        "x\tabc\r\n03\tnot canonical\r\nMeldung\tcode text is a name\r\n"
        "Variable\r\n\\raw\r\n19\tStart\r\n:bild.bmp\r\n";
    const std::string listing = listCompiled(compiledText);
    EXPECT_EQ(compileListing(listing), compiledText);
    EXPECT_NE(listing.find("Meldung\tHallo \xC3\xA4|N\n"), std::string::npos);
    EXPECT_NE(listing.find("-- Variable\ta=1\n"), std::string::npos);
    EXPECT_EQ(listCompiled(compileListing(listing)), listing);
}

TEST(Listing, CommandNamesAreCaseInsensitiveAndBlankLinesIgnored) {
    EXPECT_EQ(compileListing("^T\n\nmeldung\tx\n"), "^T\r\n3\tx\r\n");
}

}  // namespace
}  // namespace orbek
