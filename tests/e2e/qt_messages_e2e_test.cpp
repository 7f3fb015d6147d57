// End to end, headless: Qt's own warnings stay off the terminal unless ORBEK_DEBUG_QT=1 asks
// for them, and a session without XDG_RUNTIME_DIR gets the runtime's private folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Standard error of the runtime goes to err.txt in the script's folder.
const std::string kKeepStandardError = "sh -c 'exec \"$0\" \"$@\" 2>err.txt'";

TEST(QtMessagesE2E, QtWarningsOnlyWithTheDebugSetting) {
    for (const bool debug : {false, true}) {
        TempDir dir;
        writeScript(dir.file("s.ob3"),
                    "^Fenster\n°1.3\nFenster\t|G'A' W'50' H'30'\n"
                    "DateiSchreiben\taus.txt|[Anzeige.Breite]|L\n");
        const RunResult r =
            runOrbekWith(dir, "s", "", debug ? "ORBEK_DEBUG_QT=1" : "", kKeepStandardError);
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(readFile(dir.file("aus.txt")), "50,00625\r\n");
        const std::string err = readFile(dir.file("err.txt"));
        if (debug)
            EXPECT_NE(err.find("raise()"), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

TEST(QtMessagesE2E, WithoutXdgRuntimeDirTheRuntimeMakesAPrivateFolder) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                "^Fenster\n°1.3\nFenster\t|G'A' W'50' H'30'\n"
                "DateiSchreiben\taus.txt|[%XDG_RUNTIME_DIR%]|L\n");
    const RunResult r =
        runOrbekWith(dir, "s", "", "XDG_RUNTIME_DIR= ORBEK_DEBUG_QT=1", kKeepStandardError);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    const std::string folder = "/tmp/orbek-" + std::to_string(::geteuid());
    EXPECT_EQ(readFile(dir.file("aus.txt")), folder + "\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // Qt found a usable runtime folder: it does not complain, even when asked to speak.
    EXPECT_EQ(readFile(dir.file("err.txt")).find("XDG_RUNTIME_DIR"), std::string::npos);
}

}  // namespace
}  // namespace orbek::test
