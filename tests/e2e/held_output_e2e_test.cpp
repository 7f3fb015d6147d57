// End to end: appended output that `DateiSchreiben … |A` holds back reaches its file before
// anything can observe it: a read, a started program, a dialog, a wait, every kind of end, and
// a failed flush is reported as the write's own failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

constexpr const char* kHeader = "^Halten\n°1.3\n";
// Appends three lines: the first creates the file, the second appends and keeps it open, the
// third is held back.
constexpr const char* kThreeAppends =
    "DateiSchreiben\taus.txt|eins|A\n"
    "DateiSchreiben\taus.txt|zwei|A\n"
    "DateiSchreiben\taus.txt|drei|A\n";
constexpr const char* kThreeLines = "eins\r\nzwei\r\ndrei\r\n";
// Runs for minutes without any point that would write held output.
constexpr const char* kEndlessLoop = "Schleife\t|Z'i'S'1'E'1000000000'\nSchleifenEnde\t\n";

// Starts build/orbek on a script in `dir`, headless, with the three end signals at their
// default action whatever the test runner set; `environment` adds NAME=value pairs.
pid_t startOrbek(const TempDir& dir, const std::string& script,
                 const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const std::string exe = orbekExe();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("ORBEK_HEADLESS", "1", 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int devNull = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(devNull, fd);
    ::execl(exe.c_str(), exe.c_str(), script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

// The wait status of `pid`; it is killed when it has not ended within ten seconds.
int waitForEnd(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return status;
}

// Waits until `path` holds `content` (at most ten seconds).
bool waitForContent(const std::string& path, const std::string& content) {
    for (int i = 0; i < 1000; ++i) {
        if (readFile(path) == content) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(HeldOutputE2E, HeldLinesAreSeenByReadsStartedProgramsAndWaits) {
    struct Case {
        const char* name;
        std::string lines;   // the appends and what observes them
        const char* result;  // the file the observer leaves
    };
    const Case cases[] = {
        {"a read from the start",
         std::string(kThreeAppends) +
             "DateiLesen\tx=aus.txt|Z'3'\nDateiSchreiben\tergebnis.txt|[x]|L\n",
         "drei\r\n"},
        {"a started program",
         std::string(kThreeAppends) + "Starten\t/bin/cp aus.txt ergebnis.txt|W\n", kThreeLines},
        // The copy, started before the held line came, runs while the script waits.
        {"a wait",
         "DateiSchreiben\taus.txt|eins|A\nDateiSchreiben\taus.txt|zwei|A\n"
         "Starten\t/bin/sh -c \"sleep 0.4; cp aus.txt ergebnis.txt\"\n"
         "DateiSchreiben\taus.txt|drei|A\nWarten\tP'1'\n",
         kThreeLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeScript(dir.file("halten.ob3"), kHeader + c.lines);
        RunResult r = runOrbek(dir, "halten");
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(readFile(dir.file("ergebnis.txt")), c.result);
        EXPECT_EQ(readFile(dir.file("aus.txt")), kThreeLines);
    }
}

// A sequential read of the file being appended to sees every line appended before it, also
// while its read-ahead block holds the file's earlier state.
TEST(HeldOutputE2E, ASequentialReadOfTheHeldFileSeesEachAppend) {
    TempDir dir;
    writeScript(dir.file("halten.ob3"),
                std::string(kHeader) +
                    "DateiSchreiben\taus.txt|eins|A\n"
                    "DateiSchreiben\taus.txt|zwei|A\n"
                    "DateiLesen\ta=aus.txt|N\n"
                    "DateiSchreiben\taus.txt|drei|A\n"
                    "DateiLesen\tb=aus.txt|N\n"
                    "DateiSchreiben\taus.txt|vier|A\n"
                    "DateiLesen\tc=aus.txt|N\n"
                    "DateiLesen\td=aus.txt|N\n"
                    "DateiSchreiben\tergebnis.txt|[a] [b] [c] [d] [DATEI.ENDE]|L\n");
    RunResult r = runOrbek(dir, "halten");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("ergebnis.txt")), "eins zwei drei vier -1\r\n");
}

// The read-ahead block does not outlive a change of the file by another program while the
// script waits (the new content is longer, so that the size tells even with coarse file times).
TEST(HeldOutputE2E, ASequentialReadSeesAFileRewrittenDuringAWait) {
    TempDir dir;
    writeFile(dir.file("ein.txt"), "eins\r\nzwei\r\ndrei\r\n");
    writeScript(dir.file("lesen.ob3"),
                std::string(kHeader) +
                    "DateiLesen\ta=ein.txt|N\n"
                    "Starten\t/bin/sh -c \"sleep 0.3; printf "
                    "'EINS\\r\\nZWEI\\r\\nDREI\\r\\nVIER\\r\\n' > ein.txt\"\n"
                    "DateiLesen\tb=ein.txt|N\n"
                    "Warten\tP'1'\n"
                    "DateiLesen\tc=ein.txt|N\n"
                    "DateiSchreiben\tergebnis.txt|[a] [b] [c]|L\n");
    RunResult r = runOrbek(dir, "lesen");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("ergebnis.txt")), "eins zwei DREI\r\n");
}

// More than the buffer holds, in many short lines and in one line longer than the buffer.
TEST(HeldOutputE2E, OutputBeyondTheBufferArrivesWholeAndInOrder) {
    TempDir dir;
    writeScript(dir.file("halten.ob3"),
                std::string(kHeader) +
                    "Variable\tlang=x\n"
                    "Schleife\t|Z'k'S'1'E'17'\nVariable\tlang=[lang][lang]\nSchleifenEnde\t\n"
                    "Schleife\t|Z'i'S'1'E'6000'\n"
                    "DateiSchreiben\taus.txt|Zeile [i] mit etwas Text dahinter|A\n"
                    "Wenn\t[i]=3000\nDateiSchreiben\taus.txt|[lang]|A\nEndeWenn\t\n"
                    "SchleifenEnde\t\n");
    RunResult r = runOrbek(dir, "halten");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    std::string expected;
    for (int i = 1; i <= 6000; ++i) {
        expected += "Zeile " + std::to_string(i) + " mit etwas Text dahinter\r\n";
        if (i == 3000) expected += std::string(131072, 'x') + "\r\n";
    }
    const std::string got = readFile(dir.file("aus.txt"));
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

TEST(HeldOutputE2E, HeldLinesReachTheFileAtEveryKindOfEnd) {
    struct Case {
        const char* name;
        const char* ending;
        const char* answers;
    };
    const Case cases[] = {
        {"normal end", "", ""},
        {"end command", "Abbruch\t\n", ""},
        // The error box is answered with Abort, which ends the program.
        {"runtime error", "Variable\tx=1/0|C\nDateiSchreiben\taus.txt|danach|A\n", "3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeScript(dir.file("halten.ob3"), std::string(kHeader) + kThreeAppends + c.ending);
        RunResult r = runOrbek(dir, "halten", c.answers);
        EXPECT_EQ(readFile(dir.file("aus.txt")), kThreeLines) << r.log;
    }
}

TEST(HeldOutputE2E, HeldLinesReachTheFileWhenASignalEndsTheProgram) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        writeScript(dir.file("halten.ob3"), std::string(kHeader) + kThreeAppends + kEndlessLoop);
        const pid_t pid = startOrbek(dir, "halten");
        ASSERT_GT(pid, 0);
        // Two lines are written at once; the third follows within microseconds.
        EXPECT_TRUE(waitForContent(dir.file("aus.txt"), "eins\r\nzwei\r\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(readFile(dir.file("aus.txt")), "eins\r\nzwei\r\n") << "the line is not held";
        ::kill(pid, sig);
        const int status = waitForEnd(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(readFile(dir.file("aus.txt")), kThreeLines);
    }
}

// The dialog log is a FIFO here: the runtime writes its entry while it is in the dialog, and
// the test looks at the file at that moment. The runtime error comes from a `Variable` line,
// which itself leaves held output alone: the dialog is what writes it.
TEST(HeldOutputE2E, HeldLinesReachTheFileBeforeADialogShows) {
    TempDir dir;
    writeScript(dir.file("halten.ob3"), std::string(kHeader) + kThreeAppends +
                                            "Variable\tx=1/0|C\n" +
                                            "DateiSchreiben\taus.txt|vier|A\n" + kEndlessLoop);
    const std::string fifo = dir.file("dialoge.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    writeFile(dir.file("antworten.txt"), "5\n");  // Ignore: the script goes on
    const pid_t pid = startOrbek(
        dir, "halten", {{"ORBEK_DIALOG_LOG", fifo}, {"ORBEK_ANSWERS", dir.file("antworten.txt")}});
    ASSERT_GT(pid, 0);
    // Should the runtime never show the dialog, a writer of our own ends the wait.
    std::atomic<bool> opened{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !opened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (opened) return;
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    const std::string atDialog = readFile(dir.file("aus.txt"));
    opened = true;
    std::string entry;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
        entry.append(buf, static_cast<std::size_t>(n));
        if (entry.find('\n') != std::string::npos) break;
    }
    EXPECT_EQ(atDialog, kThreeLines);
    EXPECT_NE(entry.find("Division durch 0"), std::string::npos) << entry;
    // The line after the dialog is held back while the loop runs; the signal writes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(readFile(dir.file("aus.txt")), kThreeLines);
    ::kill(pid, SIGTERM);
    waitForEnd(pid);
    ::close(fd);
    watchdog.join();
    EXPECT_EQ(readFile(dir.file("aus.txt")), std::string(kThreeLines) + "vier\r\n");
}

// A write that fails when held output is flushed is reported as the write's own failure, with
// the file's name, before the next command runs. The file may grow to 1 KiB only.
TEST(HeldOutputE2E, AFailedFlushIsReportedAsAWriteError) {
    TempDir dir;
    writeScript(dir.file("halten.ob3"),
                std::string(kHeader) +
                    "Variable\tlang=x\n"
                    "Schleife\t|Z'k'S'1'E'11'\nVariable\tlang=[lang][lang]\nSchleifenEnde\t\n"
                    "DateiSchreiben\taus.txt|eins|A\n"
                    "DateiSchreiben\taus.txt|[lang]|A\n"
                    "Starten\t/bin/true|W\n"
                    "DateiSchreiben\tweiter.txt|[FEHLER.NUMMER]|L\n");
    RunResult r = runOrbekWith(dir, "halten", "5\n", "",
                               "sh -c 'trap \"\" XFSZ; ulimit -f 2; exec \"$0\" \"$@\"'");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Fehlschlag beim Schreiben in Datei\\r\\naus.txt"),
              std::string::npos)
        << r.dialogs[0];
    EXPECT_TRUE(readFile(dir.file("aus.txt")).starts_with("eins\r\n"));
    EXPECT_EQ(readFile(dir.file("weiter.txt")).empty(), false);
}

}  // namespace
}  // namespace orbek::test
