// End to end, headless: the FENSTER group finds the runtime's own display and status windows by
// their titles, reads them and changes them, as it does with other programs' windows.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// Runs the lines after a status window and a display window "Test" (120 x 80 mm at the
// screen's top left) were opened, and gives the texts of the message boxes.
std::vector<std::string> messages(const std::string& lines) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                "^Fenster\n\xC2\xB0"
                "1.3\nStatus\tBitte warten|X'0' Y'100'\n"
                "Fenster\tTest|G'Haupt' X'0' Y'0' W'120' H'80'\n" +
                    lines + "Abbruch\tC\n");
    const RunResult r = runOrbek(dir, "s");
    std::vector<std::string> out;
    for (const std::string& d : r.dialogs) out.push_back(textOf(d));
    if (out.empty()) out.push_back("<no dialog> " + r.log);
    return out;
}

// The texts of all message boxes, joined by ";".
std::string allMessages(const std::string& lines) {
    std::string all;
    for (const std::string& m : messages(lines)) all += (all.empty() ? "" : ";") + m;
    return all;
}

TEST(OwnWindowsE2E, FensterGroupReadsOurWindows) {
    struct Case {
        const char* what;
        const char* lines;
        const char* message;
    };
    const Case cases[] = {
        {"both windows are there and shown",
         "Meldung\t[FENSTER.DA Status];[FENSTER.DA Test];[FENSTER.DA Gibtsnicht]|IN\n", "1;1;0"},
        {"the active window first, then the next one, then no more",
         "Meldung\t[FENSTER.TITEL *];[FENSTER.NACHFOLGER];[FENSTER.NACHFOLGER]|IN\n",
         "Test;Status;"},
        {"place and size in millimetres, as the window reads them",
         "Wenn\t[FENSTER.X Test]=[Anzeige.X]\nWenn\t[FENSTER.Y]=[Anzeige.Y]\n"
         "Wenn\t[FENSTER.BREITE]=[Anzeige.AUßENBREITE]\nWenn\t[FENSTER.HÖHE]=[Anzeige.AUßENHÖHE]\n"
         "Meldung\tgleich|IN\nEndeWenn\nEndeWenn\nEndeWenn\nEndeWenn\n"
         "Meldung\t[FENSTER.X];[FENSTER.Y];[FENSTER.BREITE];[FENSTER.HÖHE]|IN\n",
         "gleich;0;0;120,12;79,9"},
        {"the status window's place", "Meldung\t[FENSTER.TITEL Status];[FENSTER.Y]|IN\n",
         "Status;99,75"},
        {"the number is the window's own",
         "Variable\tn=[Anzeige.NUMMER]\n"
         "Wenn\t[FENSTER.NUMMER Test]=[n]\nMeldung\tgleich|IN\nSonst\n"
         "Meldung\t[FENSTER.NUMMER] [n]|IN\nEndeWenn\n",
         "gleich"},
        {"the process is this one",
         "Wenn\t[FENSTER.PROZESSID Test]=[SYSTEM.PROZESSID]\nMeldung\tja|IN\nSonst\n"
         "Meldung\t[FENSTER.PROZESSID] [SYSTEM.PROZESSID]|IN\nEndeWenn\n",
         "ja"},
    };
    for (const Case& c : cases) EXPECT_EQ(allMessages(c.lines), c.message) << c.what;
}

TEST(OwnWindowsE2E, FensterGroupChangesOurWindows) {
    struct Case {
        const char* what;
        const char* lines;
        const char* message;
    };
    const Case cases[] = {
        {"a new title is the window's caption",
         "Variable\tFENSTER.TITEL Test=Neuer Titel\n"
         "Meldung\t[Anzeige.CAPTION];[FENSTER.DA Test];[FENSTER.DA Neuer Titel]|IN\n",
         "Neuer Titel;0;1"},
        {"moved and sized in millimetres (whole pixels)",
         "Variable\tFENSTER.X Test=20\nVariable\tFENSTER.BREITE=100\n"
         "Meldung\t[Anzeige.X];[Anzeige.AUßENBREITE]|IN\n",
         "20,11;100,01"},
        {"hidden with the visible flag, then gone after Status U",
         "Variable\tFENSTER.FLAGS Status=-268435456\nMeldung\t[FENSTER.DA Status]|IN\n"
         "Status\t|U\nMeldung\t[FENSTER.DA Status]|IN\n",
         "-1;0"},
    };
    for (const Case& c : cases) EXPECT_EQ(allMessages(c.lines), c.message) << c.what;
}

TEST(OwnWindowsE2E, ClosingOurWindowFromOutsideIsTheUsersClose) {
    // The last window closed by the user ends the program through its close routine.
    const std::vector<std::string> m = messages(
        "Status\t|U\nVariable\tFENSTER.SCHLIEßEN Test=1\nWarten\t\n"
        "Marke\tAnzeige_Schließen\nMeldung\tzu|IN\nZurueck\n");
    EXPECT_EQ(m.front(), "zu");
}

}  // namespace
}  // namespace orbek::test
