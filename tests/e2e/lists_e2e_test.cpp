// End to end, headless: list boxes and combo boxes filled, sorted, searched and read back, marks
// set by the script and by clicks, list events, menus with their item events, and popup menus
// answered like dialogs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/e2e_support.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// Runs a listing and gives the text of its last message box.
std::string messageOf(const std::string& listing, const std::string& answers = {}) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), listing);
    RunResult r = runOrbek(dir, "s", answers);
    if (r.dialogs.empty()) return "<no dialog> " + r.log;
    return textOf(r.dialogs.back());
}

std::string logs(const std::string& label, const std::string& mark) {
    return "Marke\t" + label + "\nVariable\tlog=[log]" + mark + "\nZurueck\n";
}

// A window at the screen's top left, so screen and window millimetres are the same. The version
// line keeps "~" as it is.
const std::string kWindow =
    "^Listen\n\xC2\xB0"
    "1.3\nVariable\tlog=\nFenster\tTest|G'Haupt' X'0' Y'0' W'120' H'90'\n";

// The texts of entries 1 to n of list L, separated by ";".
std::string entries(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (i > 1 ? ";" : "") + std::string("[Anzeige.Element(L).Text") + std::to_string(i) + "]";
    return s;
}

struct Case {
    const char* what;
    std::string lines;
    const char* message;
};

TEST(ListsE2E, FillingSortingAndReading) {
    const Case cases[] = {
        {"S sorts ignoring letter case", "Liste\tb¶A¶c|I'L' S\nMeldung\t" + entries(3) + "|IN\n",
         "A;b;c"},
        {"S3 sorts descending", "Liste\tb¶A¶c|I'L' S 3\nMeldung\t" + entries(3) + "|IN\n", "c;b;A"},
        {"T sorts by number", "Liste\t10¶9¶100|I'L' T\nMeldung\t" + entries(3) + "|IN\n",
         "9;10;100"},
        {"T reads each entry's leading number and never calculates with it",
         "Liste\t2/0 MB¶10 MB¶3-5 MB|I'L' T\nMeldung\t" + entries(3) + "|IN\n",
         "2/0 MB;3-5 MB;10 MB"},
        {"S keeps sorting a sorted list, umlauts with their letter",
         "Liste\tOtto¶Anna|I'L' S\nListe\tÄrger¶Zoe¶berta|I'L' S\nMeldung\t" + entries(5) + "|IN\n",
         "Anna;Ärger;berta;Otto;Zoe"},
        {"U skips an entry that differs only in case",
         "Liste\tApfel|I'L'\nListe\tAPFEL¶Birne¶birne|I'L' U\n"
         "Meldung\t[Anzeige.Element(L).Anzahl];[Anzeige.Element(L).?]|IN\n",
         "2;2"},
        {"B 1 puts several entries in reverse order at the top",
         "Liste\ta|I'L'\nListe\tx¶y|I'L' B'1'\nMeldung\t" + entries(3) + "|IN\n", "y;x;a"},
        {"E removes one entry; E past the end changes nothing",
         "Liste\ta¶b¶c¶d|I'L'\nListe\t|I'L' L\nListe\ta¶b¶c¶d|I'L'\nListe\tx|I'L' E'9' L\n"
         "Liste\ta¶b¶c¶d|I'L' L\nListe\t|I'L' E'2'\nMeldung\t" +
             entries(4) + "|IN\n",
         // the empty text adds one empty entry before E removes entry 2
         "a;c;d;"},
        {"L empties first",
         "Liste\ta¶b|I'L'\nListe\tc|I'L' L\nMeldung\t[Anzeige.Element(L).Liste]|IN\n", "c"},
        {"H 1 gives a list 2 mm high, W sets the width",
         "Liste\ta|I'L' W'30' "
         "H'1'\nMeldung\t[Anzeige.Element(L).Höhe];[Anzeige.Element(L).Breite]|IN\n",
         "2;30"},
        {"search with wildcards ignores case; none found is empty",
         "Liste\tBirne¶Apfel¶mango¶Melone|I'L'\n"
         "Meldung\t[Anzeige.Element(L).Suche(m*)];[Anzeige.Element(L).Suche(?PFEL)];"
         "<[Anzeige.Element(L).Suche(x*)]>|IN\n",
         "3;2;<>"},
        {"multiple choice marks read back with MARKIERT and the plain positions",
         "Liste\ta¶b¶c|I'L' M A'1;3'\n"
         "Meldung\t[Anzeige.Element(L).Markiert(1)];[Anzeige.Element(L).Markiert(2)];"
         "[Anzeige.Element(L).3];[Anzeige.Element(L)]|IN\n",
         "-1;0;-1;3"},
        {"K marks every entry of a multiple-choice list, N clears the marks",
         "Liste\ta¶b¶c|I'L' M K\nVariable\tx=[Anzeige.Element(L).Markiert(2)]\n"
         "Liste\t|I'L' M N L\nListe\ta¶b|I'L' M\n"
         "Meldung\t[x];[Anzeige.Element(L).Markiert(1)];[Anzeige.Element(L)]|IN\n",
         "-1;0;0"},
        {"targets: entry text, item data, marks, the whole list, the current entry",
         "Liste\ta¶b¶c|I'L' M\nVariable\tAnzeige.Element(L).Text2=B\n"
         "Variable\tAnzeige.Element(L).Extra3=42\nVariable\tAnzeige.Element(L).Markiert2=1\n"
         "Variable\ty=[Anzeige.Element(L).Extra(3)];[Anzeige.Element(L).Markiert(2)];" +
             entries(3) +
             "\nVariable\tAnzeige.Element(L).Liste=x¶y\nVariable\tAnzeige.Element(L).Text=y\n"
             "Variable\tAnzeige.Element(L)=eins¶zwei\n"
             "Meldung\t[y]/[Anzeige.Element(L).Liste]/[Anzeige.Element(L).Text]|IN\n",
         // TEXT selects y by its prefix; the plain target replaces it and inserts the rest
         "42;-1;a;B;c/x\\r\\neins\\r\\nzwei/eins"},
        {"a combo box takes the entry of a text and reads its position",
         "Liste\trot¶grün¶blau|I'C' C\nVariable\tAnzeige.Element(C).Text=BLAU\n"
         "Meldung\t[Anzeige.Element(C)];[Anzeige.Element(C).Text];[Anzeige.Element(C).Typ]|IN\n",
         "3;blau;ComboBox"},
        {"the list without an item name reads through the bracket parameter",
         "Liste\ta¶b|I'Liste1'\nMeldung\t[Anzeige.Element.Anzahl Liste1];[Anzeige.Element.? "
         "Liste1]|IN\n",
         "2;2"},
        {"1 deletes a list, a missing one quietly",
         "Liste\ta|I'L'\nListe\t|I'L' 1\nListe\t|I'Nie' 1\n"
         "Meldung\t<[Anzeige.Element(L).Anzahl]>|IN\n",
         "<>"},
        {"lists without an id are numbered in their kind",
         "Liste\ta\nListe\tb¶c\nMeldung\t[Anzeige.Element(1).Anzahl];[Anzeige.Element(2).Anzahl]|"
         "IN\n",
         "1;2"},
        {"an absurd position or size gives a list and no crash",
         "Liste\ta|I'L' X'1E300' W'-1E12' H'1E9' A'1E99;-5;x' E'1E20' B'1E30'\n"
         "Liste\tb|I'L' B'1E30' T\nMeldung\t[Anzeige.Element(L).Anzahl]|IN\n",
         "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf(kWindow + c.lines), c.message) << c.what;
}

TEST(ListsE2E, MissingTargetWindowIsReported) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), kWindow + "Liste\ta|I'L' 7'Nirgends'\nMeldung\tweiter|IN\n");
    RunResult r = runOrbek(dir, "s", "5\n");  // Ignore, and the script goes on
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Zielfenster 'Nirgends' nicht gefunden!"), std::string::npos)
        << r.dialogs[0];
    EXPECT_NE(r.dialogs[0].find("\"title\":\"Fehler Liste"), std::string::npos) << r.dialogs[0];
}

TEST(ListsE2E, FolderListingSortedAndSearched) {
    TempDir dir;
    ::mkdir(dir.file("daten").c_str(), 0755);
    ::mkdir(dir.file("daten/Unterordner").c_str(), 0755);
    for (const char* f : {"zebra.txt", "Mango.txt", "apfel.txt", "melone.dat"})
        writeFile(dir.file(std::string("daten/") + f), "x");
    const std::string folder = dir.file("daten");
    writeScript(dir.file("s.ob3"),
                kWindow + "Liste\t" + folder +
                    "/*.txt|I'L' R S\n"
                    "Liste\t" +
                    folder +
                    "/*|I'O' V\n"
                    "Meldung\t[Anzeige.Element(L).Liste]/[Anzeige.Element(L).Suche(m*)]/"
                    "[Anzeige.Element(O).Liste]|IN\n");
    RunResult r = runOrbek(dir, "s");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]),
              "apfel.txt\\r\\nMango.txt\\r\\nzebra.txt/2/..\\r\\nUnterordner");
}

// Rows of the list font are 4 mm apart: entry n of a list at Y 10 lies at Y 8 + 4 n.
TEST(ListsE2E, ClicksOnLists) {
    const Case cases[] = {
        {"a single-choice click clears the other marks",
         "Liste\ta¶b¶c¶d|I'L' X'10' Y'10' W'50' H'30' A'1;2'\n"
         "Mauszeiger\tAS X'20' Y'20' T'1'\n"
         "Meldung\t[Anzeige.Element(L).Markiert(1)];[Anzeige.Element(L).Markiert(2)];"
         "[Anzeige.Element(L).Markiert(3)];[Anzeige.Element(L)];[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Liste_L_Klick", "L[Anzeige.Element(?\?)]") +
             logs("Anzeige_Element_L_Klick", "E"),
         "0;0;-1;3;L3"},
        {"multiple-choice clicks add and remove marks",
         "Liste\ta¶b¶c¶d|I'L' M X'10' Y'10' W'50' H'30' A'1'\n"
         "Mauszeiger\tAS X'20' Y'20' T'1'\nMauszeiger\tAS X'20' Y'12' T'1'\n"
         "Meldung\t[Anzeige.Element(L).Markiert(1)];[Anzeige.Element(L).Markiert(3)];[log]|IN\n"
         "Abbruch\tC\n" +
             logs("Anzeige_Element_Klick", "k"),
         "0;-1;kk"},
        {"keys choose in a combo box and run its click",
         "Liste\trot¶grün¶blau|I'C' C X'10' Y'10' W'50' A'1'\n"
         "Element\t|I'C' G\n"
         "Variable\tSendeTasten={DOWN}{DOWN}\n"
         "Meldung\t[Anzeige.Element(C).Text];[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige(Haupt)_Liste(C)_Klick", "c"),
         "blau;cc"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf(kWindow + c.lines), c.message) << c.what;
}

}  // namespace
}  // namespace orbek::test

namespace orbek::test {
namespace {

const std::string kMenuWindow =
    kWindow +
    "Menue\t&Datei|&Neu|Neu\nMenue\t&Datei|-|Strich\nMenue\t&Datei|&Ende|Ende|D'1'\n"
    "Menue\t&Hilfe|&Info|Info|C'1'\n";

TEST(MenusE2E, ItemsReachTheirLabels) {
    const Case cases[] = {
        {"Alt+D opens the menu, Enter chooses the first item",
         kMenuWindow + "Variable\tSendeTasten=%d~\nMeldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige(Haupt)_Menü_Neu_Klick", "n") + logs("Anzeige_Menü", "m"),
         "n"},
        {"menus open by keys again and again, also after the event loop ran",
         kMenuWindow +
             "Variable\tSendeTasten=%d~\nWarten\tP'0,2'\nVariable\tSendeTasten=%h~\n"
             "Warten\tP'0,2'\nVariable\tSendeTasten=%d~\nMeldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Menü_Neu_Klick", "n") + logs("Anzeige_Menü_Info_Klick", "i"),
         "nin"},
        {"a disabled item is skipped; the generic label catches the rest",
         kMenuWindow + "Variable\tSendeTasten=%d{DOWN}~\nMeldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Menü_Ende_Klick", "e") + logs("Anzeige_Menü", "m<[BerührtesMenü]>"),
         // Down from Neu skips the separator and the disabled Ende and wraps to Neu
         "m<Neu>"},
        {"highlighting an item raises MenüBerührt with its id, after a short delay",
         kMenuWindow +
             "Variable\tSendeTasten=%d{DOWN}{DOWN}{ESC}{ESC}\nWarten\tP'0,2'\n"
             "Meldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_MenüBerührt", "b<[BerührtesMenü]>"),
         // the highlights come in a burst: only the last one runs
         "b<Neu>"},
        {"an item goes into the sub-menu named by its menu",
         kMenuWindow +
             "Menue\t&Datei|&Zuletzt|Zul|S\nMenue\tZul|&Brief|Brief\n"
             "Variable\tSendeTasten=%d{UP}{RIGHT}~\nMeldung\t[log];"
             "[Anzeige.Element(Zul).Titel]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Menü_Brief_Klick", "b"),
         // Up from the first item wraps to the last, the sub-menu; Right opens it
         "b;&Zuletzt"},
        {"menu entries read by id and by caption",
         kMenuWindow + "Meldung\t[Anzeige.Element(Info).Checked];[Anzeige.Element(Ende).Aktiv];"
                       "[Anzeige.Element(\"&Neu\").Aktiv];[Anzeige.Element(Neu).Titel]|IN\n",
         "-1;0;-1;&Neu"},
        {"menu entries set by id and by caption, found after the images",
         kMenuWindow +
             "Variable\tAnzeige.Element(Info).Checked=0\nVariable\tAnzeige.Element(Ende).Aktiv=1\n"
             "Variable\tAnzeige.Element(\"&Neu\").Titel=&Neu!\nVariable\tAnzeige.Element(Info)=1\n"
             "Meldung\t[Anzeige.Element(Info).Checked];[Anzeige.Element(Ende).Aktiv];"
             "[Anzeige.Element(Neu).Titel]|IN\n",
         // an entry without a key takes nothing, like an image
         "0;-1;&Neu!"},
        {"the same id and menu change the item instead of adding one",
         kMenuWindow +
             "Menue\t1|&Anders|Neu\nMenue\t1|&Zwei|Zwei\n"
             "Variable\tSendeTasten=%d{DOWN}~\nMeldung\t[log]|IN\nAbbruch\tC\n" +
             logs("Anzeige_Menü_Neu", "N") + logs("Anzeige_Menü_Zwei", "Z"),
         "Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(messageOf(c.lines), c.message) << c.what;
}

// The menu bar lies over the top of the window; the items of an open drop-down menu are about
// 4 mm apart below it.
TEST(MenusE2E, MouseClicksOnItems) {
    EXPECT_EQ(messageOf(kWindow +
                        "Menue\t&Datei|&Neu|Neu\nMenue\t&Datei|&Ende|Ende|D'1'\n"
                        "Menue\t&Datei|&Zu|Zu\n"
                        "Mauszeiger\tAS X'4' Y'2' T'1'\nMauszeiger\tAS X'8' Y'13' T'1'\n"
                        "Mauszeiger\tAS X'8' Y'17' T'1'\nMeldung\t[log]|IN\nAbbruch\tC\n" +
                        logs("Menü_Ende_Klick", "e") + logs("Anzeige_Menü_Neu_Klick", "n") +
                        logs("Anzeige(Haupt)_Menü_Zu_Klick", "z")),
              // the click on the greyed Ende leaves the menu open and runs nothing
              "z");
}

// On a real display the right button chooses an entry only with F'2': without it a right click
// on an entry leaves the menu open (Esc then closes it with no choice).
TEST(PopupMenusE2E, RightButtonChoosesOnlyWithF2) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string start = dir.file("start.txt");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    // The menus open at 30 mm (113 pixels) on the screen; the first entry lies just below.
    const pid_t clicks = startProgram(std::string(ORBEK_BINARY_DIR) + "/orbek_x_clicks",
                                      {start, "133", "122", "RER"});
    ASSERT_GT(clicks, 0);
    writeScript(dir.file("s.ob3"),
                "^Popup\n°1.3\nDateiSchreiben\tstart.txt|los|L\n"
                "PopupMenue\tEins¶Zwei|B X'30' Y'30'\nVariable\ta=[PopupMenü]\n"
                "PopupMenue\tEins¶Zwei|B X'30' Y'30' F'2'\n"
                "DateiSchreiben\tp.txt|[a];[PopupMenü]|L\n");
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    const RunResult r = runOrbekWith(dir, "s", "", environment, "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("p.txt")), "0;1\r\n") << r.log;
    waitProgram(clicks, 5000);
}

TEST(PopupMenusE2E, ChoiceAndNoneRaiseTheirEvents) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                kWindow +
                    "PopupMenue\tEins¶>@Zwei¶¶Drei|I'Ablage'\nVariable\ta=[PopupMenü]\n"
                    "PopupMenue\tEins¶Zwei\nVariable\tb=[PopupMenü]\n"
                    "PopupMenue\tEins¶Zwei\n"
                    "Meldung\t[a];[b];[PopupMenü];[log]|IN\nAbbruch\tC\n" +
                    logs("PopupMenü_Ablage_4", "A4") + logs("PopupMenü_0", "x0") +
                    logs("PopupMenü_2", "x2"));
    // Entry 4 of the first; Cancel of the second; the greyed entry 2 of a menu counts as none.
    RunResult r = runOrbek(dir, "s", "1\t4\n2\n1\t2\n");
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    EXPECT_NE(r.dialogs[0].find("\"kind\":\"popup\""), std::string::npos) << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[0]), "Eins\\r\\nZwei\\r\\n-\\r\\nDrei");
    EXPECT_NE(r.dialogs[0].find("\"value\":\"4\""), std::string::npos) << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[3]), "4;0;2;A4x0x2");
}

// On an X server with a notification area the icon is made, changed, given a balloon and
// removed without an error, and it asks the area to dock it.
TEST(TrayE2E, IconDocksInANotificationArea) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string docks = dir.file("docks.txt");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    const pid_t area = startProgram(std::string(ORBEK_BINARY_DIR) + "/orbek_tray_standin", {docks});
    ASSERT_GT(area, 0);
    ASSERT_TRUE(waitForFile(docks, 5000));
    writeScript(dir.file("s.ob3"),
                // Errors go nowhere (no box can be answered on the display): the dock request
                // shows that the icon was made.
                "^Tray\n°1.3\nOptionen\t|N\nTrayIcon\tErster Tipp|E\nTrayIcon\tZweiter Tipp|E\n"
                "Variable\tTaskleistenBalloon=\"Titel; mit Semikolon\";Text;1\n"
                // the wait lets the event loop send the icon's dock request before it goes
                "DateiSchreiben\tt.txt|ok|L\nWarten\tP'0,5'\nTrayIcon\tweg\nSprung\tende\n"
                "Marke\tende\n");
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    // The X keyboard library copies counted strings with strndup, which AddressSanitizer's
    // strict string checks take for an overflow: they are left out for this run on a real X
    // server (other sanitizer options stay).
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    const RunResult r = runOrbekWith(dir, "s", "", environment, "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("t.txt")), "ok\r\n");
    // The area may read the request a little after the script ended.
    for (int i = 0; i < 20 && readFile(docks).find("dock") == std::string::npos; ++i)
        ::usleep(100 * 1000);
    EXPECT_NE(readFile(docks).find("dock"), std::string::npos) << readFile(docks);
    ::kill(area, SIGTERM);
    waitProgram(area, 2000);
}

// Clicks on the icon in the notification area: each button is heard going down and coming up,
// two quick right clicks make a right double click, and the middle button has no events.
TEST(TrayE2E, ClicksOnTheIconRaiseButtonEvents) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string docks = dir.file("docks.txt");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    const pid_t area =
        startProgram(std::string(ORBEK_BINARY_DIR) + "/orbek_tray_standin", {docks, "L-M-RR"});
    ASSERT_GT(area, 0);
    ASSERT_TRUE(waitForFile(docks, 5000));
    const auto logs = [](const char* label, const char* mark) {
        return std::string("Marke\t") + label + "\nVariable\tlog=[log]" + mark + ",\nZurueck\n";
    };
    writeScript(dir.file("s.ob3"),
                "^Tray\n°1.3\nOptionen\t|N\nVariable\tlog=\nTrayIcon\tTipp|E\nWarten\tP'6'\n"
                "DateiSchreiben\tt.txt|[log]|L\nTrayIcon\tweg\nSprung\tende\n" +
                    logs("Taskleiste_MaustasteLinks_unten", "LU") +
                    logs("Taskleiste_MaustasteLinks_oben", "LO") +
                    logs("Taskleiste_MaustasteLinks_DoppelKlick", "LD") +
                    logs("Taskleiste_MaustasteRechts_unten", "RU") +
                    logs("Taskleiste_MaustasteRechts_oben", "RO") +
                    logs("Taskleiste_MaustasteRechts_DoppelKlick", "RD") + "Marke\tende\n");
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    const RunResult r = runOrbekWith(dir, "s", "", environment, "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_NE(readFile(docks).find("clicked"), std::string::npos) << readFile(docks);
    EXPECT_EQ(readFile(dir.file("t.txt")), "LU,LO,RU,RO,RD,RO,\r\n") << r.log;
    ::kill(area, SIGTERM);
    waitProgram(area, 2000);
}

TEST(TrayE2E, HeadlessThereIsNoTrayAndTheScriptIsTold) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), kWindow +
                                       "TrayIcon\tohne Symbol\nTrayIcon\tMein Tipp|E\n"
                                       "Variable\tTaskleistenBalloon=Titel;Text;1\n"
                                       "TrayIcon\tweg\nMeldung\tweiter|IN\nAbbruch\tC\n");
    RunResult r = runOrbek(dir, "s", "5\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Taskbar-Symbol konnte nicht erstellt werden"), std::string::npos)
        << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[1]), "weiter");
}

}  // namespace
}  // namespace orbek::test
