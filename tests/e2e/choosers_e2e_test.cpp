// End to end, headless: the file, folder, font, colour and group choosers answered from the
// answer file, seen in the dialog log and in the script's variables.
#include <gtest/gtest.h>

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
    const RunResult r = run(
        "Dateiwahl\tf=|T'Bild laden' V'C:\\Bilder\\' E'Bilder=*.bmp;*.gif\\*.txt' M\n"
        "Meldung\t[f]|IN\n",
        "1\tC:\\Bilder\\Bär.bmp\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "\"kind\":\"file\",\"title\":\"Bild laden\"")) << r.dialogs[0];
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
    const RunResult r = run("Verzeichniswahl\tv=Wohin?|C:\\|C\nMeldung\t[v]|IN\n",
                            "1\tC:\\a<b\n1\n1\tC:Daten\n");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "\"kind\":\"message\",\"title\":\"Bitte Verzeichnis wählen\""));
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
