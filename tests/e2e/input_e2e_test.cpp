// End to end, headless: scripts that click and type into their own windows with `Mauszeiger`
// and SENDETASTEN, and the event routines that run for it. The window sits at the screen's top
// left without a frame, so screen and window millimetres are the same.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Gives the "text" field of one dialog log entry: the value starts after the eight characters of
// the key with its quotes and colon, and runs to the next double quote, so JSON escapes such as \n
// stay as written.
std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// Runs a listing and gives the text of its last message box.
std::string messageOf(const std::string& listing) {
    // Every call gets its own temporary directory, so the cases of one table never see each
    // other's files; the listing is always saved as s.ob3 and run by that name.
    TempDir dir;
    writeScript(dir.file("s.ob3"), listing);
    RunResult r = runOrbek(dir, "s");
    // Without any dialog the log is returned behind a marker, so a failed comparison prints what
    // the runtime said instead of an empty text.
    if (r.dialogs.empty()) return "<no dialog> " + r.log;
    // Only the last box counts; each listing ends with one Meldung that shows what its routines
    // collected.
    return textOf(r.dialogs.back());
}

// A label that appends `mark` to the variable log.
std::string logs(const std::string& label, const std::string& mark) {
    // For example logs("X", "h") gives "Marke\tX\nVariable\tlog=[log]h\nZurueck\n": the routine
    // appends h to the log's current value and returns.
    return "Marke\t" + label + "\nVariable\tlog=[log]" + mark + "\nZurueck\n";
}

// A version line keeps "~" as it is (scripts without one read it as a line break).
const std::string kWindow =
    "^Eingaben\n\xC2\xB0"
    "1.3\nVariable\tlog=\nVariable\tn=0\nFenster\tTest|G'Haupt' X'0' Y'0' W'120' H'80'\n";

// Each case shows [log] in its last box, so the letters tell which routines ran and in what order.
// In the first case "heWeiter" says the click on OK ran only the window's own label and not the
// plain element label g, and the click on Weiter, which has no label of its own, reached the
// generic one with its id.
TEST(InputE2E, ClicksFindTheirLabels) {
    struct Case {
        const char* what;
        std::string listing;
        const char* message;
    };
    // In the other cases "duk" leaves out K, so the window's click label takes the click ahead of
    // the generic one; "kK2" shows the queued double click running only after the click routine
    // has returned; "k 2" shows the screen variables clicking OK, with Anzeige.MausKnopf keeping
    // the last button set.
    const Case cases[] = {
        {"the window's own label wins, the generic one catches the rest with the element's id",
         kWindow +
             "Element\tOK|I'OK' X'10' Y'10' W'30' H'10'\n"
             "Element\tWeiter|I'Weiter' X'10' Y'30' W'30' H'10'\n"
             "Mauszeiger\tAS X'15' Y'15' T'1'\nMauszeiger\tAS X'15' Y'35' T'1'\n"
             "Meldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige(Haupt)_Element_OK_Klick", "h") + logs("Anzeige_Element_OK_Klick", "g") +
             logs("Anzeige_Element_Klick", "e[Anzeige.Element]"),
         "heWeiter"},
        {"a click of the background: down, up, click",
         kWindow + "Mauszeiger\tAS X'100' Y'70' T'1'\nMeldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Rundbogen_links", "d") + logs("Anzeige_Maustaste_oben", "u") +
             logs("Anzeige(Haupt)_Klick", "k") + logs("Anzeige_Klick", "K"),
         "duk"},
        {"a double click queued in the click routine runs after it",
         kWindow +
             "Mauszeiger\tAS X'100' Y'70' T'1'\nMeldung\t[log]|IN\nAbbruch\tC\n"
             "Marke\tAnzeige_Klick\nVariable\tlog=[log]k\nWenn\t[n]=0\nVariable\tn=1\n"
             "Mauszeiger\tAS T'4'\nEndeWenn\nVariable\tlog=[log]K\nZurueck\n" +
             logs("Anzeige_DoppelKlick", "2"),
         "kK2"},
        {"the screen targets move and click as well, the right button is remembered",
         kWindow +
             "Element\tOK|I'OK' X'10' Y'10' W'30' H'10'\n"
             "Variable\tBildschirm.MausX=15\nVariable\tBildschirm.MausY=15\n"
             "Variable\tBildschirm.MausKnopf=1\nVariable\tBildschirm.MausKnopf=2\n"
             "Meldung\t[log] [Anzeige.MausKnopf]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Element_OK_Klick", "k"),
         "k 2"},
        {"mouse enters and leaves two elements in order",
         kWindow +
             "Element\tA|L I'A' X'10' Y'10' W'20' H'10'\n"
             "Element\tB|L I'B' X'40' Y'10' W'20' H'10'\n"
             "Mauszeiger\tAS X'15' Y'15'\nMauszeiger\tAS X'45' Y'15'\n"
             "Mauszeiger\tAS X'100' Y'70'\nMeldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Element_A_MausEintritt", "A+") +
             logs("Anzeige_Element_A_MausAustritt", "A-") +
             logs("Anzeige_Element_B_MausEintritt", "B+") +
             logs("Anzeige_Element_B_MausAustritt", "B-"),
         "A+A-B+B-"},
    };
    // The what text names the failing case.
    for (const Case& c : cases) EXPECT_EQ(messageOf(c.listing), c.message) << c.what;
}

// Typed keys go to the field that has the focus, so each listing first clicks into a text field.
// In the first case "t65E" comes from a and then ~: the a reaches only the plain label, with code
// 65, and the key with code 13 reaches only its numbered label.
TEST(InputE2E, KeysAndTextFields) {
    struct Case {
        const char* what;
        std::string listing;
        const char* message;
    };
    // The other results follow the typed keys: "1a2,5b" leaves "12,5" in the digits field and
    // "ab~c" leaves "abc"; xy counts two changes while the assignment counts none; + turns a into
    // A, {TAB} moves to the second field, {c 3} types ccc and {BS} takes one back.
    const Case cases[] = {
        {"the numbered key label before the plain one",
         kWindow +
             "Element\t|T M I'Feld' X'10' Y'10' W'60' H'8'\n"
             "Mauszeiger\tAS X'15' Y'12' T'1'\nVariable\tSendeTasten=a~\n"
             "Meldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Taste_Unten_13", "E") +
             logs("Anzeige_Taste_Unten", "t[Anzeige.Tastencode]"),
         "t65E"},
        {"a digits field refuses letters, a single-line field drops Enter",
         kWindow + "Element\t|T R I'Zahl' X'10' Y'10' W'60' H'8'\n"
                   "Element\t|T I'Name' X'10' Y'30' W'60' H'8'\n"
                   "Mauszeiger\tAS X'15' Y'12' T'1'\nVariable\tSendeTasten=1a2,5b\n"
                   "Mauszeiger\tAS X'15' Y'32' T'1'\nVariable\tSendeTasten=ab~c\n"
                   "Meldung\t[Anzeige.Element(Zahl)];[Anzeige.Element(Name)]|IN\nAbbruch\tC\n",
         "12,5;abc"},
        {"changed fires for typing, not for the script's own assignment",
         kWindow + "Element\t|T I'Name' X'10' Y'30' W'60' H'8'\n"
                   "Mauszeiger\tAS X'15' Y'32' T'1'\nVariable\tSendeTasten=xy\n"
                   "Variable\tAnzeige.Element(Name)=vom Skript\n"
                   "Meldung\t[n] [Anzeige.Element(Name)]|IN\nAbbruch\tC\n"
                   "Marke\tAnzeige_Element_Name_Verändert\nVariable\tn=[n]+1|C\nZurueck\n",
         "2 vom Skript"},
        {"tab moves on, and the keys follow the focus",
         kWindow + "Element\t|T I'Eins' X'10' Y'10' W'60' H'8'\n"
                   "Element\t|T I'Zwei' X'10' Y'30' W'60' H'8'\n"
                   "Mauszeiger\tAS X'15' Y'12' T'1'\nVariable\tSendeTasten=+ab{TAB}{c 3}{BS}\n"
                   "Meldung\t[Anzeige.Element(Eins)];[Anzeige.Element(Zwei)]|IN\nAbbruch\tC\n",
         "Ab;cc"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf(c.listing), c.message) << c.what;
}

// 75 pixels are 75 × 25.4 / 96 = 19,84375 mm and 38 pixels 10,0541666 mm, shown to six places; the
// log "se" without d shows that the button-down routine does not run while the band is drawn.
TEST(InputE2E, RubberBandReportsItsSizeInMillimetres) {
    // 10 mm are 38 pixels, 30 mm 113 and 20 mm 76: the band is 75 x 38 pixels.
    EXPECT_EQ(messageOf(kWindow +
                        "Mauszeiger\tAWS X'10' Y'10' T'17'\n"
                        "Mauszeiger\tAWS X'30' Y'20'\nMauszeiger\tAWS T'33'\n"
                        "Meldung\t[log] [Anzeige.Auswahl_Breite] "
                        "[Anzeige.Auswahl_Höhe]|IN\nAbbruch\tC\n" +
                        logs("Anzeige_Auswahl_Start", "s") + logs("Anzeige_Auswahl_Ende", "e") +
                        logs("Anzeige_Rundbogen_links", "d")),
              "se 19,84375 10,054167");
}

// VERSCHIEBEN from a button-down routine: the element or window follows the pointer until the
// left button comes up, and stays where it was then.
TEST(InputE2E, VerschiebenDragsWithTheMouse) {
    // 15 -> 45 mm are 57 -> 170 pixels (29,89792 mm), 12 -> 32 mm 45 -> 121 pixels
    // (20,10833 mm).
    EXPECT_EQ(messageOf(kWindow +
                        "Element\tZieh|L I'L' X'10' Y'10' W'20' H'8'\n"
                        "Mauszeiger\tAWS X'15' Y'12' T'17'\nMauszeiger\tAWS X'45' Y'32'\n"
                        "Mauszeiger\tAWS T'33'\nMauszeiger\tAWS X'60' Y'60'\n"
                        "Meldung\t[Anzeige.Element(L).X];[Anzeige.Element(L).Y]|IN\nAbbruch\tC\n"
                        "Marke\tAnzeige_Element_L_Rundbogen_links\n"
                        "Variable\tAnzeige.Element(L).VERSCHIEBEN=1\nZurueck\n"),
              "39,89792;30,10833");
    // Without W (the rubber band) a press on the background is the window's button-down event.
    // 60 -> 70 mm are 227 -> 265 pixels (10,05 mm), 60 -> 65 mm 227 -> 246 pixels (5,03 mm).
    EXPECT_EQ(
        messageOf(kWindow + "Mauszeiger\tAS X'60' Y'60' T'17'\nMauszeiger\tAS X'70' Y'65'\n"
                            "Mauszeiger\tAS T'33'\nMauszeiger\tAS X'90' Y'70'\n"
                            "Meldung\t[Anzeige.X];[Anzeige.Y]|IN\nAbbruch\tC\n"
                            "Marke\tAnzeige_Rundbogen_links\nVariable\tAnzeige.VERSCHIEBEN=1\n"
                            "Zurueck\n"),
        "10,05;5,03");
}

// The script sits in Warten E when the routine started by Aufruf clicks Ende; the element's click
// routine shows its box, sets exit code 7 and ends the program, so one dialog and code 7 show the
// wait ended from inside a routine.
TEST(InputE2E, WaitingScriptEndsFromAClickRoutine) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), kWindow +
                                       "Element\tEnde|I'Ende' X'10' Y'10' W'30' H'10'\n"
                                       "Aufruf\tKlicken||I V'0,01'\nWarten\tE\n"
                                       "Marke\tKlicken\nMauszeiger\tAS X'15' Y'15' T'1'\nZurueck\n"
                                       "Marke\tAnzeige_Element_Ende_Klick\nMeldung\tEnde|IN\n"
                                       "Variable\tSystem.ExitCode=7\nAbbruch\tC\n");
    RunResult r = runOrbek(dir, "s");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "Ende");
    EXPECT_EQ(r.exitCode, 7);
}

// Headless there is no X server to take keys from; setting and clearing the hotkey must neither
// stop the script nor leave a box of its own as the last one, so the last box is still "weiter".
TEST(InputE2E, HotkeyWithoutAnX11ServerIsRefusedQuietly) {
    EXPECT_EQ(messageOf(kWindow + "Variable\tAnzeige.Hotkey=117;2\nVariable\tAnzeige.Hotkey=0\n"
                                  "Meldung\tweiter|IN\nAbbruch\tC\n"),
              "weiter");
}

TEST(InputE2E, BadInputIsIgnored) {
    // An unclosed brace or parenthesis, a huge repeat count, coordinates beyond any screen, a huge
    // pixel position and button 4 must all be dropped without typing into the field: only the
    // final "ok" may land there.
    EXPECT_EQ(messageOf(kWindow + "Element\t|T I'Feld' X'10' Y'10' W'60' H'8'\n"
                                  "Mauszeiger\tAS X'15' Y'12' T'1'\n"
                                  "Variable\tSendeTasten={ENTER\nVariable\tSendeTasten=(ab\n"
                                  "Variable\tSendeTasten={a 999999999}\n"
                                  "Mauszeiger\tAS X'1e300' Y'-1e300' T'1'\n"
                                  "Variable\tBildschirm.MausXP=99999999999\n"
                                  "Variable\tBildschirm.MausKnopf=4\nVariable\tSendeTasten=ok\n"
                                  "Meldung\t[Anzeige.Element(Feld)]|IN\nAbbruch\tC\n"),
              "ok");
}

}  // namespace
}  // namespace orbek::test
