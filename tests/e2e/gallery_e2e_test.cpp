// End to end, headless: the example programs of examples/ run through the built orbek. Each test
// appends a routine "Testlauf" to an example's listing and calls it where the example starts to
// wait for events; the routine clicks and types into the example's windows like a user, and the
// test checks what the example shows, writes and prints. So an example that stops working, or
// whose compiled script no longer matches its listing, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/bitmap_file.h"

namespace orbek::test {
namespace {

namespace fs = std::filesystem;

const char* const kExamples[] = {"patience", "adressbuch", "dateiwerkzeug", "uhr", "systeminfo"};

std::string exampleListing(const std::string& name) {
    return readFile(std::string(ORBEK_SOURCE_DIR) + "/examples/" + name + ".txt");
}

// The example with the test routine: it runs in place of the example's first endless wait,
// after the example has built its windows.
std::string withDriver(const std::string& listing, const std::string& driver) {
    const std::string wait = "\nWarten\tE\n";
    const std::size_t at = listing.find(wait);
    if (at == std::string::npos) return "Meldung\tkein Warten E im Beispiel|IN\n";
    return listing.substr(0, at) + "\nAufruf\tTestlauf" + listing.substr(at) +
           "\nMarke\tTestlauf\n" + driver;
}

// Presses the left button at one point of the window, moves to another and releases there.
std::string drag(const std::string& window, const std::string& x1, const std::string& y1,
                 const std::string& x2, const std::string& y2) {
    const std::string at = "Mauszeiger\tAS R'" + window + "' ";
    return at + "X'" + x1 + "' Y'" + y1 + "' T'17'\n" + at + "X'" + x2 + "' Y'" + y2 + "'\n" + at +
           "T'33'\n";
}

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

// The one file of that name (letter case ignored) below `root`, or "".
std::string findBelow(const std::string& root, const std::string& name) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < n.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(n[i])) ==
                               std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return it->path().string();
    }
    return {};
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GalleryE2E, CompiledExamplesMatchTheirListings) {
    for (const char* name : kExamples) {
        const std::string base = std::string(ORBEK_SOURCE_DIR) + "/examples/" + name;
        EXPECT_EQ(readFile(base + ".ob3"), compiled(readFile(base + ".txt")))
            << name << ".ob3 is out of date: build/orbekc examples/" << name << ".txt examples/"
            << name << ".ob3";
    }
}

// Patience: a card is moved by pressing on it and releasing over a pile; only fitting cards
// stay there, and the record reaches the INI file when a new game starts.
TEST(GalleryE2E, PatienceMovesCardsByDragAndKeepsTheRecord) {
    TempDir dir;
    // The stock is stacked so that its top cards are Karo-Ass, Karo-2 and Herz-5 (card 18).
    const std::string driver =
        "Variable\tStapel52=1\nVariable\tStapel51=2\nVariable\tStapel50=18\n"
        // Karo-Ass from the waste onto the first foundation.
        "Aufruf\tStapel_klicken\n" +
        drag("Tisch", "37", "26", "71", "27") +
        // Karo-2 into the second reserve.
        "Aufruf\tStapel_klicken\n" + drag("Tisch", "37", "26", "93", "63") +
        // Herz-5 does not fit onto Karo and goes back; released over the table, too.
        "Aufruf\tStapel_klicken\n" + drag("Tisch", "37", "26", "71", "27") +
        drag("Tisch", "37", "26", "55", "85") +
        // Karo-2 from the reserve onto the foundation.
        drag("Tisch", "93", "62", "71", "27") +
        "Meldung\t[Ziel1] [Res2] [Ablage[na]] [ns] [Anzeige(Tisch).Element(Status)]|IN\n"
        // Spiel - Neues Spiel through the menu's keys.
        "Variable\tSendeTasten=%s\nVariable\tSendeTasten=n\n"
        "Meldung\t[Ziel1] [ns] [rekord] [spiele]|IN\n"
        "Abbruch\tC\n"
        "Marke\tStapel_klicken\nMauszeiger\tAS R'Tisch' X'15' Y'26' T'1'\nZurueck\n";
    writeScript(dir.file("patience.ob3"), withDriver(exampleListing("patience"), driver));
    const RunResult r = runOrbek(dir, "patience");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]),
              "2 0 18 49  Punkte: 2 von 52    Rekord: 0    Spiel Nr. 1    Durchgang 1 von 3"
              "    Stapel: 49 Karten");
    EXPECT_EQ(textOf(r.dialogs[1]), "0 52 2 2");
    const std::string ini = findBelow(dir.path() + "/.xdg", "Patience.ini");
    ASSERT_FALSE(ini.empty());
    const std::string text = readFile(ini);
    EXPECT_NE(text.find("Rekord=2"), std::string::npos) << text;
    EXPECT_NE(text.find("Spiele=2"), std::string::npos) << text;
}

// Patience: the waste is turned over twice at most; the last card wins the game and sets the
// record; Spiel - Beenden keeps it as well.
TEST(GalleryE2E, PatienceTurnsTheStockOverAndEndsWithAWin) {
    TempDir dir;
    const std::string driver =
        "Variable\tns=0\nVariable\tna=2\nVariable\tAblage1=5\nVariable\tAblage2=6\n"
        "Aufruf\tStapel_klicken\n"
        "Meldung\t[ns] [na] [Stapel2] [durchgang]|IN\n"
        "Variable\tns=0\nAufruf\tStapel_klicken\nVariable\tns=0\nAufruf\tStapel_klicken\n"
        // Kreuz-König (52) on the waste and everything else on the foundations.
        "Variable\tZiel1=13\nVariable\tZiel2=13\nVariable\tZiel3=13\nVariable\tZiel4=12\n"
        "Variable\tna=1\nVariable\tAblage1=52\nAufruf\tAnzeigen\n" +
        drag("Tisch", "37", "26", "137", "27") +
        "Variable\tSendeTasten=%s\nVariable\tSendeTasten=b\n"
        "Meldung\tnicht erreicht|IN\n"
        "Marke\tStapel_klicken\nMauszeiger\tAS R'Tisch' X'15' Y'26' T'1'\nZurueck\n";
    writeScript(dir.file("patience.ob3"), withDriver(exampleListing("patience"), driver));
    const RunResult r = runOrbek(dir, "patience");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "2 0 5 2");
    EXPECT_EQ(textOf(r.dialogs[1]),
              "Der Stapel wurde schon dreimal durchgespielt.\\r\\nMit „Spiel – Neues Spiel“ "
              "beginnt eine neue Runde.");
    EXPECT_EQ(textOf(r.dialogs[2]), "Gewonnen! Alle Karten liegen auf den Zielstapeln.");
    EXPECT_EQ(r.exitCode, 0);
    const std::string text = readFile(findBelow(dir.path() + "/.xdg", "Patience.ini"));
    EXPECT_NE(text.find("Rekord=52"), std::string::npos) << text;
}

// Adressbuch: two addresses typed in and saved, found again by typing into the search field,
// shown when chosen, kept in the file and printed.
TEST(GalleryE2E, AdressbuchAddsFindsKeepsAndPrintsAddresses) {
    TempDir dir;
    const std::string driver =
        "Mauszeiger\tAS R'Adressen' X'110' Y'66' T'1'\n"  // Neu
        "Mauszeiger\tAS R'Adressen' X'100' Y'8' T'1'\n"
        "Variable\tSendeTasten=Müller{TAB}Hans{TAB}Hauptstraße 1{TAB}10115 Berlin{TAB}"
        "030 123456{TAB}hans@example.de\n"
        "Mauszeiger\tAS R'Adressen' X'140' Y'66' T'1'\n"  // Speichern
        "Mauszeiger\tAS R'Adressen' X'110' Y'66' T'1'\n"  // Neu
        "Mauszeiger\tAS R'Adressen' X'100' Y'8' T'1'\n"
        "Variable\tSendeTasten=Schulz{TAB}Anna{TAB}Marienplatz 8{TAB}80331 München{TAB}"
        "089 555;1\n"
        "Mauszeiger\tAS R'Adressen' X'140' Y'66' T'1'\n"
        "Meldung\t[Anzeige.Element(Namen).Anzahl]: [Anzeige.Element(Status)]|IN\n"
        // Search as you type: "mün" leaves only Anna, whose city holds it.
        "Mauszeiger\tAS R'Adressen' X'30' Y'8' T'1'\n"
        "Variable\tSendeTasten=mün\n"
        "Meldung\t[Anzeige.Element(Namen).Liste]|IN\n"
        "Mauszeiger\tAS R'Adressen' X'20' Y'16' T'1'\n"
        "Meldung\t[Anzeige.Element(Vorname)] [Anzeige.Element(Ort)] "
        "[Anzeige.Element(Telefon)]|IN\n"
        "Mauszeiger\tAS R'Adressen' X'140' Y'77' T'1'\n"  // Liste drucken
        "Abbruch\tC\n";
    writeScript(dir.file("adressbuch.ob3"), withDriver(exampleListing("adressbuch"), driver));
    const RunResult r =
        runOrbekWith(dir, "adressbuch", "", "ORBEK_PRINT_DIR='" + dir.path() + "'", "");
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]),
              "2:  2 von 2 Adressen    Datei: C:\\\\Adressbuch\\\\adressen.txt");
    EXPECT_EQ(textOf(r.dialogs[1]), "Schulz, Anna");
    // The ";" typed into a field became a comma, so the file's fields stay in place.
    EXPECT_EQ(textOf(r.dialogs[2]), "Anna 80331 München 089 555,1");
    EXPECT_EQ(textOf(r.dialogs[3]), "Die Liste wurde gedruckt.");
    const std::string file = findBelow(dir.path() + "/.xdg", "adressen.txt");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(readFile(file),
              "M\xFCller;Hans;Hauptstra\xDF"
              "e 1;10115 Berlin;030 123456;hans@example.de\r\n"
              "Schulz;Anna;Marienplatz 8;80331 M\xFCnchen;089 555,1;\r\n");
    if (capture("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils are not installed";
    const std::string pdf = capture("pdftotext '" + dir.file("1.pdf") + "' -");
    EXPECT_NE(pdf.find("Adressbuch"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("Schulz, Anna"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("80331 München"), std::string::npos) << pdf;
    // Only the names the search left in the list are printed.
    EXPECT_EQ(pdf.find("Müller"), std::string::npos) << pdf;
}

// Adressbuch: an existing file is read at the start; an address is changed in place, another
// deleted after the question, and saving without a name is refused.
TEST(GalleryE2E, AdressbuchLoadsChangesAndDeletesAddresses) {
    TempDir dir;
    fs::create_directories(dir.path() + "/.xdg/orbek/c/Adressbuch");
    writeFile(dir.path() + "/.xdg/orbek/c/Adressbuch/adressen.txt",
              "Zander;Otto;Weg 1;01067 Dresden;0351 1;\r\n"
              "Albers;Eva;Gasse 2;50667 K\xF6ln;0221 2;eva@example.de\r\n"
              "Neumann;Ida;Platz 3;20095 Hamburg;040 3;\r\n");
    const std::string driver =
        "Meldung\t[Anzeige.Element(Namen).Liste]|IN\n"
        // The first entry (Albers) gets a new phone number.
        "Mauszeiger\tAS R'Adressen' X'20' Y'16' T'1'\n"
        "Mauszeiger\tAS R'Adressen' X'100' Y'44' T'1'\n"
        "Variable\tSendeTasten={END}+{HOME}0221 999\n"
        "Mauszeiger\tAS R'Adressen' X'140' Y'66' T'1'\n"
        // The third entry (Zander) is deleted, answered Ja.
        "Mauszeiger\tAS R'Adressen' X'20' Y'24' T'1'\n"
        "Mauszeiger\tAS R'Adressen' X'110' Y'77' T'1'\n"
        // Neu and Speichern with an empty name: the warning, nothing saved.
        "Mauszeiger\tAS R'Adressen' X'110' Y'66' T'1'\n"
        "Mauszeiger\tAS R'Adressen' X'140' Y'66' T'1'\n"
        "Meldung\t[Anzeige.Element(Namen).Liste]|IN\n"
        "Abbruch\tC\n";
    writeScript(dir.file("adressbuch.ob3"), withDriver(exampleListing("adressbuch"), driver));
    const RunResult r = runOrbek(dir, "adressbuch", "1\n6\n");
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "Albers, Eva\\r\\nNeumann, Ida\\r\\nZander, Otto");
    EXPECT_EQ(textOf(r.dialogs[1]), "Die Adresse „Zander, Otto“ löschen?");
    EXPECT_EQ(textOf(r.dialogs[2]), "Bitte mindestens den Namen eingeben.");
    EXPECT_EQ(textOf(r.dialogs[3]), "Albers, Eva\\r\\nNeumann, Ida");
    EXPECT_EQ(readFile(dir.path() + "/.xdg/orbek/c/Adressbuch/adressen.txt"),
              "Albers;Eva;Gasse 2;50667 K\xF6ln;0221 999;eva@example.de\r\n"
              "Neumann;Ida;Platz 3;20095 Hamburg;040 3;\r\n");
}

// Dateiwerkzeug: the sample folder's pictures are renamed by a pattern, the preview shows the
// new names first, and the undo file gives every file its old name back.
TEST(GalleryE2E, DateiwerkzeugRenamesByPatternAndUndoes) {
    TempDir dir;
    const std::string driver =
        "Mauszeiger\tAS R'Werkzeug' X'40' Y'17' T'1'\n"
        "Variable\tSendeTasten={END}+{HOME}*.jpg\n"
        "Mauszeiger\tAS R'Werkzeug' X'100' Y'17' T'1'\n"
        "Variable\tSendeTasten={END}+{HOME}Urlaub_#\n"
        "Meldung\t[Anzeige.Element(Vorschau).Liste]|IN\n"
        "Mauszeiger\tAS R'Werkzeug' X'120' Y'97' T'1'\n"  // Umbenennen, answered Ja
        "Meldung\t[Anzeige.Element(Vorschau).Liste] [DATEI.EXISTIERT [ordner]\\Urlaub_02.jpg] "
        "[DATEI.EXISTIERT [rueck]]|IN\n"
        "Mauszeiger\tAS R'Werkzeug' X'152' Y'97' T'1'\n"  // Rückgängig
        "Meldung\t[Anzeige.Element(Vorschau).Liste] [DATEI.EXISTIERT [rueck]]|IN\n"
        "Abbruch\tC\n";
    writeScript(dir.file("werkzeug.ob3"), withDriver(exampleListing("dateiwerkzeug"), driver));
    const RunResult r = runOrbek(dir, "werkzeug", "6\n");
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "Urlaub_01.jpg\\r\\nUrlaub_02.jpg");
    EXPECT_NE(r.dialogs[1].find("\"kind\":\"message\""), std::string::npos);
    EXPECT_NE(textOf(r.dialogs[1]).find("2 Dateien in"), std::string::npos) << r.dialogs[1];
    // After renaming, the pattern would give the same names again.
    EXPECT_EQ(textOf(r.dialogs[2]), "Urlaub_01.jpg\\r\\nUrlaub_02.jpg -1 -1");
    EXPECT_EQ(textOf(r.dialogs[3]), "Urlaub_01.jpg\\r\\nUrlaub_02.jpg 0");
    const std::string folder = findBelow(dir.path() + "/.xdg", "Beispiel");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"Brief an Oma.txt", "Einkaufsliste.txt",
                                                         "Foto vom Berg.jpg", "Foto vom Strand.jpg",
                                                         "Notizen.txt"}));
    EXPECT_EQ(readFile(folder + "/Foto vom Berg.jpg"), "(hier w\xE4re ein Bild)\r\n");
}

// Dateiwerkzeug: another folder is chosen; a file whose new name is taken keeps its name and is
// reported, the others are renamed, and the undo gives all names back.
TEST(GalleryE2E, DateiwerkzeugSkipsTakenNamesInAChosenFolder) {
    TempDir dir;
    const std::string fotos = dir.path() + "/.xdg/orbek/c/Fotos";
    fs::create_directories(fotos);
    for (const char* name : {"a.txt", "b.txt", "Bild_01.txt"}) writeFile(fotos + "/" + name, name);
    const std::string driver =
        "Mauszeiger\tAS R'Werkzeug' X'150' Y'8' T'1'\n"  // Ordner wählen
        "Mauszeiger\tAS R'Werkzeug' X'100' Y'17' T'1'\n"
        "Variable\tSendeTasten={END}+{HOME}Bild_#\n"
        "Meldung\t[ordner]: [Anzeige.Element(Vorschau).Liste]|IN\n"
        "Mauszeiger\tAS R'Werkzeug' X'120' Y'97' T'1'\n"
        "Meldung\t[Anzeige.Element(Status)]|IN\n"
        "Mauszeiger\tAS R'Werkzeug' X'152' Y'97' T'1'\n"
        "Abbruch\tC\n";
    writeScript(dir.file("werkzeug.ob3"), withDriver(exampleListing("dateiwerkzeug"), driver));
    const RunResult r = runOrbek(dir, "werkzeug", "1\tC:\\Fotos\\\n6\n1\n");
    ASSERT_EQ(r.dialogs.size(), 5u) << r.log;
    EXPECT_NE(r.dialogs[0].find("\"kind\":\"folder\""), std::string::npos) << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[1]), "C:\\\\Fotos: Bild_01.txt\\r\\nBild_02.txt\\r\\nBild_03.txt");
    EXPECT_EQ(textOf(r.dialogs[3]),
              "2 Dateien umbenannt.\\r\\n1 Dateien wurden übersprungen, weil es den neuen Namen "
              "schon gibt.");
    EXPECT_EQ(textOf(r.dialogs[4]),
              " 3 Dateien    Die letzte Umbenennung lässt sich rückgängig machen.");
    EXPECT_EQ(namesIn(fotos), (std::vector<std::string>{"Bild_01.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(readFile(fotos + "/Bild_01.txt"), "Bild_01.txt");
    EXPECT_EQ(readFile(fotos + "/a.txt"), "a.txt");
}

// Uhr: the clock is drawn into its picture box every second, and the alarm set to the present
// minute plays its tune once.
TEST(GalleryE2E, UhrDrawsTheClockAndRingsTheAlarm) {
    TempDir dir;
    const std::string driver =
        // Close to a full minute the alarm could miss its minute: wait for the next one.
        "Variable\tsek=[MITTE 7,2,[ZEIT]]\n"
        "Wenn\t[sek]>=54\nWarten\tP'7'\nEndeWenn\n"
        "Variable\tvorher=[Anzeige(Uhr).Element(Digital)]\n"
        "Variable\tAnzeige(Uhr).Element(Weckzeit)=[LINKS 5,[ZEIT]]\n"
        "Mauszeiger\tAS R'Uhr' X'42' Y'67' T'1'\n"
        // The next tick finds the alarm time, the four after it play the tune.
        "Warten\tP'7'\n"
        "Variable\tBILDSPEICHERN %FENSTER(Uhr)%=" +
        dir.file("uhr.bmp") +
        "\n"
        "Meldung\t[Anzeige(Uhr).Element(WeckerAn)] [Anzeige(Uhr).Element(Hinweis)]|IN\n"
        "Wenn\t\"[vorher]=[Anzeige(Uhr).Element(Digital)]\n"
        "Meldung\tsteht|IN\nEndeWenn\n"
        "Abbruch\tC\n";
    writeScript(dir.file("uhr.ob3"), withDriver(exampleListing("uhr"), driver));
    const RunResult r = runOrbekWith(dir, "uhr", "", "ORBEK_MIDI_LOG=" + dir.file("midi.log"), "");
    // No tray headless, and no error box about it either.
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    const std::string shown = textOf(r.dialogs[0]);
    EXPECT_EQ(shown.rfind("-1 Aufwachen, es ist ", 0), 0u) << shown;
    EXPECT_EQ(readFile(dir.file("midi.log")),
              "program 14 14 0\nnote-on 14 76 127\nprogram 14 14 0\nnote-on 14 72 127\n"
              "program 14 14 0\nnote-on 14 79 127\nprogram 14 14 0\nnote-on 14 79 0\n");
    // The face: a dark ring around a light dial, inside the picture box at 5 mm, 4 mm.
    const auto shot = readBmp(dir.file("uhr.bmp"));
    ASSERT_TRUE(shot);
    const auto at = [&](double xMm, double yMm) {
        return shot->at(static_cast<int>(xMm * 96 / 25.4), static_cast<int>(yMm * 96 / 25.4));
    };
    EXPECT_EQ(at(30, 6), 0x283C5Au);  // the ring, at the top of the dial
    // The dial 20 mm from the centre, between the strokes of 12 and 1 o'clock and beyond
    // the longest hand (18 mm).
    EXPECT_EQ(at(35.2, 9.7), 0xFFFFFAu);
}

// Uhr: the routines of the tray icon hide and show the window and switch the alarm through the
// icon's menu (called directly: there is no notification area headless).
TEST(GalleryE2E, UhrTrayRoutinesHideShowAndSwitchTheAlarm) {
    TempDir dir;
    const std::string driver =
        "Aufruf\tTaskleiste_MaustasteLinks_oben\n"
        "Variable\tweg=[Anzeige(Uhr).Sichtbar]\n"
        "Aufruf\tTaskleiste_MaustasteLinks_oben\n"
        "Aufruf\tTaskleiste_MaustasteRechts_oben\n"
        "Meldung\t[weg] [Anzeige(Uhr).Sichtbar] [Anzeige(Uhr).Element(WeckerAn)]|IN\n"
        "Aufruf\tTaskleiste_MaustasteRechts_oben\n"
        "Meldung\tnicht erreicht|IN\n";
    writeScript(dir.file("uhr.ob3"), withDriver(exampleListing("uhr"), driver));
    const RunResult r = runOrbek(dir, "uhr", "1\t2\n1\n1\t4\n");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_NE(r.dialogs[0].find("\"kind\":\"popup\""), std::string::npos) << r.dialogs[0];
    EXPECT_EQ(textOf(r.dialogs[1]), "0 -1 -1");
    EXPECT_NE(r.dialogs[2].find("\"kind\":\"popup\""), std::string::npos) << r.dialogs[2];
    EXPECT_EQ(r.exitCode, 0);
}

// Systeminfo: the three tabs fill the table from WMI, and the timer refreshes the page.
TEST(GalleryE2E, SysteminfoShowsItsTabsAndRefreshes) {
    TempDir dir;
    const std::string driver =
        "Variable\tProzesse=[Anzeige(Info).Element(Tabelle).Anzahl]\n"
        "Variable\tOrbek=[Anzeige(Info).Element(Tabelle).Suche(*^Torbek^T*)]\n"
        "Variable\tErster=[Anzeige(Info).Element(Tabelle).Text(1)]~"
        "[Anzeige(Info).Element(Tabelle).Text(2)]\n"
        "Variable\tStand=[Anzeige(Info).Element(Status)]\n"
        "Warten\tP'2,5'\n"
        "Variable\tneu=nein\n"
        "Wenn\t\"[Stand]<>[Anzeige(Info).Element(Status)]\nVariable\tneu=ja\nEndeWenn\n"
        // Without the tick the timer leaves the page alone.
        "Mauszeiger\tAS R'Info' X'120' Y'8' T'1'\n"
        "Variable\tStand=[Anzeige(Info).Element(Status)]\n"
        "Warten\tP'2,5'\n"
        "Wenn\t\"[Stand]<>[Anzeige(Info).Element(Status)]\nVariable\tneu=immer\nEndeWenn\n"
        "Mauszeiger\tAS R'Info' X'50' Y'8' T'1'\n"  // Laufwerke
        "Variable\tPlatten=[Anzeige(Info).Element(Tabelle).Liste]\n"
        "Variable\tKopf=[Anzeige(Info).Element(Kopf4)]\n"
        "Mauszeiger\tAS R'Info' X'80' Y'8' T'1'\n"  // System
        "Meldung\t[neu];[Prozesse];[Orbek];[Kopf];[Anzeige(Info).Element(Kopf2)]|IN\n"
        "Meldung\t[Erster]|IN\n"
        "Meldung\t[Platten]|IN\n"
        "Meldung\t[Anzeige(Info).Element(Tabelle).Liste]|IN\n"
        "Abbruch\tC\n";
    writeScript(dir.file("info.ob3"), withDriver(exampleListing("systeminfo"), driver));
    const RunResult r = runOrbek(dir, "info");
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    // The status line changed with the timer and stood still without the tick; there were
    // processes, orbek among them; the drive page had its own headers and the system page
    // shows "Wert".
    const std::string shown = textOf(r.dialogs[0]);
    EXPECT_EQ(shown.rfind("ja;", 0), 0u) << shown;
    EXPECT_EQ(shown.find(";0;"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(";;"), std::string::npos) << shown;
    EXPECT_NE(shown.find(";Frei;Wert"), std::string::npos) << shown;
    // Processes come by memory, largest first: "12,3 MB<TAB>name<TAB>id<TAB>threads".
    const std::string first = textOf(r.dialogs[1]);
    const std::size_t second = first.find('~') + 1;
    ASSERT_NE(first.find(" MB\\t"), std::string::npos) << first;
    const auto megabytes = [](std::string s) {
        s = s.substr(0, s.find(' '));
        if (const std::size_t comma = s.find(','); comma != std::string::npos) s[comma] = '.';
        return std::stod(s);
    };
    EXPECT_GE(megabytes(first), megabytes(first.substr(second))) << first;
    // The drive C: of the drive table is a volume of this machine.
    EXPECT_EQ(textOf(r.dialogs[2]).rfind("C:\\t", 0), 0u) << r.dialogs[2];
    EXPECT_NE(textOf(r.dialogs[3]).find("Rechnername\\t"), std::string::npos) << r.dialogs[3];
}

}  // namespace
}  // namespace orbek::test
