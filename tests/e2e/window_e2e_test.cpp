// End to end, headless on the offscreen platform: display windows and elements made by
// scripts, read back through brackets.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Plain substring test, used where a dialog's whole record is searched rather than only its text
// value.
bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Cuts the value of the first "text" key out of a dialog record. The value starts 8 characters
// after the key's position, which is the length of "text":" with its quotes, and runs to the next
// double quote. For {"text":"2;3"} the key is at 1, the value starts at 9 and the result is 2;3.
// Nothing is unescaped, so an expected text must not contain a double quote.
std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// One script whose last message box shows the values under test.
struct ValueCase {
    // Test name, printed by PrintTo and added to every failure message.
    const char* name;
    // Appended after the fixed header ^Fenstertest and °1.3, so a row must not repeat the header.
    const char* lines;     // listing lines after the header
    // Compared with textOf of the last dialog only. The rows show values with the decimal comma
    // and -1 for true.
    const char* expected;  // text of the last message box
};

// Scripts give lengths in millimetres, but windows sit on whole pixels at 96 per 25.4 mm, so
// values read back carry that rounding. For example, W'100' is 377.95 px, rounded to 378, which
// reads back as 378 × 25.4 / 96 = 100,0125. Each row runs as its own script in a fresh folder, so
// rows cannot affect each other.
const ValueCase kValueCases[] = {
    // 10 mm are 37.8 pixels; the window sits on whole pixels (38 px = 10,05 mm).
    {"geometry read back to two decimals",
     "Fenster\tHallo|G'Haupt' X'10' Y'20' W'100' H'50'\n"
     "Meldung\t[Anzeige.X];[Anzeige.Y];[Anzeige.ID];[Anzeige.TITEL]|IN\n",
     "10,05;20,11;Haupt;Hallo"},
    {"inner size with E (headless windows have no frame)",
     "Fenster\t|G'A' W'100' H'50' E\nMeldung\t[Anzeige.INNENBREITE];[Anzeige.Breite]|IN\n",
     "100,0125;100,0125"},
    {"negative X counts from the right screen edge, 8 takes it as given",
     "Fenster\t|G'A' X'-50' W'40' H'30'\nVariable\ta=[Anzeige.X]\n"
     "Fenster\t|G'A' 8 X'-50' W'40' H'30'\nMeldung\t[a];[Anzeige.X]|IN\n",
     // 1024 - 189 px = 835 px = 220,93 mm; -50 mm = -189 px (-50,01 mm)
     "220,93;-50,01"},
    {"centring with Z uses the size known at that point",
     "Fenster\t|G'A' W'100' H'50' Z\nMeldung\t[Anzeige.X];[Anzeige.Y]|IN\n",
     // (1024 - 378) / 2 = 323 px; (768 - 189) / 2 = 289,5 px, on the pixel 290
     "85,46;76,73"},
    {"an unnamed window reads an empty id",
     "Fenster\tOhne Namen|W'50' H'30'\nMeldung\t<[Anzeige.ID]>;[Anzeige.Existiert]|IN\n", "<>;-1"},
    {"a missing window exists as 0 without an error",
     "Fenster\t|G'A'\nMeldung\t[Anzeige(Nichtda).Existiert]|IN\n", "0"},
    {"assigning through a named window makes it current; reading does not",
     "Fenster\t|G'A'\nFenster\t|G'B'\nVariable\tx=[Anzeige(A).TITEL]\n"
     "Variable\ty=[Anzeige.ID]\nVariable\tAnzeige(A).TITEL=Neu\n"
     "Meldung\t[y];[Anzeige.ID];[Anzeige.TITEL]|IN\n",
     "B;A;Neu"},
    {"elements without id are numbered from 2",
     "Fenster\t|G'A' W'100' H'60'\nElement\teins|X'5' Y'5' W'20' H'8'\n"
     "Element\tzwei|X'30' Y'5' W'20' H'8'\n"
     "Meldung\t[Anzeige.ElementeAnPosition 10;10];[Anzeige.ElementeAnPosition 35;10]|IN\n",
     "2;3"},
    {"element values after assignments",
     "Fenster\t|G'A' W'100' H'60'\nElement\talt|T I'F' X'5' Y'5' W'40' H'6'\n"
     "Element\tKasten|K I'K' X'5' Y'15' W'40' H'6'\nElement\t7|1 I'S' X'60' Y'5' W'5' H'40'\n"
     "Element\tAlt|L I'L' X'5' Y'30'\nElement\tWahl|P I'P' X'5' Y'40' W'40' H'6'\n"
     "Variable\tAnzeige.Element(F)=neu\nVariable\tAnzeige.Element(K)=1\n"
     "Variable\tAnzeige.Element(S)=42\nVariable\tAnzeige.Element L=Beschriftung\n"
     "Variable\tAnzeige.Element(P)=1\n"
     "Meldung\t[Anzeige.Element(F)];[Anzeige.Element(K)];[Anzeige.Element(S)];"
     "[Anzeige.Element(L)];[Anzeige.Element(P)];[Anzeige.Element.Text f]|IN\n",
     "neu;-1;42;Beschriftung;-1;neu"},
    {"element properties by key",
     "Fenster\t|G'A' W'100' H'60'\nElement\tHallo|T I'F' X'5' Y'5' W'40' H'6'\n"
     "Variable\tAnzeige.Element(F).X=12,5\n"
     "Meldung\t[Anzeige.Element(F).X];[Anzeige.Element(F).Breite];[Anzeige.Element(F).Länge];"
     "[Anzeige.Element(F).Typ];[Anzeige.Element(F).Sichtbar]|IN\n",
     "12,5;40;5;TextBox;-1"},
    {"negative element X counts from the right inner edge",
     "Fenster\t|G'A' W'100' H'60'\nElement\tx|I'B' X'-10' Y'5' W'5' H'5'\n"
     "Meldung\t[Anzeige.Element(B).X]|IN\n",
     "90,0125"},
    {"scroll bar range; a minimum below -32768 leaves it as it was",
     "Fenster\t|G'A' W'100' H'60'\nElement\t0|2 I'S' 3'-5' 4'5' X'5' Y'5' W'40' H'5'\n"
     "Element\t0|2 I'T' 3'-40000' X'5' Y'15' W'40' H'5'\n"
     "Meldung\t[Anzeige.Element(S).Min];[Anzeige.Element(S).Max];[Anzeige.Element(T).Min];"
     "[Anzeige.Element(T).Max]|IN\n",
     "-5;5;0;100"},
    {"elements that touch at an edge collide",
     "Fenster\t|G'A' W'100' H'60'\nElement\ta|L I'A' X'5' Y'5' W'10' H'10'\n"
     "Element\tb|L I'B' X'15' Y'5' W'10' H'10'\nElement\tc|L I'C' X'40' Y'5' W'10' H'10'\n"
     "Meldung\t[Anzeige.Element(A).Kollision];<[Anzeige.Element(C).Kollision]>|IN\n",
     "B;<>"},
    {"deleting an element; deleting a missing one does nothing",
     "Fenster\t|G'A' W'100' H'60'\nElement\ta|L I'A' X'5' Y'5'\nElement\t|L I'A' 6\n"
     "Element\t|L I'Nie' 6\nMeldung\t<[Anzeige.Element(A)]>|IN\n",
     "<>"},
    {"background colour read from the drawing layer",
     "Fenster\t|G'A' W'50' H'30' B'12'\nMeldung\t[Anzeige.Farbe "
     "5;5];[Anzeige.HINTERGRUNDFARBE]|IN\n",
     "255;255"},
    {"property list with + and EIGENSCHAFTEN",
     "Fenster\t|G'A' W'50' H'30' +'TITEL=Liste;SCHRIFTFETT=-1'\n"
     "Variable\tAnzeige.EIGENSCHAFTEN=SCHRIFTGRÖßE=12;SCHRIFTART=Arial\n"
     "Meldung\t[Anzeige.TITEL];[Anzeige.SCHRIFTFETT];[Anzeige.SCHRIFTGRÖßE]|IN\n",
     "Liste;-1;12"},
    {"unknown property names are ignored and read through the variables",
     "Fenster\t|G'A'\nElement\tx|I'B'\nVariable\tAnzeige.GIBTESNICHT=1\n"
     "Variable\tAnzeige.Element(B).GIBTESNICHT=1\nElement\tx|I'B' +'FOO=1;BAR'\n"
     "Meldung\tok <[Anzeige.Element(B).GIBTESNICHT]>|IN\n",
     "ok <>"},
    {"absurd sizes give a window and no crash",
     "Fenster\t|G'A' W'1000000000' H'-1000000000' X'1E300'\n"
     "Element\tx|T I'F' W'1E9' H'-1E9' X'-1E12'\n"
     "Meldung\tlebt [Anzeige.Existiert]|IN\n",
     "lebt -1"},
    {"an id with character 255 is cut there",
     "Fenster\t|G'A'\nElement\tx|T I'abÿZ'\nMeldung\t[Anzeige.Element(ab)]|IN\n", "x"},
    {"every Fenster states the whole frame: a sizing frame goes again",
     "Fenster\t|G'A' A N S\nVariable\ta=[Anzeige.RANDART]\nFenster\t|G'A'\n"
     "Meldung\t[a];[Anzeige.RANDART]|IN\n",
     "2;1"},
    {"window states: maximised, minimised, and restored by a plain Fenster",
     "Fenster\t|G'A' M\nVariable\ta=[Anzeige.STATUS]\nFenster\t|G'A' J\n"
     "Variable\tb=[Anzeige.STATUS]\nFenster\t|G'A'\nMeldung\t[a];[b];[Anzeige.STATUS]|IN\n",
     "2;1;0"},
    {"an invisible window and a visible one",
     "Fenster\t|G'A' 1\nFenster\t|G'B'\n"
     "Meldung\t[Anzeige(A).Sichtbar];[Anzeige(B).Sichtbar]|IN\n",
     "0;-1"},
    {"element flags: invisible, disabled, centred",
     "Fenster\t|G'A' W'100' H'60'\nElement\tx|I'B' U A Z W'20' H'10'\n"
     "Meldung\t[Anzeige.Element(B).Sichtbar];[Anzeige.Element(B).Aktiv];"
     "[Anzeige.Element(B).X];[Anzeige.Element(B).Y]|IN\n",
     "0;0;40,00625;25,03021"},
    {"a new text field without X and W takes them from the one before",
     "Fenster\t|G'A' W'100' H'60'\nElement\ta|T I'A' X'12' Y'5' W'33' H'6'\n"
     "Element\tb|T I'B' Y'15'\n"
     "Meldung\t[Anzeige.Element(B).X];[Anzeige.Element(B).Breite];[Anzeige.Element(B).Y]|IN\n",
     "12;33;15"},
    {"text field limits: maximum length and read-only",
     "Fenster\t|G'A'\nElement\tabcdefgh|T I'F' E'4' C\n"
     "Meldung\t[Anzeige.Element(F)];[Anzeige.Element(F).LOCKED]|IN\n",
     "abcd;-1"},
    {"an element's property list is applied after its place",
     "Fenster\t|G'A' W'100' H'60'\nElement\tx|L I'L' X'5' Y'5' W'20' H'5' "
     "+'Y=30;TEXT=neu;SCHRIFTFETT=-1'\n"
     "Meldung\t[Anzeige.Element(L).Y];[Anzeige.Element(L)];[Anzeige.Element(L).SchriftFett]|IN\n",
     "30;neu;-1"},
    {"transparency and rounding leave the window readable",
     "Fenster\t|G'A' W'50' H'30' 5'100' 3'5' T\nFenster\t|G'A' 5'0' 0'S2'\n"
     "Meldung\t[Anzeige.Existiert];[Anzeige.Breite]|IN\n",
     "-1;50,00625"},
    {"AktivesFenster moves and renames the runtime's own active window",
     "Fenster\t|G'A' W'50' H'30'\nAktivesFenster\tX'10' Y'20' W'60'\nAktivesFenster\tN'Neuer "
     "Titel'\n"
     "Meldung\t[Anzeige.X];[Anzeige.Y];[Anzeige.Breite];[Anzeige.TITEL]|IN\n",
     "10,05;20,11;60,06042;Neuer Titel"},
    {"window targets: state, size limits, title, position",
     "Fenster\t|G'A' W'50' H'30'\nVariable\tAnzeige.STATUS=2\nVariable\ta=[Anzeige.STATUS]\n"
     "Variable\tAnzeige.STATUS=0\nVariable\tAnzeige.MINDESTBREITE=20\nVariable\tAnzeige.X=30\n"
     "Variable\tAnzeige.TITEL=Gesetzt\n"
     "Meldung\t[a];[Anzeige.STATUS];[Anzeige.MINDESTBREITE];[Anzeige.X];[Anzeige.TITEL]|IN\n",
     "2;0;20;29,9;Gesetzt"},
    {"a vertical gradient from the background to the foreground colour",
     "Fenster\t|G'A' W'40' H'30' B'$255' R'$16711680' V\n"
     "Meldung\t[Anzeige.Farbe 5;0];[Anzeige.Farbe 5;29,7];[Anzeige.SCHRIFTFARBE]|IN\n",
     // 113 rows: row 0 is last painted by step 2 (255 - 2 x 255 / 128 = 251 red, 4 blue)
     "262395;16711680;16711680"},
    {"G focuses an existing element; with a new id the command goes on and makes a button",
     "Fenster\t|G'A' W'60' H'40'\nElement\ta|T I'Eins' X'5' Y'5' W'30' H'6'\n"
     "Element\tb|T I'Zwei' X'5' Y'15' W'30' H'6'\nElement\t|I'Zwei' G\nElement\t|I'Nie' G\n"
     "Meldung\t[Anzeige.AKTIVESELEMENT];<[Anzeige.Element(Nie)]>|IN\n",
     "Zwei;<0>"},
    {"AKTIVESFENSTER names the runtime's active window, also after an assignment",
     "Fenster\t|G'A' W'50' H'30'\nFenster\t|G'B' W'50' H'30'\nVariable\tx=[AKTIVESFENSTER]\n"
     "Variable\tAKTIVESFENSTER=A\nMeldung\t[x];[AKTIVESFENSTER]|IN\n",
     "B;A"},
    {"ANIMIEREN shows and hides a window and leaves its size as it was",
     "Fenster\t|G'A' W'50' H'30' 1\nVariable\ta=[Anzeige.Sichtbar]\n"
     "Variable\tAnzeige.ANIMIEREN 100=524288\nVariable\tb=[Anzeige.Sichtbar];[Anzeige.Breite]\n"
     "Variable\tAnzeige.ANIMIEREN 50=65552\nVariable\tc=[Anzeige.Sichtbar]\n"
     "Variable\tAnzeige.ANIMIEREN=5\n"
     "Meldung\t[a];[b];[c];[Anzeige.Sichtbar];[Anzeige.Breite]|IN\n",
     "0;-1;50,00625;0;-1;50,00625"},
    {"text width in the window font",
     "Fenster\t|G'A'\nWenn\t[Anzeige.TEXTBREITE WWWW]>[Anzeige.TEXTBREITE ii]\n"
     "Meldung\tbreiter|IN\nEndeWenn\n",
     "breiter"},
};

// No fixture state: each instance only reads its row through GetParam.
class WindowValues : public ::testing::TestWithParam<ValueCase> {};

// Runs the row's script without an input argument and checks only the last box, so earlier boxes
// in a row, such as error reports, do not change the result. A zero exit code is expected as well.
TEST_P(WindowValues, ReadBack) {
    const ValueCase& c = GetParam();
    TempDir dir;
    writeScript(dir.file("s.ob3"), std::string("^Fenstertest\n°1.3\n") + c.lines);
    RunResult r = runOrbek(dir, "s");
    // Fatal when no box appeared, so back() is never reached on an empty list.
    ASSERT_FALSE(r.dialogs.empty()) << c.name << "\n" << r.log;
    EXPECT_EQ(textOf(r.dialogs.back()), c.expected) << c.name << "\n" << r.log;
    EXPECT_EQ(r.exitCode, 0) << c.name;
}

// Found by argument-dependent lookup from gtest's printer, so a failing instance is named by its
// row text instead of a byte dump.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

// Makes one test per array entry, in array order, so adding a row needs no other change.
INSTANTIATE_TEST_SUITE_P(Cases, WindowValues, ::testing::ValuesIn(kValueCases));

// Reading Existiert of a missing window gives 0, but reading any other property of it is an error.
// A box names the window, then the Meldung still shows, with the bracket replaced by ?.
TEST(WindowE2E, MissingWindowReportsItsName) {
    TempDir dir;
    // The header lacks the °1.3 line the tables use; the expected results show window reading
    // works without it.
    writeScript(dir.file("s.ob3"), "^F\nFenster\t|G'A'\nMeldung\t[Anzeige(Nichtda).Breite]|IN\n");
    RunResult r = runOrbek(dir, "s", "5\n");
    // Exactly two boxes: the error first, then the message.
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "Zielfenster 'Nichtda' nicht gefunden!")) << r.log;
    EXPECT_EQ(textOf(r.dialogs[1]), "?");
}

// Option 7 names a target window that does not exist. After the error box the element cannot be
// read, so the bracket yields an empty value instead of the text x.
TEST(WindowE2E, MissingTargetWindowOfAnElementIsAnError) {
    TempDir dir;
    writeScript(
        dir.file("s.ob3"),
        "^F\nFenster\t|G'A'\nElement\tx|I'B' 7'Woanders'\nMeldung\t<[Anzeige.Element(B)]>|IN\n");
    RunResult r = runOrbek(dir, "s", "5\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "Zielfenster 'Woanders' nicht gefunden!")) << r.log;
    EXPECT_EQ(textOf(r.dialogs[1]), "<>");
}

// Closing: the user's close ends the program through its end routine, the script's own does not.
struct CloseCase {
    // Test name for PrintTo and failure messages.
    const char* name;
    // Script lines placed after the fixed header ^Schliessen and °1.3.
    const char* lines;
    const char* expectedLog;  // every message text, joined by "|"
    // Expected exit status of the runtime. Among the rows, only the end routine's SYSTEM.EXITCODE
    // sets a non-zero one.
    int exitCode;
};

// AktivesFenster C closes the current window the way the user's close does. Programm_Abbruch is
// the end routine, and Anzeige(A)_Schließen or Anzeige_Schließen is a close routine. A Meldung nie
// placed right after a close must never appear. In the first row the program ends there, with end
// reason 1 and exit code 3. In the attached-window row only B's close routine speaks, with reason
// 6.
const CloseCase kCloseCases[] = {
    {"the user closing the last window ends the program with the end routine",
     "Fenster\t|G'A'\nAktivesFenster\tC\nMeldung\tnie|IN\nMarke\tProgramm_Abbruch\n"
     "Meldung\tEnde [SKRIPT.ENDEGRUND]|IN\nVariable\tSYSTEM.EXITCODE=3\n",
     "Ende 1", 3},
    {"Fenster U does not end the program",
     "Fenster\t|G'A'\nFenster\t|G'A' U\nMeldung\tweiter [Anzeige(A).Existiert]|IN\n", "weiter 0",
     0},
    {"the close event keeps the window open and the variable reads 0 afterwards",
     "Fenster\t|G'A'\nAktivesFenster\tC\nMeldung\toffen [Anzeige(A).Sichtbar] "
     "[FensterNichtSchließen]|IN\n"
     "Sprung\tEnde\nMarke\tAnzeige(A)_Schließen\nVariable\tFensterNichtSchließen=1\nZurueck\n"
     "Marke\tEnde\n",
     "offen -1 0", 0},
    {"a window closed inside its own close routine",
     "Fenster\t|G'A'\nFenster\t|G'B'\nAktivesFenster\tC\nMeldung\tweiter "
     "[Anzeige(B).Existiert]|IN\n"
     "Sprung\tEnde\nMarke\tAnzeige_Schließen\nFenster\t|G'B' U\nZurueck\nMarke\tEnde\n",
     "weiter 0", 0},
    {"a window attached to a closing window closes with the end reason 6",
     "Fenster\t|G'A' W'80' H'60'\nFenster\t|G'B' W'30' H'20' 4'A'\nFenster\t|G'A' U\n"
     "Meldung\tnie|IN\nMarke\tAnzeige(B)_Schließen\nMeldung\tGrund [SKRIPT.ENDEGRUND]|IN\n"
     "Zurueck\n",
     "Grund 6", 0},
    {"closing one of two visible windows does not end the program",
     "Fenster\t|G'A'\nFenster\t|G'B'\nAktivesFenster\tC\nMeldung\t[Anzeige(A).Existiert] "
     "[Anzeige(B).Existiert]|IN\n",
     "-1 0", 0},
};

class WindowClosing : public ::testing::TestWithParam<CloseCase> {};

// Joins every dialog's text in order with |, so the test checks both which boxes appeared and
// their order. Boxes weiter and 0 would give weiter|0, and no box at all gives an empty string.
TEST_P(WindowClosing, EndsOrGoesOn) {
    const CloseCase& c = GetParam();
    TempDir dir;
    writeScript(dir.file("s.ob3"), std::string("^Schliessen\n°1.3\n") + c.lines);
    RunResult r = runOrbek(dir, "s");
    std::string texts;
    for (const std::string& d : r.dialogs) texts += (texts.empty() ? "" : "|") + textOf(d);
    EXPECT_EQ(texts, c.expectedLog) << c.name << "\n" << r.log;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
}

// Names each close case by its row text in gtest output.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// Makes one test per close case, in array order.
INSTANTIATE_TEST_SUITE_P(Cases, WindowClosing, ::testing::ValuesIn(kCloseCases));

// A 2 x 1 pixel 24-bit bitmap.
void writeWideBitmap(const std::string& path) {
    const unsigned char bmp[] = {
        'B', 'M', 62,  0,    0,    0, 0, 0,    0,    0, 54, 0, 0, 0,  // file header
        40,  0,   0,   0,    2,    0, 0, 0,    1,    0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 8,
        0,   0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  // info header
        0,   0,   255, 255,  0,    0, 0, 0};  // two pixels and padding
    // Binary mode keeps every byte as listed. The stream is a temporary, so it is flushed and
    // closed when the statement ends, before any script opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// Only H is given, so the width follows the picture's 2 by 1 proportions: 20 mm high gives 40 mm
// wide. BildbreitePixel reports the file's own width of 2 pixels.
TEST(WindowE2E, ImageGivenOnlyAHeightKeepsThePictureProportions) {
    TempDir dir;
    writeWideBitmap(dir.file("breit.bmp"));
    // No °1.3 line here either; breit.bmp is named without a folder and lies next to the script.
    writeScript(
        dir.file("s.ob3"),
        "^Bild\nFenster\t|G'A' W'100' H'60'\nElement\tbreit.bmp|B I'Bild' H'20'\n"
        "Meldung\t[Anzeige.Element(Bild).Breite];[Anzeige.Element(Bild).BildbreitePixel]|IN\n");
    RunResult r = runOrbek(dir, "s");
    ASSERT_FALSE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(textOf(r.dialogs.back()), "40;2") << r.log;
}

// The first Fenster places the picture once over background B'15'. The second restates window A
// with K, so a must be read in between.
TEST(WindowE2E, BackgroundPictureTiledWithK) {
    TempDir dir;
    writeWideBitmap(dir.file("breit.bmp"));
    writeScript(dir.file("s.ob3"),
                "^Bild\nFenster\t|G'A' W'40' H'30' B'15' P'breit.bmp'\n"
                "Variable\ta=[Anzeige.Farbe 0;0][Anzeige.Farbe 0,53;1,33]\n"
                "Fenster\t|G'A' W'40' H'30' P'breit.bmp' K\n"
                "Meldung\t[a];[Anzeige.Farbe 0,53;1,33];[Anzeige.Farbe 0,8;1,33]|IN\n");
    RunResult r = runOrbek(dir, "s");
    // 0,53 mm, 0,8 mm and 1,33 mm are about 2.00, 3.02 and 5.03 px, so the points are columns 2
    // and 3 of row 5. Without K, column 2 lies outside the 2 by 1 picture and shows the
    // background. With K, the tiles repeat every 2 columns and 1 row, so column 2, row 5 repeats
    // pixel 0 and column 3 repeats pixel 1.
    ASSERT_FALSE(r.dialogs.empty()) << r.log;
    // Without K the picture sits at the top left only; with K it repeats (red, blue, red …).
    EXPECT_EQ(textOf(r.dialogs.back()), "25516777215;255;16711680") << r.log;
}

}  // namespace
}  // namespace orbek::test
