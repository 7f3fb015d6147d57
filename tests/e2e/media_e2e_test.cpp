// End to end: sounds and videos of known length and size played by scripts run headless. No
// sound device is needed: the devices play on the clock.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/media_files.h"

namespace orbek::test {
namespace {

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
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "600;playing/1/0,6;stopped/0/0,6;Ein unbekannter Parameter wurde angegeben.\r\n"
              "zu:\r\n");
}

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
    EXPECT_EQ(readFile(dir.file("out.txt")), "welle\r\ngeraet\r\nsofort\r\n");
}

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

TEST(MediaE2E, MciStringsThroughTheWinmmStandIns) {
    TempDir dir;
    writeFile(dir.file("ton.wav"), waveFile(1250));
    writeScript(dir.file("mci.ob3"),
                "^MCI\n°1.3\n"
                "Variable\ta=[SYSTEM.DLLAUFRUF winmm;mciSendStringA;\"open ton.wav alias klang\";0;0;0]\n"
                "Variable\tb=[SYSTEM.DLLAUFRUF winmm;mciSendStringA;\"status klang length\";dauer=20$;40;0]\n"
                "Variable\tc=[SYSTEM.DLLAUFRUF winmm;mciSendStringA;\"status nix mode\";0;0;0]\n"
                "Variable\td=[SYSTEM.DLLAUFRUF winmm;mciGetErrorStringA;275;fehler=100$;200]\n"
                "Variable\te=[SYSTEM.DLLAUFRUF winmm;PlaySoundA;\"ton.wav\";0;0]\n"
                "DateiSchreiben\tout.txt|[a] [b] [dauer] [c] [d] [fehler] [e]|L\n");
    RunResult r = runOrbek(dir, "mci");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "0 0 1250 263 1 Die angegebene Datei wurde nicht gefunden. 1\r\n");
}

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
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // 320 x 240 pixels at 15 twips per pixel.
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "84,7;63,5;84,7;1\r\nzu:\r\ngewartet\r\ndanach:\r\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Keine Video-Datei angegeben!"), std::string::npos);
    EXPECT_NE(r.dialogs[1].find("Video-Datei nicht gefunden:\\r\\nfehlt.avi"), std::string::npos)
        << r.dialogs[1];
}

}  // namespace
}  // namespace orbek::test
