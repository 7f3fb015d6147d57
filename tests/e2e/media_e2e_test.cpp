// End to end: sounds and videos of known length and size played by scripts run headless. No
// sound device is needed: the devices play on the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "e2e/e2e_support.h"
#include "support/bitmap_file.h"
#include "support/media_files.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

// The wave lasts 600 ms and M plays it through the multimedia device under the alias mysound, so
// its length reads 600 and the duration 0,6 seconds with a decimal comma. The 800 ms sleep
// outlasts the sound, so afterwards it reads stopped and not running, at position 0,6. An unknown
// status item leaves the error text in MULTIMEDIAFEHLER, and after P the status is empty.
TEST(MediaE2E, MainSoundLengthAndModeFromPlayingToStopped) {
    TempDir dir;
    writeFile(dir.file("ton.wav"), waveFile(600));
    writeScript(dir.file("ton.ob3"),
                "^Ton\n°1.3\n"
                "Sound\tton.wav|F M\n"
                "Variable\tMULTIMEDIA=status mysound length\n"
                "Variable\tlaenge=[MULTIMEDIA]\n"
                "Variable\tvorher=[SOUND.STATUS]/[SOUND.LÄUFT]/[SOUND.SPIELDAUER]\n"
                "Variable\ts=[SYSTEM.DLLAUFRUF kernel32;Sleep;800]\n"
                "Variable\tnachher=[SOUND.STATUS]/[SOUND.LÄUFT]/[SOUND.POSITION]\n"
                "Variable\tMULTIMEDIA=status mysound gibtsnicht\n"
                "DateiSchreiben\tout.txt|[laenge];[vorher];[nachher];[MULTIMEDIAFEHLER]|L\n"
                "Sound\t|P\n"
                "DateiSchreiben\tout.txt|zu:[SOUND.STATUS]|A\n");
    RunResult r = runOrbek(dir, "ton");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // No message box may appear, so the failing status query only sets the error text and does not
    // show it.
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "600;playing/1/0,6;stopped/0/0,6;Ein unbekannter Parameter wurde angegeben.\r\n"
              "zu:\r\n");
}

// GetTickCount is read around each play. Both waiting plays, through the wave service and through
// the multimedia device, must last at least the sound's 700 ms, while the play without W must
// return in under 300 ms. Each check that holds appends its word.
TEST(MediaE2E, WaitingSoundsReturnAfterTheirLength) {
    TempDir dir;
    writeFile(dir.file("ton.wav"), waveFile(700));
    writeScript(dir.file("warte.ob3"),
                "^Warte\n°1.3\n"
                "Variable\tt0=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
                "Sound\tton|W F\n"  // the wave service; ".wav" is added
                "Variable\tt1=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
                "Sound\tton.wav|W M F\n"  // the multimedia device
                "Variable\tt2=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
                "Sound\tton.wav|F\n"  // asynchronous: returns at once
                "Variable\tt3=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
                "Variable\ta=[t1]-[t0]|C\n"
                "Variable\tb=[t2]-[t1]|C\n"
                "Variable\tc=[t3]-[t2]|C\n"
                "Wenn\t[a]>=700\nDateiSchreiben\tout.txt|welle|A\nEndeWenn\n"
                "Wenn\t[b]>=700\nDateiSchreiben\tout.txt|geraet|A\nEndeWenn\n"
                "Wenn\t[c]<300\nDateiSchreiben\tout.txt|sofort|A\nEndeWenn\n");
    RunResult r = runOrbek(dir, "warte");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // A missing word names the check that failed: welle for the wave service, geraet for the
    // device, sofort for the asynchronous play.
    EXPECT_EQ(readFile(dir.file("out.txt")), "welle\r\ngeraet\r\nsofort\r\n");
}

// The five-second sound outlasts the script. The second H M play runs as mysound2 and is still
// playing after the plain wave-service play. After P stops everything, the next play is mysound1
// again and mysound2 answers nothing, which shows as the empty text between the angle brackets.
TEST(MediaE2E, AdditionalSoundsGetNumberedAliasesUntilAllStop) {
    TempDir dir;
    writeFile(dir.file("a.wav"), waveFile(5000));
    writeScript(dir.file("mehr.ob3"),
                "^Mehr\n°1.3\n"
                "Sound\ta.wav|F H M\n"
                "Sound\ta.wav|F H M\n"
                "Sound\ta.wav|F\n"  // the wave service leaves the additional sounds alone
                "Variable\tMULTIMEDIA=status mysound2 mode\n"
                "Variable\tx=[MULTIMEDIA]\n"
                "Sound\t|P\n"
                "Sound\ta.wav|F H M\n"
                "Variable\tMULTIMEDIA=status mysound1 mode\n"
                "Variable\ty=[MULTIMEDIA]\n"
                "Variable\tMULTIMEDIA=status mysound2 mode\n"
                "DateiSchreiben\tout.txt|[x];[y];<[MULTIMEDIA]>|L\n");
    RunResult r = runOrbek(dir, "mehr");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")), "playing;playing;<>\r\n");
}

// Each winmm function is called by name. The open and status calls return 0, and the status call
// writes 1250 into the 20-character buffer dauer. The unknown alias returns 263.
// mciGetErrorStringA returns 1 and fills fehler with the text for 275, and PlaySoundA returns 1.
TEST(MediaE2E, MciStringsThroughTheWinmmStandIns) {
    TempDir dir;
    writeFile(dir.file("ton.wav"), waveFile(1250));
    writeScript(
        dir.file("mci.ob3"),
        "^MCI\n°1.3\n"
        "Variable\ta=[SYSTEM.DLLAUFRUF winmm;mciSendStringA;\"open ton.wav alias klang\";0;0;0]\n"
        "Variable\tb=[SYSTEM.DLLAUFRUF winmm;mciSendStringA;\"status klang "
        "length\";dauer=20$;40;0]\n"
        "Variable\tc=[SYSTEM.DLLAUFRUF winmm;mciSendStringA;\"status nix mode\";0;0;0]\n"
        "Variable\td=[SYSTEM.DLLAUFRUF winmm;mciGetErrorStringA;275;fehler=100$;200]\n"
        "Variable\te=[SYSTEM.DLLAUFRUF winmm;PlaySoundA;\"ton.wav\";0;0]\n"
        "DateiSchreiben\tout.txt|[a] [b] [dauer] [c] [d] [fehler] [e]|L\n");
    RunResult r = runOrbek(dir, "mci");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "0 0 1250 263 1 Die angegebene Datei wurde nicht gefunden. 1\r\n");
}

// The MP3 is only opened and queried, so its mode is stopped at 2612 ms. The MIDI file plays
// without W, so it still reads playing at 1,75 seconds until the final P stops it.
TEST(MediaE2E, Mp3AndMidiLengthsWithoutPlaying) {
    TempDir dir;
    writeFile(dir.file("lied.mp3"), mp3File(100, true));
    writeFile(dir.file("lied.mid"), midiFile());
    writeScript(dir.file("laenge.ob3"),
                "^Laenge\n°1.3\n"
                "Variable\tMULTIMEDIA=open lied.mp3 alias lied\n"
                "Variable\tMULTIMEDIA=status lied length\n"
                "Variable\ta=[MULTIMEDIA]\n"
                "Variable\tMULTIMEDIA=status lied mode\n"
                "Variable\tb=[MULTIMEDIA]\n"
                "Variable\tMULTIMEDIA=close lied\n"
                "Sound\tlied.mid|F\n"
                "DateiSchreiben\tout.txt|[a];[b];[SOUND.SPIELDAUER];[SOUND.STATUS]|L\n"
                "Sound\t|P\n");
    RunResult r = runOrbek(dir, "laenge");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")), "2612;stopped;1,75;playing\r\n");
}

// The sequencer's events go to the file named by ORBEK_MIDI_LOG, one line each in script order, so
// the test needs no sound device.
TEST(MediaE2E, MidiNotesReachTheSequencerBoundaryWithoutFailing) {
    TempDir dir;
    writeScript(dir.file("noten.ob3"),
                "^Noten\n°1.3\n"
                "Sound\t|T'19' N'60' V'50' N'64'\n"
                "Sound\t|N'0'\n"
                "Sound\t|V'100' N'72'\n"
                "DateiSchreiben\tout.txt|weiter|L\n");
    // The program end stops all sounds, which ends note 72.
    const RunResult r =
        runOrbekWith(dir, "noten", "", "ORBEK_MIDI_LOG=" + dir.file("midi.log"), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")), "weiter\r\n");
    // Both N'0' and the program end close the sounding note, 64 and then 72, as a note-on with
    // velocity 0. T'19' appears as the program change before the first note.
    EXPECT_EQ(readFile(dir.file("midi.log")),
              "program 14 19 0\nnote-on 14 60 127\nnote-on 14 64 90\nnote-on 14 64 0\n"
              "note-on 14 72 127\nnote-on 14 72 0\n");
}

// The script opens the video, checks its size and state, and closes it. It then plays the span
// from F'0,2' to T'0,5' while waiting, which is 0,3 s and so at least 300 ms. The last two Video
// lines must each raise one message box: one with no file named, one for a file that is not there.
TEST(MediaE2E, VideoOfKnownSizeSetsItsMillimetresAndPlays) {
    TempDir dir;
    writeFile(dir.file("film.avi"), aviFile(320, 240, 10, 100000));  // one second
    writeScript(dir.file("video.ob3"),
                "^Video\n°1.3\n"
                "Video\tfilm.avi|X'10' Y'10' B'80' A Z I\n"
                "Variable\tlaeuft=[VIDEO.LÄUFT]\n"
                "DateiSchreiben\tout.txt|[Video.Breite];[Video.Höhe];[VIDEO.BREITE];[laeuft]|L\n"
                "Video\t|O\n"
                "DateiSchreiben\tout.txt|zu:[VIDEO.STATUS]|A\n"
                "Variable\tt0=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
                "Video\tfilm.avi|F'0,2' T'0,5'\n"
                "Variable\tt1=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
                "Variable\td=[t1]-[t0]|C\n"
                "Wenn\t[d]>=300\nDateiSchreiben\tout.txt|gewartet|A\nEndeWenn\n"
                "DateiSchreiben\tout.txt|danach:[VIDEO.STATUS]|A\n"
                "Video\t|I\n"
                "Video\tfehlt.avi|I\n");
    RunResult r = runOrbek(dir, "video", "5\n5\n");
    // 320 × 15 = 4800 twips, and 4800 / 1440 = 3,33 inches = 84,7 mm. 240 × 15 = 3600 twips = 2,5
    // inches = 63,5 mm.
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // 320 x 240 pixels at 15 twips per pixel.
    EXPECT_EQ(readFile(dir.file("out.txt")), "84,7;63,5;84,7;1\r\nzu:\r\ngewartet\r\ndanach:\r\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Keine Video-Datei angegeben!"), std::string::npos);
    // The dialog's text holds its line break as the characters backslash r backslash n, so the
    // search string carries the backslashes.
    EXPECT_NE(r.dialogs[1].find("Video-Datei nicht gefunden:\\r\\nfehlt.avi"), std::string::npos)
        << r.dialogs[1];
}

// The bounding box of the pixels of one colour.
struct Box {
    // The box starts inverted, so the first matching pixel sets all four edges. A colour that
    // never occurs leaves right at -1, which the checks on right read as no pixel found.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Every pixel is scanned row by row and the box grows to take in each one whose value equals the
// colour, given as 0xRRGGBB.
Box boxOf(const Bitmap& b, std::uint32_t colour) {
    Box box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y) == colour) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// On a private X server, where the video is drawn as a person would see it: the screen is
// saved while the video plays inside the display window.
TEST(MediaE2E, VideoShowsInsideTheDisplayWindowWhereItIsPut) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the runtime ends with code 1 while the video backend (Qt Multimedia
    // with FFmpeg, not instrumented) plays on the X server; the normal build runs this test.
    GTEST_SKIP() << "video on the X server is checked in the normal build";
#endif
    // Without a private X server, for example when none is installed, the test is skipped rather
    // than failed.
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    // 64 x 48 pixels, red on the left and blue on the right, two seconds.
    writeFile(dir.file("farben.avi"), playableAviFile(64, 48, 20, 100000));
    writeScript(dir.file("kino.ob3"),
                "^Kino\n°1.3\n"
                "Fenster\tKino|G'kino' X'0' Y'0' W'100' H'80'\n"
                "Grafik\tC'10'F'0'X'0'Y'0'W'100'H'80'R\n"  // the window's drawing: green
                "Fenster\t|G'anderes' X'120' Y'0' W'30' H'30'\n"
                // Inside the window named by option 7: the box starts 60 mm left of the inner
                // right edge and is 40 mm a side; the video keeps its 4:3 shape (40 x 30 mm)
                // and is centred in it.
                "Video\tfarben.avi|7'kino' X'-60' Y'10' B'40' H'40' A Z I\n"
                "Warten\tP'1'\n"
                "Variable\tBILDSPEICHERN %DESKTOP%=schirm.bmp\n"
                "DateiSchreiben\tout.txt|[Video.Breite];[Video.Höhe];[VIDEO.LÄUFT];"
                "[BILDSCHIRM.PIXELPERMM];[Anzeige(kino).INNENBREITE]|L\n"
                "Video\t|O\n");
    // Headless mode is turned off and Qt draws on the private display. Any sanitizer options are
    // passed on with strict_string_checks turned off.
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    const RunResult r = runOrbekWith(dir, "kino", "", environment, "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    const std::string out = readFile(dir.file("out.txt"));
    // Video.Breite and Video.Höhe give the file's own size, not the drawn one: 64 × 15 = 960 twips
    // = 16,9 mm, and 48 × 15 = 720 twips = 12,7 mm.
    ASSERT_EQ(out.substr(0, 12), "16,9;12,7;1;") << out;
    // Pixels per millimetre and the window's inner width, as the runtime measured them.
    std::string rest = out.substr(12, out.find('\r') - 12);
    // Commas become points so that std::stod, which follows the C library locale, reads the
    // numbers in this test's own process.
    std::replace(rest.begin(), rest.end(), ',', '.');
    const double perMm = std::stod(rest.substr(0, rest.find(';')));
    const double innerMm = std::stod(rest.substr(rest.find(';') + 1));
    const auto shot = readBmp(dir.file("schirm.bmp"));
    ASSERT_TRUE(shot);
    const Box red = boxOf(*shot, 0xFF0000), blue = boxOf(*shot, 0x0000FF);
    ASSERT_GT(red.right, 0) << "no video on the screen";
    ASSERT_GT(blue.right, 0);
    // The window sits at the screen's top left, so window millimetres map straight to screen
    // pixels. A 40 mm square box holding a 40 × 30 mm picture centres it vertically at 10 + (40 −
    // 30) / 2 = 15 mm.
    const double left = (innerMm - 60) * perMm, top = 15 * perMm;
    EXPECT_NEAR(red.left, left, 2);
    EXPECT_NEAR(red.top, top, 2);
    // The picture fills the box's full 40 mm width, so the blue half ends where the box does.
    EXPECT_NEAR(blue.right + 1, left + 40 * perMm, 2);
    EXPECT_NEAR(red.height(), 30 * perMm, 2);
    // The red and blue halves must be equally wide, so the picture is not cut off or stretched
    // sideways.
    EXPECT_NEAR(red.width(), blue.width(), 2);
    EXPECT_EQ(red.top, blue.top);
    // Around the picture the window's own green shows.
    EXPECT_EQ(shot->at(red.left - 3, red.top + 5), 0x00FF00u);
    // Three pixels above the picture lie inside the box's unused top band, and the window's green
    // must show there, so that band is left unpainted.
    EXPECT_EQ(shot->at(red.left + 5, red.top - 3), 0x00FF00u);
}

}  // namespace
}  // namespace orbek::test
