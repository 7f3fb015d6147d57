// End to end: DLL calls from scripts run by the built executable, into libc, the project's test
// library and the Win32 stand-ins, each checked against the runtime's own layers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Full path of the project's test library in the build folder; the scripts below pass this path,
// not a bare name, so the runtime loads that exact file.
const std::string kTestLib = std::string(ORBEK_BINARY_DIR) + "/liborbek_testlib.so";

// Builds the name that GetComputerNameA is expected to report: the host name up to its first dot,
// with ASCII letters made upper case, so "build-01.lab" gives "BUILD-01".
std::string hostLabelUpper() {
    // Zeroed, and gethostname is given one byte less than the buffer, so the text always ends in a
    // NUL even when the name is cut short or the call fails (then the result is empty).
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string s(host);
    // With no dot, find yields npos and substr keeps the whole name.
    s = s.substr(0, s.find('.'));
    // Only a to z change; digits, hyphens and any non-ASCII bytes stay as they are.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Each call's return value goes to one variable and each written-back argument to another: strcpy
// fills puffer with "kopiert", and the four test-library calls return 16, 8, 32 and 11 while
// writing back -14, 254, -99 and "GROSS;KLEIN". The quoted semicolon in "gross;klein" stays inside
// one argument. The decimal comma in -41,5 is read as a number, and the expected 42 means abs got
// a whole number of magnitude 42.
TEST(DllE2E, LibcAndTheTestLibraryWithValuesWrittenBack) {
    TempDir dir;
    // Variable names ignore letter case, so results and written-back values get their own names.
    writeScript(dir.file("dll.ob3"),
                "^DLL\n°1.3\n"
                "Variable\ta=[SYSTEM.DLLAUFRUF libc.so.6;strlen;\"hallo\"]\n"
                "Variable\tb=[SYSTEM.DLLAUFRUF libc.so.6;abs;-41,5]\n"
                "Variable\tp=[SYSTEM.DLLAUFRUF libc.so.6;getpid]\n"
                "Variable\tc=[SYSTEM.DLLAUFRUF libc.so.6;strcpy;puffer=10$;\"kopiert\"]\n"
                "Variable\tn=[SYSTEM.DLLAUFRUF " +
                    kTestLib +
                    ";tl_double16;wort=-7%]\n"
                    "Variable\tx=[SYSTEM.DLLAUFRUF " +
                    kTestLib +
                    ";tl_invert8;byte=1!]\n"
                    "Variable\tl=[SYSTEM.DLLAUFRUF " +
                    kTestLib +
                    ";tl_negate32;lang=99]\n"
                    "Variable\tu=[SYSTEM.DLLAUFRUF " +
                    kTestLib +
                    ";tl_upper;text=\"gross;klein\"]\n"
                    "Variable\tf=[SYSTEM.DLLAUFRUF " +
                    kTestLib +
                    ";tl_fill;voll=3$;6]\n"
                    "DateiSchreiben\tout.txt|[a];[b];[puffer];[n];[wort];[x];[byte];[l];[lang];[u];"
                    "[text];[f];[voll]|L\n"
                    "DateiSchreiben\tpid.txt|[p]|L\n");
    // No input lines are given, and none are needed: the run is expected to open no dialog at all.
    RunResult r = runOrbek(dir, "dll");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "5;42;kopiert;16;-14;8;254;32;-99;11;GROSS;KLEIN;5;Hallo\r\n");
    // getpid answers with this run's real process number, so only 0 is excluded.
    EXPECT_NE(readFile(dir.file("pid.txt")), "0\r\n");
}

// A library that cannot be loaded and a function that cannot be found each open one error dialog,
// and the calls yield empty values, hence "<><>".
TEST(DllE2E, MissingLibraryAndFunctionShowTheirTexts) {
    TempDir dir;
    writeScript(dir.file("fehlt.ob3"),
                "^Fehlt\n°1.3\n"
                "Variable\ta=[SYSTEM.DLLAUFRUF bar.dll;Foo;1]\n"
                "Variable\tb=[SYSTEM.DLLAUFRUF kernel32.dll;Foo]\n"
                "DateiSchreiben\tout.txt|<[a]><[b]>|L\n");
    // Two input lines, one for each of the two dialogs in the order they appear.
    RunResult r = runOrbek(dir, "fehlt", "5\n5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("\"title\":\"LoadLibrary\""), std::string::npos) << r.dialogs[0];
    // The doubled backslashes match the JSON escape of a CR LF inside the dialog text.
    EXPECT_NE(r.dialogs[0].find("\"text\":\"Die Bibliothek\\r\\n"), std::string::npos);
    EXPECT_NE(r.dialogs[0].find("bar.dll\\r\\n konnte nicht geladen werden"), std::string::npos);
    EXPECT_NE(r.dialogs[1].find("\"title\":\"GetProcAddress\""), std::string::npos);
    EXPECT_NE(r.dialogs[1].find("Funktion Fooin kernel32.dll nicht gefunden"), std::string::npos)
        << r.dialogs[1];
    EXPECT_EQ(readFile(dir.file("out.txt")), "<><>\r\n");
}

TEST(DllE2E, KernelStandInsAgainstOurOwnLayers) {
    TempDir dir;
    // The source file for CopyFileA; it must exist before the script runs.
    writeFile(dir.file("quelle.txt"), "Inhalt");
    writeScript(
        dir.file("k32.ob3"),
        "^K32\n°1.3\n"
        // INI: written by the stand-in, read by IniLesen, and the other way round.
        "Variable\tw=[SYSTEM.DLLAUFRUF "
        "kernel32;WritePrivateProfileStringA;\"Abschnitt\";\"Schluessel\";\"Wert "
        "1\";\"test.ini\"]\n"
        "IniLesen\tv=test.ini|Abschnitt|Schluessel|\n"
        "IniSchreiben\ttest.ini|Abschnitt|Zahl|-42\n"
        "Variable\tg=[SYSTEM.DLLAUFRUF "
        "kernel32;GetPrivateProfileStringA;\"Abschnitt\";\"Zahl\";\"\";gelesen=20$;40;\"test.ini\"]"
        "\n"
        "Variable\ti=[SYSTEM.DLLAUFRUF "
        "kernel32;GetPrivateProfileIntA;\"Abschnitt\";\"Zahl\";7;\"test.ini\"]\n"
        "Variable\tj=[SYSTEM.DLLAUFRUF "
        "kernel32;GetPrivateProfileIntA;\"Abschnitt\";\"fehlt\";7;\"test.ini\"]\n"
        "DateiSchreiben\tout.txt|ini [w] [v] [g] [gelesen] [i] [j]|L\n"
        // Ticks increase across a sleep of 60 ms.
        "Variable\tt1=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
        "Variable\ts=[SYSTEM.DLLAUFRUF kernel32;Sleep;60]\n"
        "Variable\tt2=[SYSTEM.DLLAUFRUF kernel32;GetTickCount]\n"
        "Variable\td=[t2]-[t1]|C\n"
        "Wenn\t[d]>=60\nDateiSchreiben\tout.txt|ticks ok|A\nEndeWenn\n"
        // Folders as the built-ins name them.
        "Variable\tn=[SYSTEM.DLLAUFRUF kernel32;GetWindowsDirectoryA;wordner=260$;260]\n"
        "Variable\tm=[SYSTEM.DLLAUFRUF kernel32;GetSystemDirectoryA;sysdir=260$;260]\n"
        "Variable\tk=[SYSTEM.DLLAUFRUF kernel32;GetTempPathA;260;temp=260$]\n"
        "Variable\tz=[SYSTEM.DLLAUFRUF kernel32;GetWindowsDirectoryA;eng=2$;2]\n"
        "DateiSchreiben\twin.txt|[wordner];[WINDIR];[sysdir];[WINSYSDIR];[temp];[TEMPPFAD];[z]<["
        "eng]>|L\n"
        // Computer name and text length.
        "Variable\tc=[SYSTEM.DLLAUFRUF kernel32;GetComputerNameA;rechner=100$;laenge=200]\n"
        "Variable\tl=[SYSTEM.DLLAUFRUF kernel32;lstrlenA;\"sieben\"]\n"
        "Variable\tr=[SYSTEM.DLLAUFRUF kernel32;RtlMoveMemory;M=5$;\"abcdef\";3]\n"
        "DateiSchreiben\tout.txt|name [c] [rechner] [laenge] len [l] move <[M]>|A\n"
        // Files, checked with the file layer's own values.
        "Variable\tcp=[SYSTEM.DLLAUFRUF kernel32;CopyFileA;\"quelle.txt\";\"kopie.txt\";1]\n"
        "Variable\tcq=[SYSTEM.DLLAUFRUF kernel32;CopyFileA;\"quelle.txt\";\"kopie.txt\";1]\n"
        "Variable\tce=[SYSTEM.DLLAUFRUF kernel32;GetLastError]\n"
        "Variable\tsa=[SYSTEM.DLLAUFRUF kernel32;SetFileAttributesA;\"kopie.txt\";2]\n"
        "Variable\tga=[SYSTEM.DLLAUFRUF kernel32;GetFileAttributesA;\"kopie.txt\"]\n"
        "Variable\tmv=[SYSTEM.DLLAUFRUF kernel32;MoveFileA;\"kopie.txt\";\"bewegt.txt\"]\n"
        "Variable\tdl=[SYSTEM.DLLAUFRUF kernel32;DeleteFileA;\"quelle.txt\"]\n"
        "Variable\tdm=[SYSTEM.DLLAUFRUF kernel32;DeleteFileA;\"quelle.txt\"]\n"
        "Variable\tde=[SYSTEM.DLLAUFRUF kernel32;GetLastError]\n"
        "Variable\tgm=[SYSTEM.DLLAUFRUF kernel32;GetFileAttributesA;\"quelle.txt\"]\n"
        "Variable\tpe=[SYSTEM.DLLAUFRUF shlwapi;PathFileExistsA;\"bewegt.txt\"]\n"
        "Variable\tdf=[SYSTEM.DLLAUFRUF kernel32;GetDiskFreeSpaceExA;\"\";0;0;0]\n"
        "DateiSchreiben\tout.txt|files [cp] [cq] [ce] [sa] [ga] [DATEI.ATTRIBUTE bewegt.txt] [mv] "
        "[DATEI.INHALT bewegt.txt] [dl] [dm] [de] [gm] [DATEI.EXISTIERT quelle.txt] [pe] [df]|A\n"
        "Variable\tvs=[SYSTEM.DLLAUFRUF version;GetFileVersionInfoSizeA;\"bewegt.txt\";0]\n"
        "Variable\tve=[SYSTEM.DLLAUFRUF kernel32;GetLastError]\n"
        "Variable\tun=[SYSTEM.DLLAUFRUF advapi32.dll;GetUserNameA;benutzer=64$;blen=128]\n"
        "DateiSchreiben\tout.txt|rest [vs] [ve] [un]|A\n"
        "DateiSchreiben\tuser.txt|[benutzer]|L\n");
    RunResult r = runOrbek(dir, "k32");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    // Upper case and cut at the first dot, to match what GetComputerNameA writes into rechner;
    // laenge must come back as its length.
    const std::string host = hostLabelUpper();
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "ini 1 Wert 1 3 -42 -42 7\r\n"
              "ticks ok\r\n"
              "name 1 " +
                  host + " " + std::to_string(host.size()) +
                  " len 6 move <abc>\r\n"
                  "files 1 0 80 1 2 2 1 Inhalt 1 0 2 -1 0 1 1\r\n"
                  "rest 0 1813 1\r\n");
    const std::string win = readFile(dir.file("win.txt"));
    // GetWindowsDirectoryA and WINDIR name the same folder; WINDIR ends with a separator.
    std::string w = win.substr(0, win.find(';'));
    EXPECT_EQ(win.substr(0, 2 * w.size() + 2), w + ";" + w + "\\") << win;
    // GetTempPathA and TEMPPFAD must name the folder from TMPDIR, or /tmp when it is unset,
    // somewhere after a separator.
    EXPECT_NE(win.find(";" + std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")),
              std::string::npos)
        << win;
    // A buffer too small: the size needed, nothing written.
    EXPECT_NE(win.find(";11<>\r\n"), std::string::npos) << win;
    // USER may be unset in the test environment; then the user name is not checked.
    const char* user = std::getenv("USER");
    if (user) {
        EXPECT_EQ(readFile(dir.file("user.txt")), std::string(user) + "\r\n");
    }
}

TEST(DllE2E, MessageBoxAnsweredThroughTheScriptedDialogs) {
    TempDir dir;
    writeScript(dir.file("box.ob3"),
                "^Box\n°1.3\n"
                "Variable\ta=[SYSTEM.DLLAUFRUF user32;MessageBoxA;0;\"Weiter?\";\"Frage\";36]\n"
                "Variable\tb=[SYSTEM.DLLAUFRUF user32;MessageBoxA;0;\"Nur OK\";0;0]\n"
                "DateiSchreiben\tout.txt|[a] [b]|L\n");
    RunResult r = runOrbek(dir, "box", "7\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("\"title\":\"Frage\""), std::string::npos) << r.dialogs[0];
    EXPECT_NE(r.dialogs[0].find("\"text\":\"Weiter?\""), std::string::npos);
    EXPECT_NE(r.dialogs[0].find("\"icon\":\"question\""), std::string::npos);
    EXPECT_NE(r.dialogs[0].find("\"buttons\":\"yesno\""), std::string::npos);
    EXPECT_NE(r.dialogs[1].find("\"title\":\"Fehler\""), std::string::npos) << r.dialogs[1];
    EXPECT_EQ(readFile(dir.file("out.txt")), "7 1\r\n");
}

// touch gets "'neu;x'" and "echo" as two separate file names, quotes and semicolon kept literally.
// A started program gives 42, a missing one gives 2.
TEST(DllE2E, ShellExecuteStartsAProgramWithoutAShell) {
    TempDir dir;
    // The parameter text holds shell syntax; without a shell it is only a file name.
    writeScript(dir.file("start.ob3"),
                "^Start\n°1.3\n"
                "Variable\ta=[SYSTEM.DLLAUFRUF "
                "shell32;ShellExecuteA;0;\"open\";\"/usr/bin/touch\";\"'neu;x' echo\";\"\";1]\n"
                "Variable\tb=[SYSTEM.DLLAUFRUF "
                "shell32;ShellExecuteA;0;\"open\";\"gibtsnicht.exe\";\"\";\"\";1]\n"
                "DateiSchreiben\tout.txt|[a] [b]|L\n");
    RunResult r = runOrbek(dir, "start");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")), "42 2\r\n");
    bool made = false;
    // The started program runs on its own, so the files are polled for up to 100 × 20 ms, about
    // two seconds.
    for (int i = 0; i < 100 && !made; ++i) {
        made = ::access(dir.file("'neu;x'").c_str(), F_OK) == 0 &&
               ::access(dir.file("echo").c_str(), F_OK) == 0;
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(made);
}

}  // namespace
}  // namespace orbek::test
