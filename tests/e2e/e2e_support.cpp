// Running the built executable.
#include "e2e/e2e_support.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "support/xvfb_display.h"

namespace orbek::test {

std::string orbekExe() { return std::string(ORBEK_BINARY_DIR) + "/orbek"; }

void writeScript(const std::string& path, const std::string& listing) {
    writeFile(path, compiled(listing));
}

namespace {

RunResult runWith(const TempDir& dir, const std::string& args, const std::string& answers,
                  const std::string& environment, const std::string& wrapper,
                  const std::string& exe) {
    const std::string log = dir.file(".dialogs.jsonl");
    const std::string answerFile = dir.file(".answers.txt");
    // Emptying the log first keeps dialogs of an earlier run in the same directory out of this
    // result.
    writeFile(log, "");
    writeFile(answerFile, answers);
    // DISPLAY and WAYLAND_DISPLAY are removed so the run cannot reach a real screen, and
    // `environment` comes after the fixed variables so env lets it override them; all output goes
    // to /dev/null, so what the program reported reaches the test only through the dialog log.
    const std::string cmd = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY" +
                            " ORBEK_HEADLESS=1 ORBEK_DIALOG_LOG='" + log + "' ORBEK_ANSWERS='" +
                            answerFile + "' XDG_DATA_HOME='" + dir.path() + "/.xdg' " +
                            environment + " " + wrapper + " '" + exe + "' " + args +
                            " </dev/null >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    RunResult r;
    // A run ended by a signal gives -1 instead of an exit code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = readFile(log);
    std::istringstream in(r.log);
    std::string line;
    // Each non-empty line of the log is one dialog record, which tests count and search.
    while (std::getline(in, line))
        if (!line.empty()) r.dialogs.push_back(line);
    return r;
}

}  // namespace

RunResult runOrbek(const TempDir& dir, const std::string& args, const std::string& answers,
                   const std::string& exe) {
    // An empty `exe` picks the built orbek binary.
    return runWith(dir, args, answers, "", "", exe.empty() ? orbekExe() : exe);
}

RunResult runOrbekWith(const TempDir& dir, const std::string& args, const std::string& answers,
                       const std::string& environment, const std::string& wrapper) {
    return runWith(dir, args, answers, environment, wrapper, orbekExe());
}

// The helper's window "Fremdes Fenster" (class Fremd) on the display in DISPLAY, once it has
// taken the keyboard focus (its key log exists); 0 when it did not come up.
pid_t startForeignWindow(const std::string& keyLog) {
    const pid_t client = startProgram(std::string(ORBEK_BINARY_DIR) + "/orbek_x_client",
                                      {"Fremdes Fenster", "Fremd", keyLog});
    // Waits up to 5000 ms for the key log; if it never appears, the client is terminated and
    // reaped so no stray process stays, and 0 is returned. A failed start (0 or below) is passed
    // back as it is.
    if (client > 0 && !waitForFile(keyLog, 5000)) {
        ::kill(client, SIGTERM);
        waitProgram(client, 5000);
        return 0;
    }
    return client;
}

}  // namespace orbek::test
