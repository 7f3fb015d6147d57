// A closed-in runtime for the fuzz targets: every folder the runtime may write to (temp files,
// registry, instance locks, the C: and Z: drives) lies in one private temporary folder, dialogs
// answer from an empty script at once, and the clock never waits.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "interp/host.h"
#include "interp/runtime.h"
#include "platform/scripted_dialogs.h"

namespace orbek::fuzz {

// Creates the folder, points the environment at it and makes it the working folder. Called once
// from LLVMFuzzerInitialize, before any runtime exists (paths are read from the environment
// when first needed).
inline const std::string& sandboxFolder() {
    // The folder stays after the run: with -jobs, libFuzzer writes its logs into it.
    static const std::string folder = [] {
        std::string tmpl = "/tmp/orbek-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        const std::string f = tmpl;
        for (const char* sub : {"/home", "/data", "/config", "/run", "/tmp", "/drive-z"})
            ::mkdir((f + sub).c_str(), 0700);
        ::setenv("HOME", (f + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (f + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (f + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (f + "/run").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (f + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (f + "/config").c_str(), 1);
        ::setenv("TMPDIR", (f + "/tmp").c_str(), 1);
        ::setenv("TEMP", (f + "/tmp").c_str(), 1);
        ::setenv("TMP", (f + "/tmp").c_str(), 1);
        ::setenv("ORBEK_DRIVE_Z", (f + "/drive-z").c_str(), 1);
        ::setenv("ORBEK_HEADLESS", "1", 1);
        ::unsetenv("ORBEK_ANSWERS");
        ::unsetenv("ORBEK_DIALOG_LOG");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (::chdir(f.c_str()) != 0) {
            std::perror("chdir");
            std::abort();
        }
        return f;
    }();
    return folder;
}

// One fresh runtime per input, with dialogs that take their default answers and a clock that
// jumps instead of sleeping, so that no input can make a run wait.
struct FuzzRuntime {
    ScriptedDialogs dialogs;
    FakeClockHost host;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);
};

}  // namespace orbek::fuzz
