// The program entry: --help, --version, --list, then the run with the right drivers.
#include "app/app_main.h"

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/display_check.h"
#include "app/gui_host.h"
#include "app/runtime_wiring.h"
#include "app/startup.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "script/listing.h"
#include "platform/dialog_log.h"
#include "ui/qt/dde_bus.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/qt_host.h"
#include "ui/qt/qt_input.h"
#include "ui/qt/qt_window_system.h"
#include "ui/qt/window_event_adapter.h"
#include "platform/scripted_dialogs.h"
#include "platform/terminal_dialogs.h"

namespace orbek {

namespace {

constexpr const char* kUsage =
    "Aufruf: orbek [/G<Marke>] [/O<Position>] [/M] SKRIPT[.OB3] [Parameter]\n"
    "        orbek --list SKRIPT.OB3   zeigt ein übersetztes Skript in lesbarer Form\n"
    "        orbek --dde ANWENDUNG THEMA execute|request|poke [TEXT]   DDE mit einem laufenden Skript\n"
    "        orbek --help | --version\n"
    "\n"
    "Umgebung:\n"
    "  ORBEK_HEADLESS=1        keine Fenster; Dialoge werden aus ORBEK_ANSWERS beantwortet\n"
    "  ORBEK_ANSWERS=DATEI     Antworten für Dialoge, eine je Zeile (Schaltfläche[TAB]Text)\n"
    "  ORBEK_DIALOG_LOG=DATEI  jeder Dialog wird als JSON-Zeile angehängt\n"
    "  ORBEK_WINDIR, ORBEK_SYSDIR, ORBEK_DRIVE_X  Windows-Ordner und Laufwerke\n"
    "  ORBEK_PRINT_DIR=ORDNER  einziger Drucker ist \"PDF\"; jeder Druckauftrag wird ORDNER/<n>.pdf\n";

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
    const std::string listing = listCompiled(data);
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
        if (args[0] == "--dde") return ddeCommandLine(argc, argv);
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

    // Without a display a core application is enough for timers and the event loop; it starts
    // in a few milliseconds, without a platform plugin. Scripts that open windows get a widget
    // application, on the offscreen platform when there is no display; that choice is made when
    // the program is loaded, before any Qt object exists.
    static int qtArgc = 0;
    qtArgc = argc;
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<Dialogs> driver;
    if (display) {
        makeApplication(app, qtArgc, argv, true, false);
        driver = std::make_unique<QtDialogs>();
    } else if (headless) {
        const char* answers = std::getenv("ORBEK_ANSWERS");
        driver = answers ? std::make_unique<ScriptedDialogs>(answers)
                         : std::make_unique<ScriptedDialogs>();
    } else {
        driver = std::make_unique<TerminalDialogs>(stdin, stderr, ::isatty(0) != 0);
    }
    std::unique_ptr<Host> host = std::make_unique<QtHost>();
    Dialogs* dialogs = driver.get();
    std::unique_ptr<DialogLog> log;
    if (const char* logFile = std::getenv("ORBEK_DIALOG_LOG"); logFile && *logFile) {
        log = std::make_unique<DialogLog>(*driver, logFile);
        dialogs = log.get();
    }

    std::unique_ptr<QtWindowSystem> windows;
    Runtime rt(*dialogs, *host);
    // First of the run-start steps: the later ones may start timers, which need the application.
    rt.runStartSteps.insert(rt.runStartSteps.begin(), [&](Runtime& r) {
        makeApplication(app, qtArgc, argv, programNeedsWidgets(r.program), !display);
    });
    // The events of windows and elements and the script's own input; made with the windows,
    // gone before them.
    std::unique_ptr<QtWindowEventModel> eventModel;
    std::unique_ptr<QtInput> qtInput;
    rt.makeWindowSystem = [&](Runtime& r) -> WindowSystem* {
        makeApplication(app, qtArgc, argv, true, !display);
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
        if (!windows) {
            windows = std::make_unique<QtWindowSystem>();
            eventModel = std::make_unique<QtWindowEventModel>(*windows);
            qtInput = std::make_unique<QtInput>(r, *eventModel);
        }
        return windows.get();
    };
    wireRuntime(rt, display);
    StartupInput input{args, selfExe()};
    int code = runMain(rt, input);
    // An asynchronous or endless wait returned from the run: serve events until the end.
    if (!rt.programEnded && rt.Waiting) {
        makeApplication(app, qtArgc, argv, false, !display);
        host->runLoop([&rt] { return rt.programEnded; });
        code = rt.ExitCode;
    }
    std::fflush(stdout);
    return code & 0xFF;
}

}  // namespace orbek
