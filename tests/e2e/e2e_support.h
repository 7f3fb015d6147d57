// Running the built orbek executable on compiled scripts, headless, with a dialog log.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace orbek::test {

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> dialogs;  // the dialog log, one JSON object per entry
    std::string log;                   // the whole dialog log
};

// Runs `exe` (default: build/orbek) with `args` in folder `cwd`, headless, with the given
// answers, and returns the exit code and the dialog log.
RunResult runOrbek(const TempDir& dir, const std::string& args, const std::string& answers = {},
                   const std::string& exe = {});

// As runOrbek, with extra environment assignments ("NAME=value …", put after the defaults so
// they win) and a wrapper command in front of the executable ("" for none).
RunResult runOrbekWith(const TempDir& dir, const std::string& args, const std::string& answers,
                       const std::string& environment, const std::string& wrapper);

std::string orbekExe();

// Writes a compiled script from a listing into `path`.
void writeScript(const std::string& path, const std::string& listing);

// Starts the test X client's window "Fremdes Fenster" (class Fremd) on the display in DISPLAY
// and waits until it has the keyboard focus (its key log exists); 0 when it did not come up.
pid_t startForeignWindow(const std::string& keyLog);

}  // namespace orbek::test
