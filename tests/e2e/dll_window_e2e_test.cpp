// End to end: the window, screen, pointer and key functions of user32 and gdi32 called from
// scripts, on the runtime's own display windows (offscreen) and on another program's window
// (a private X server), each checked against what the window layer itself reports.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "e2e/e2e_support.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

// The bytes of a base64 text (the script's [CODE.BASE64 …]), up to its line end.
std::string fromBase64(const std::string& text) {
    // Standard Base64 decoding. It stops at the first character outside the alphabet, so "="
    // padding and the CR LF that readFile returns both end it. Traced for "AQ==": A adds 0 and Q
    // adds 16. After Q the count reaches 12, so 4 bits are left over and (16 >> 4) & 0xFF = 1 is
    // emitted. The first "=" then stops decoding, giving one byte 0x01.
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Older bits are shifted out of the top as the value wraps, which unsigned arithmetic allows.
    // Only the low count+8 bits are ever read, and count is below 8 after each byte.
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t v = alphabet.find(c);
        if (v == std::string::npos) break;
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The 32-bit numbers of a RECT or POINT that a script wrote out.
std::vector<std::int32_t> numbersIn(const std::string& bytes) {
    // Splits the bytes into consecutive 4-byte groups in host byte order. A 16-byte RECT gives
    // four numbers and a POINT gives two; 1 to 3 leftover bytes are dropped.
    std::vector<std::int32_t> out;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::int32_t v;
        // memcpy because the string's data has no alignment for int32_t.
        std::memcpy(&v, bytes.data() + at, 4);
        out.push_back(v);
    }
    return out;
}

// A raw 16-byte argument that receives a RECT.
const std::string kRectArg = "\"0123456789abcdef\"?";

// gleich counts three agreements with Anzeige.NUMMER: the foreground window, FindWindowA with the
// title in lower case, and the process number written back by GetWindowThreadProcessId.
TEST(DllWindowE2E, OwnWindowThroughTheWindowFunctions) {
    TempDir dir;
    writeScript(
        dir.file("eigen.ob3"),
        "^Eigen\n°1.3\n"
        "Fenster\tErstes|G'Haupt' X'10' Y'20' W'100' H'50'\n"
        "Variable\th=[Anzeige.NUMMER]\n"
        "Variable\tf=[SYSTEM.DLLAUFRUF user32;GetForegroundWindow]\n"
        "Variable\tg=[SYSTEM.DLLAUFRUF user32;FindWindowA;0;\"erstes\"]\n"
        "Variable\tt=[SYSTEM.DLLAUFRUF user32;GetWindowTextA;[h];titel=50$;50]\n"
        "Variable\tk=[SYSTEM.DLLAUFRUF user32;GetWindowTextA;[h];kurz=3$;3]\n"
        "Variable\tl=[SYSTEM.DLLAUFRUF user32;GetWindowTextLengthA;[h]]\n"
        "Variable\ts=[SYSTEM.DLLAUFRUF user32;SetWindowTextA;[h];\"Zweites\"]\n"
        // Negative positions: the RECT's bytes hold no NUL, which would end the text.
        "Variable\tm=[SYSTEM.DLLAUFRUF user32;MoveWindow;[h];-300;-250;200;100;1]\n"
        "Variable\tr=[SYSTEM.DLLAUFRUF user32;GetWindowRect;[h];rechteck=" +
            kRectArg +
            "]\n"
            "Variable\tc=[SYSTEM.DLLAUFRUF user32;GetClientRect;[h];innen=" +
            kRectArg +
            "]\n"
            "Variable\tp=[SYSTEM.DLLAUFRUF user32;SetWindowPos;[h];0;7;9;0;0;5]\n"
            "Variable\tx=[Anzeige.X]\n"
            "Variable\tv1=[SYSTEM.DLLAUFRUF user32;IsWindowVisible;[h]]\n"
            "Variable\tw1=[SYSTEM.DLLAUFRUF user32;ShowWindow;[h];3]\n"
            "Variable\tz=[SYSTEM.DLLAUFRUF user32;IsZoomed;[h]]\n"
            "Variable\tw2=[SYSTEM.DLLAUFRUF user32;ShowWindow;[h];0]\n"
            "Variable\tv2=[SYSTEM.DLLAUFRUF user32;IsWindowVisible;[h]]\n"
            "Variable\ti=[SYSTEM.DLLAUFRUF user32;IsWindow;[h]]\n"
            "Variable\tn=[SYSTEM.DLLAUFRUF user32;IsWindow;12345]\n"
            "Variable\tpid=[SYSTEM.DLLAUFRUF user32;GetWindowThreadProcessId;[h];prozess=0]\n"
            "Variable\tgleich=0\n"
            "Wenn\t[f]=[h]\nVariable\tgleich=1\nEndeWenn\n"
            "Wenn\t[g]=[h]\nVariable\tgleich=[gleich]+1|C\nEndeWenn\n"
            "Wenn\t[pid]=[prozess]\nVariable\tgleich=[gleich]+1|C\nEndeWenn\n"
            "DateiSchreiben\tout.txt|[gleich] [t] <[titel]> [k] <[kurz]> [l] [s] [Anzeige.TITEL] "
            "[m] [r] [c] [p] [x] [v1] [w1] [z] [w2] [v2] [i] [n]|L\n"
            "DateiSchreiben\trect.txt|[CODE.BASE64 [rechteck]]|L\n");
    // Expected values traced: a 3-byte buffer gets "Er" and returns 2. SetWindowPos moves to x = 7
    // px, read back as 1,85. IsZoomed is 1 after ShowWindow 3, IsWindowVisible is 0 after
    // ShowWindow 0, and the made-up handle 12345 is not a window.
    RunResult r = runOrbek(dir, "eigen");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    // 7 px are 1,85 mm; headless windows have no frame.
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "3 6 <Erstes> 2 <Er> 6 1 Zweites 1 1 1 1 1,85 1 1 1 1 0 1 0\r\n");
    // MoveWindow to -300, -250 with size 200 × 100 gives right = -300 + 200 = -100 and bottom =
    // -250 + 100 = -150.
    EXPECT_EQ(numbersIn(fromBase64(readFile(dir.file("rect.txt")))),
              (std::vector<std::int32_t>{-300, -250, -100, -150}));
}

// An unknown GetSystemMetrics index (9999) gives 0. Each GetAsyncKeyState call reports a key press
// only once: 0 before SENDETASTEN, 1 at the next call and 0 again after that.
TEST(DllWindowE2E, ScreenPointerKeysAndDrawingLayer) {
    TempDir dir;
    writeScript(
        dir.file("schirm.ob3"),
        "^Schirm\n°1.3\n"
        "Fenster\tBild|G'Bild' X'0' Y'0' W'50' H'50'\n"
        "Grafik\tC'12'F'0'X'0'Y'0'W'20'H'20'R\n"
        "Variable\th=[Anzeige.NUMMER]\n"
        "Variable\tsx=[SYSTEM.DLLAUFRUF user32;GetSystemMetrics;0]\n"
        "Variable\tsy=[SYSTEM.DLLAUFRUF user32;GetSystemMetrics;1]\n"
        "Variable\tsm=[SYSTEM.DLLAUFRUF user32;GetSystemMetrics;80]\n"
        "Variable\tsu=[SYSTEM.DLLAUFRUF user32;GetSystemMetrics;9999]\n"
        "Variable\tsc=[SYSTEM.DLLAUFRUF user32;SetCursorPos;-257;-300]\n"
        "Variable\tgc=[SYSTEM.DLLAUFRUF user32;GetCursorPos;punkt=\"01234567\"?]\n"
        "Variable\tdc=[SYSTEM.DLLAUFRUF user32;GetDC;[h]]\n"
        "Variable\tpx=[SYSTEM.DLLAUFRUF gdi32;GetPixel;[dc];5;5]\n"
        "Variable\tpa=[SYSTEM.DLLAUFRUF gdi32;GetPixel;[dc];-1;5]\n"
        "Variable\tdpi=[SYSTEM.DLLAUFRUF gdi32;GetDeviceCaps;[dc];88]\n"
        "Variable\thr=[SYSTEM.DLLAUFRUF gdi32;GetDeviceCaps;[dc];8]\n"
        "Variable\trd=[SYSTEM.DLLAUFRUF user32;ReleaseDC;[h];[dc]]\n"
        "Variable\tpr=[SYSTEM.DLLAUFRUF gdi32;GetPixel;[dc];5;5]\n"
        "Variable\tk0=[SYSTEM.DLLAUFRUF user32;GetAsyncKeyState;65]\n"
        "Variable\tSENDETASTEN=a\n"
        "Variable\tk1=[SYSTEM.DLLAUFRUF user32;GetAsyncKeyState;65]\n"
        "Variable\tk2=[SYSTEM.DLLAUFRUF user32;GetAsyncKeyState;65]\n"
        // 5 px are 1,3 mm: the drawing layer's own answer for the same pixel.
        "DateiSchreiben\tout.txt|[sx] [sy] [sm] [su] [sc] [gc] [px] [Anzeige.FARBE 1,3;1,3] "
        "[pa] [dpi] [hr] [rd] [pr] [k0] [k1] [k2]|L\n"
        "DateiSchreiben\tpunkt.txt|[CODE.BASE64 [punkt]]|L\n");
    RunResult r = runOrbek(dir, "schirm");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // The drawn rectangle is red (255); a point outside and a released context give
    // CLR_INVALID; the key was pressed once since the first question.
    EXPECT_EQ(readFile(dir.file("out.txt")), "1024 768 1 0 1 1 255 255 -1 96 1024 1 -1 0 1 0\r\n");
    // -257 has no zero byte among its four bytes, unlike -256, so the written-back POINT reaches
    // CODE.BASE64 whole.
    EXPECT_EQ(numbersIn(fromBase64(readFile(dir.file("punkt.txt")))),
              (std::vector<std::int32_t>{-257, -300}));
}

// Without a private X server the test is skipped. DISPLAY is set here for the foreign client and
// passed again to the runtime's process.
TEST(DllWindowE2E, AnotherProgramsWindowThroughTheForeignLayer) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string keys = dir.file("keys.txt");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    const pid_t client = startForeignWindow(keys);
    // A failed start ends the test before the script runs.
    ASSERT_GT(client, 0);
    writeScript(dir.file("fremd.ob3"),
                "^Fremd\n°1.3\n"
                "Variable\th=[SYSTEM.DLLAUFRUF user32;FindWindowA;0;\"Fremdes Fenster\"]\n"
                "Variable\thk=[SYSTEM.DLLAUFRUF user32;FindWindowA;\"Fremd\";0]\n"
                "Variable\tt=[SYSTEM.DLLAUFRUF user32;GetWindowTextA;[h];titel=50$;50]\n"
                "Variable\tm=[SYSTEM.DLLAUFRUF user32;MoveWindow;[h];-300;-250;200;100;1]\n"
                "Variable\ts=[SYSTEM.DLLAUFRUF user32;SetWindowTextA;[h];\"Umbenannt\"]\n"
                "Variable\tv=[SYSTEM.DLLAUFRUF user32;IsWindowVisible;[h]]\n"
                "Variable\tpid=[SYSTEM.DLLAUFRUF user32;GetWindowThreadProcessId;[h];prozess=0]\n"
                "Variable\tgleich=0\n"
                "Wenn\t[h]=[hk]\nVariable\tgleich=1\nEndeWenn\n"
                "DateiSchreiben\tout.txt|[gleich] [t] [titel] [m] [s] [v] [prozess] "
                "[FENSTERTITEL umbenannt]|L\n"
                // The X server applies the move on its own time.
                "Warten\tP'0,3'\n"
                "Variable\tr=[SYSTEM.DLLAUFRUF user32;GetWindowRect;[h];nachher=" +
                    kRectArg +
                    "]\n"
                    "DateiSchreiben\trect.txt|[CODE.BASE64 [nachher]]|L\n"
                    "Variable\tw=[SYSTEM.DLLAUFRUF user32;ShowWindow;[h];0]\n"
                    "Variable\tv=[SYSTEM.DLLAUFRUF user32;IsWindowVisible;[h]]\n"
                    "DateiSchreiben\tout.txt|[w] [v]|A\n");
    const RunResult r = runOrbekWith(dir, "fremd", "", "DISPLAY=" + xvfb.name(), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // 15 is the length of "Fremdes Fenster". The process number must equal the client's, and
    // FENSTERTITEL finds the new title even when it is asked for in lower case.
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "1 15 Fremdes Fenster 1 1 1 " + std::to_string(client) + " Umbenannt\r\n1 0\r\n");
    // The same rectangle as for the own window, read after the wait in the script.
    EXPECT_EQ(numbersIn(fromBase64(readFile(dir.file("rect.txt")))),
              (std::vector<std::int32_t>{-300, -250, -100, -150}));
    ::kill(client, SIGTERM);
    // Ends the foreign client and reaps it, with a limit of 5000.
    waitProgram(client, 5000);
}

}  // namespace
}  // namespace orbek::test
