// The listing check: which lines name a command, a header or a code, and which are refused.
#include <gtest/gtest.h>

#include <string>

#include "script/listing.h"

namespace orbek {
namespace {

TEST(ListingCheck, AcceptsEveryKindOfLineAndRefusesUnknownNames) {
    struct Row {
        const char* line;
        bool accepted;
    } rows[] = {
        {"^Titel", true},
        {"°1.3", true},
        {":bild.bmp", true},
        {"$Parameter", true},
        {"#geheim", true},
        {"=prog.exe", true},
        {"Isymbol.ico", true},           // the icon header
        {"VKKommentar\tmit TAB", true},  // an information line
        {"V3", true},
        {"Meldung\tHallo", true},
        {"meldung\tHallo", true},
        {"EndeWenn", true},
        {"-- Variable\ta=1", true},
        {"57\tplugin", true},
        {"03\tnicht kanonisch", true},
        {"\\x\tabc", true},
        {"[12] Sprung\tende", true},
        {"@abcdef", true},  // a scrambled line
        {"Zurück", true},
        {"PopupMenü\tEins", true},
        {"Verknüpfung\tx", true},
        {"Meldnug\tHallo", false},
        {"Meldung Hallo", false},
        {"x\tabc", false},
        {"-- ^Titel", false},  // a header cannot be disabled
        {"IniLesen a.ini", false},
        {"Ix\tabc", false},
        {"Variablex", false},
        {"[12]Sprung\tende", false},
        {"Zurüch", false},
    };
    for (const Row& r : rows) {
        const auto problems = checkListing(std::string("\n") + r.line + "\n");
        EXPECT_EQ(problems.empty(), r.accepted) << r.line;
        for (const ListingProblem& p : problems) EXPECT_EQ(p.line, 2u) << r.line;
    }
}

TEST(ListingCheck, SuggestsTheNearestName) {
    const auto p = checkListing("^T\nSchleifenende2\nDateischreibn\tx\n");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NE(p[0].message.find("\"SchleifenEnde\""), std::string::npos) << p[0].message;
    EXPECT_NE(p[1].message.find("\"DateiSchreiben\""), std::string::npos) << p[1].message;
}

TEST(ListingCheck, UmlautNamesAndLineNumbersCompileAsTheirCodes) {
    EXPECT_EQ(compileListing("^T\nZurück\n[7] Menü\tx\n-- Verknüpfung\ty\n"),
              "^T\r\n45\r\n50\tx\r\n-- 43\ty\r\n");
    // Listed numbered lines compile back, and a compiled line that looks like a number prefix
    // or names no command is listed raw.
    const std::string compiledText = "^T\r\n3\tx\r\n[1] y\r\nx\tabc\r\nIicon.ico\r\n";
    const std::string listing = listCompiled(compiledText, true);
    EXPECT_EQ(listing, "^T\n[1] Meldung\tx\n[2] \\[1] y\n[3] \\x\tabc\nIicon.ico\n");
    EXPECT_EQ(compileListing(listing), compiledText);
    EXPECT_TRUE(checkListing(listing).empty());
}

}  // namespace
}  // namespace orbek
