// End to end, headless: Enter and Esc typed into a window with a default button (D) and a cancel
// button (C), from each kind of focused element.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// A window at the screen's top left with a check box, a single-line and a multi-line text
// field, a list, and the two buttons; each button appends its letter to `log`.
const std::string kForm =
    "^Tasten\n\xC2\xB0"
    "1.3\nVariable\tlog=\n"
    "Fenster\tTest|G'Haupt' X'0' Y'0' W'150' H'100'\n"
    "Element\tWahl|K I'Wahl' X'10' Y'10' W'40' H'8'\n"
    "Element\t|T I'Zeile' X'10' Y'25' W'60' H'8'\n"
    "Element\t|T M I'Absatz' X'10' Y'40' W'60' H'16'\n"
    "Element\tJa|D I'Ja' X'90' Y'10' W'30' H'10'\n"
    "Element\tNein|C I'Nein' X'90' Y'30' W'30' H'10'\n"
    "Element\tAndere|I'Andere' X'90' Y'50' W'30' H'10'\n";

const std::string kLabels =
    "Marke\tAnzeige_Element_Ja_Klick\nVariable\tlog=[log]J\nZurueck\n"
    "Marke\tAnzeige_Element_Nein_Klick\nVariable\tlog=[log]N\nZurueck\n"
    "Marke\tAnzeige_Element_Andere_Klick\nVariable\tlog=[log]A\nZurueck\n";

// Clicks at (x, y) millimetres, types `keys`, and reports the log and the two text fields.
std::string typed(int x, int y, const std::string& keys) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                kForm + "Mauszeiger\tAS X'" + std::to_string(x) + "' Y'" + std::to_string(y) +
                    "' T'1'\nVariable\tlog=\nVariable\tSendeTasten=" + keys +
                    "\nMeldung\t[log];[Anzeige.Element(Zeile)];[Anzeige.Element(Absatz)]|IN\n"
                    "Abbruch\tC\n" +
                    kLabels);
    const RunResult r = runOrbek(dir, "s");
    if (r.dialogs.empty()) return "<no dialog> " + r.log;
    return textOf(r.dialogs.back());
}

TEST(DefaultButtonsE2E, EnterAndEscFromEachElement) {
    struct Case {
        const char* what;
        int x, y;
        const char* keys;
        const char* result;
    };
    const Case cases[] = {
        {"Enter on a check box presses the default button", 12, 14, "~", "J;;"},
        {"Esc on a check box presses the cancel button", 12, 14, "{ESC}", "N;;"},
        {"Enter in a single-line field presses nothing", 12, 29, "ab~c", ";abc;"},
        {"Esc in a single-line field presses the cancel button", 12, 29, "ab{ESC}", "N;ab;"},
        {"Enter in a multi-line field is a line break", 12, 44, "a~b", ";;a\\nb"},
        {"Esc in a multi-line field presses the cancel button", 12, 44, "{ESC}", "N;;"},
        {"Enter on another button presses that button", 95, 54, "~", "A;;"},
        {"Esc on the default button presses the cancel button", 95, 14, "{ESC}", "N;;"},
    };
    for (const Case& c : cases) {
        std::string got = typed(c.x, c.y, c.keys);
        // The multi-line field's line break, whichever way it is written.
        if (const std::size_t crlf = got.find("\\r\\n"); crlf != std::string::npos)
            got.replace(crlf, 4, "\\n");
        EXPECT_EQ(got, c.result) << c.what;
    }
}

TEST(DefaultButtonsE2E, DisabledOrHiddenButtonsAreNotPressed) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                kForm +
                    "Variable\tAnzeige.Element(Ja).Enabled=0\n"
                    "Variable\tAnzeige.Element(Nein).Visible=0\n"
                    "Mauszeiger\tAS X'12' Y'14' T'1'\nVariable\tlog=\n"
                    "Variable\tSendeTasten=~{ESC}\nMeldung\t[log]|IN\nAbbruch\tC\n" +
                    kLabels);
    const RunResult r = runOrbek(dir, "s");
    ASSERT_FALSE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(textOf(r.dialogs.back()), "");
}

}  // namespace
}  // namespace orbek::test
