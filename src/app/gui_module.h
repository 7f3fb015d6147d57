// What the executable and its Qt module (orbek_gui.so) say to each other. The executable runs
// scripts without Qt and loads the module the first time a script needs it.
#pragma once

namespace orbek {

class Dialogs;
class Host;
class Runtime;

// What the module is loaded with.
struct GuiStart {
    Runtime* rt = nullptr;  // null for the DDE command line
    int* argc = nullptr;    // kept alive until the end of the process, as Qt wants it
    char** argv = nullptr;
    bool display = false;  // a display is reachable (not headless)
    // The run has started: the module's run-start steps are taken at once.
    bool runStarted = false;
};

// The Qt side of one process, made by the module.
class GuiSession {
  public:
    virtual ~GuiSession() = default;
    // The Qt event loop; the executable's host hands its timers over to it.
    virtual Host& host() = 0;
    // The dialogs a person answers (only with a display).
    virtual Dialogs& dialogs() = 0;
    // Ends what belongs to the runtime's windows before the runtime goes.
    virtual void endWindows() = 0;
};

// The module's exported functions.
using GuiEntry = GuiSession* (*)(const GuiStart&);
inline constexpr const char* kGuiEntryName = "orbek_gui_start";
// `orbek --dde …`, which needs the session bus and nothing else of the module.
using GuiDdeEntry = int (*)(int argc, char** argv);
inline constexpr const char* kGuiDdeEntryName = "orbek_gui_dde";
// The module's file name.
inline constexpr const char* kGuiModuleName = "orbek_gui.so";

}  // namespace orbek
