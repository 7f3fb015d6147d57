// End to end, headless: the file, folder, font, colour and group choosers answered from the
// answer file, seen in the dialog log and in the script's variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find("\",\"icon\"", from) - from);
}

RunResult run(const std::string& listing, const std::string& answers) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), "^Wahl\n" + listing);
    return runOrbek(dir, "s", answers);
}

TEST(ChoosersE2E, FileChoiceWithFilter) {
    const RunResult r =
        run("Dateiwahl\tf=|T'Bild laden' V'C:\\Bilder\\' E'Bilder=*.bmp;*.gif\\*.txt' M\n"
            "Meldung\t[f]|IN\n",
            "1\tC:\\Bilder\\Bär.bmp\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "\"kind\":\"file\",\"title\":\"Bild laden\""))
        << r.dialogs[0];
    EXPECT_TRUE(contains(r.dialogs[0], "\"value\":\"C:\\\\Bilder\\\\Bär.bmp\"")) << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[1]), "C:\\\\Bilder\\\\Bär.bmp");
}

TEST(ChoosersE2E, CancelledFileChoice) {
    // With C the script goes on with an empty result; without, it ends there.
    const RunResult kept = run("Variable\tf=alt\nDateiwahl\tf=|C\nMeldung\t<[f]>|IN\n", "2\n");
    ASSERT_EQ(kept.dialogs.size(), 2u) << kept.log;
    EXPECT_TRUE(contains(kept.dialogs[0], "\"kind\":\"file\",\"title\":\"Datei wählen\""));
    EXPECT_TRUE(contains(kept.dialogs[0], "\"answer\":2}"));
    EXPECT_EQ(textOf(kept.dialogs[1]), "<>");

    const RunResult ended = run("Dateiwahl\tf=|M\nMeldung\tweiter|IN\n", "2\n");
    ASSERT_EQ(ended.dialogs.size(), 1u) << ended.log;
    EXPECT_EQ(ended.exitCode, 0);
}

TEST(ChoosersE2E, FolderChoiceRefusesABadPath) {
    const RunResult r =
        run("Verzeichniswahl\tv=Wohin?|C:\\|C\nMeldung\t[v]|IN\n", "1\tC:\\a<b\n1\n1\tC:Daten\n");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_TRUE(
        contains(r.dialogs[0], "\"kind\":\"message\",\"title\":\"Bitte Verzeichnis wählen\""));
    EXPECT_EQ(textOf(r.dialogs[0]), "Der eingegebene Pfad ist ungültig!\\r\\nC:\\\\a<b\\\\");
    EXPECT_TRUE(contains(r.dialogs[1], "\"kind\":\"folder\"")) << r.dialogs[1];
    EXPECT_TRUE(contains(r.dialogs[1], "\"text\":\"Wohin?\"")) << r.dialogs[1];
    EXPECT_EQ(textOf(r.dialogs[2]), "C:\\\\Daten\\\\");
}

TEST(ChoosersE2E, FolderThatMustExist) {
    // The default (the current folder, which exists) is taken when no answer is left; with N
    // it is refused, and the form cancels.
    const RunResult exists = run("Verzeichniswahl\tv=Wo?||M\nMeldung\t[v]|IN\n", "");
    ASSERT_EQ(exists.dialogs.size(), 2u) << exists.log;
    EXPECT_TRUE(contains(textOf(exists.dialogs[1]), "/")) << exists.log;
    const RunResult refused = run("Verzeichniswahl\tv=Wo?||N C\nMeldung\t<[v]>|IN\n", "");
    ASSERT_EQ(refused.dialogs.size(), 3u) << refused.log;
    EXPECT_EQ(textOf(refused.dialogs[2]), "<>");
}

}  // namespace
}  // namespace orbek::test

namespace orbek::test {
namespace {

TEST(ChoosersE2E, FontChoiceSetsTheSize) {
    const RunResult r =
        run("Variable\tSchriftgröße=14\nSchriftwahl\ts=|Arial|\n"
            "Meldung\t[s];[Schriftgröße]|IN\n",
            "1\tTimes New Roman,12,B\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(
        contains(r.dialogs[0], "\"kind\":\"font\",\"title\":\"Schriftwahl\",\"text\":\"Arial,14\""))
        << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[1]), "Times New Roman;12");
}

TEST(ChoosersE2E, FontOfAWindow) {
    const RunResult r =
        run("Fenster\tF|G'w'\nSchriftwahl\ts=||R'Anzeige(w)'\n"
            "Meldung\t[s];[Anzeige(w).Schriftart];[Anzeige(w).SchriftKursiv]|IN\n"
            "Schriftwahl\ts=||R'Anzeige(fehlt)'\nMeldung\tweiter|IN\n",
            "1\tCourier New,20,I\n");
    ASSERT_GE(r.dialogs.size(), 3u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[1]), "Courier New;Courier New;-1");
    EXPECT_TRUE(contains(r.dialogs[2], "Zielfenster 'fehlt' nicht gefunden!")) << r.dialogs[2];
}

TEST(ChoosersE2E, ColourChoice) {
    const RunResult r =
        run("Meldung\t<[FARBWAHL $255]>|IN\nMeldung\t<[FARBWAHL 4]>|IN\n", "1\t65280\n1\n2\n1\n");
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "\"kind\":\"color\"")) << r.dialogs[0];
    EXPECT_TRUE(contains(r.dialogs[0], "\"text\":\"255\""));
    EXPECT_EQ(textOf(r.dialogs[1]), "<65280>");
    EXPECT_TRUE(contains(r.dialogs[2], "\"answer\":2}"));  // cancelled: an empty text
    EXPECT_EQ(textOf(r.dialogs[3]), "<>");
}

TEST(ChoosersE2E, FolderBrowserAndGroups) {
    TempDir dir;
    std::filesystem::create_directories(dir.file(".xdg/applications/Spiele"));
    std::filesystem::create_directories(dir.file(".xdg/applications/Büro"));
    writeScript(dir.file("s.ob3"),
                "^Wahl\nMeldung\t[VERZEICHNISWAHL Wohin;C:\\Daten\\]|IN\n"
                "Gruppenwahl\tg=Mein Programm|spiele\nMeldung\t<[g]>|IN\n"
                "Gruppenwahl\tg=Mein Programm|Neu\nMeldung\t<[g]>|IN\n");
    const RunResult r = runOrbek(dir, "s", "1\tC:\\Daten\\Neu\n1\n1\n1\n2\n");
    ASSERT_EQ(r.dialogs.size(), 6u) << r.log;
    EXPECT_TRUE(
        contains(r.dialogs[0], "\"kind\":\"folder\",\"title\":\"Wohin\",\"text\":\"C:\\\\Daten\""));
    EXPECT_EQ(textOf(r.dialogs[1]), "C:\\\\Daten\\\\Neu\\\\");
    EXPECT_TRUE(contains(
        r.dialogs[2], "\"kind\":\"group\",\"title\":\"Gruppe wählen\",\"text\":\"Mein Programm\""));
    EXPECT_EQ(textOf(r.dialogs[3]), "<spiele>");
    EXPECT_TRUE(contains(r.dialogs[4], "\"kind\":\"group\""));
    EXPECT_EQ(textOf(r.dialogs[5]), "<>");  // a cancelled choice sets the empty text
}

}  // namespace
}  // namespace orbek::test

namespace orbek::test {
namespace {

// Without a display and not headless the choosers go to the terminal; with no terminal on
// standard input each takes what it proposes, and a folder it refuses cancels.
TEST(ChoosersE2E, TerminalTakesTheProposals) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                "^Wahl\nDateiwahl\tf=|V'C:\\Daten\\a.txt'\n"
                "Gruppenwahl\tg=Prog|Spiele\n"
                "Verzeichniswahl\tv=Wo?|C:\\a<b\\|C\n"
                "Meldung\t[f];[g];<[v]>|IN\n");
    const RunResult r = runOrbekWith(dir, "s", "", "ORBEK_HEADLESS=0", "");
    ASSERT_EQ(r.dialogs.size(), 5u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "\"kind\":\"file\"")) << r.dialogs[0];
    EXPECT_TRUE(contains(r.dialogs[2], "ungültig")) << r.dialogs[2];
    EXPECT_EQ(textOf(r.dialogs[4]), "C:\\\\Daten\\\\a.txt;Spiele;<>");
}

}  // namespace
}  // namespace orbek::test
