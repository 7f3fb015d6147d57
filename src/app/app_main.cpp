// The program entry: --help, --version, --list, then the run with the right drivers.
#include "app/app_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/deferred_dialogs.h"
#include "app/display_check.h"
#include "app/gui_hooks.h"
#include "app/gui_loader.h"
#include "app/hand_over_host.h"
#include "app/startup.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/dialog_log.h"
#include "platform/held_output_dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/terminal_dialogs.h"
#include "script/listing.h"

namespace orbek {

namespace {

constexpr const char* kUsage =
    "Aufruf: orbek [/G<Marke>] [/O<Position>] [/M] SKRIPT[.OB3] [Parameter]\n"
    "        orbek --list SKRIPT.OB3   zeigt ein übersetztes Skript in lesbarer Form\n"
    "        orbek --dde ANWENDUNG THEMA execute|request|poke [TEXT]   DDE mit einem laufenden "
    "Skript\n"
    "        orbek --help | --version\n"
    "\n"
    "Umgebung:\n"
    "  ORBEK_HEADLESS=1        keine Fenster; Dialoge werden aus ORBEK_ANSWERS beantwortet\n"
    "  ORBEK_ANSWERS=DATEI     Antworten für Dialoge, eine je Zeile (Schaltfläche[TAB]Text)\n"
    "  ORBEK_DIALOG_LOG=DATEI  jeder Dialog wird als JSON-Zeile angehängt\n"
    "  ORBEK_WINDIR, ORBEK_SYSDIR, ORBEK_DRIVE_X  Windows-Ordner und Laufwerke\n"
    "  ORBEK_PRINT_DIR=ORDNER  einziger Drucker ist \"PDF\"; jeder Druckauftrag wird "
    "ORDNER/<n>.pdf\n";

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

std::string selfExe() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

int listScript(const char* file) {
    std::string data;
    if (readRegularFile(file, data) != 0) {
        std::fprintf(stderr, "orbek: %s kann nicht gelesen werden\n", file);
        return 2;
    }
    const std::string listing = listCompiled(data, true);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return 0;
}

}  // namespace

int appMain(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!args.empty()) {
        if (args[0] == "--help" || args[0] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (args[0] == "--version") {
            std::printf("orbek %s\n", ORBEK_VERSION);
            return 0;
        }
        if (args[0] == "--dde") return GuiLoader::ddeCommandLine(argc, argv);
        if (args[0] == "--list") {
            if (args.size() < 2) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            return listScript(args[1].c_str());
        }
    }

    const bool headless = envSet("ORBEK_HEADLESS");
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const bool display =
        !headless && displayReachable(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                      runtimeDir ? runtimeDir : "");

    // Qt is not loaded until the script first needs it (a window, a dialog on the display, the
    // clipboard, JScript, the buses): scripts that need none of it start and end without it.
    static int qtArgc = 0;
    qtArgc = argc;
    HandOverHost host;
    GuiLoader gui(qtArgc, argv, display, host);
    TerminalDialogs terminal(stdin, stderr, ::isatty(0) != 0);
    std::unique_ptr<Dialogs> driver;
    if (display) {
        driver = std::make_unique<DeferredDialogs>(gui, terminal);
    } else if (headless) {
        const char* answers = std::getenv("ORBEK_ANSWERS");
        driver = answers ? std::make_unique<ScriptedDialogs>(answers)
                         : std::make_unique<ScriptedDialogs>();
    }
    Dialogs* dialogs = driver ? driver.get() : &terminal;
    std::unique_ptr<DialogLog> log;
    if (const char* logFile = std::getenv("ORBEK_DIALOG_LOG"); logFile && *logFile) {
        log = std::make_unique<DialogLog>(*dialogs, logFile);
        dialogs = log.get();
    }
    HeldOutputFirstDialogs flushFirst(*dialogs);
    dialogs = &flushFirst;

    Runtime rt(*dialogs, host);
    gui.serve(rt);
    rt.events.version = ORBEK_VERSION;
    deferToGui(rt, gui, display);
    StartupInput input{args, selfExe()};
    int code = runMain(rt, input);
    // An asynchronous or endless wait returned from the run: serve events until the end.
    if (!rt.programEnded && rt.Waiting) {
        host.runLoop([&rt] { return rt.programEnded; });
        code = rt.ExitCode;
    }
    gui.endWindows();
    std::fflush(stdout);
    return code & 0xFF;
}

}  // namespace orbek
