// Loads the Qt side (orbek_gui.so) the first time a script needs it, and hands the event loop
// over to it.
#pragma once

#include <string>

#include "app/gui_module.h"

namespace orbek {

class HandOverHost;
class Runtime;

class GuiLoader {
  public:
    GuiLoader(int& argc, char** argv, bool display, HandOverHost& host);
    // Ends the Qt side: after the runtime, before the host.
    ~GuiLoader();
    GuiLoader(const GuiLoader&) = delete;
    GuiLoader& operator=(const GuiLoader&) = delete;

    // The runtime the Qt side serves; set once, before the first load.
    void serve(Runtime& rt) { rt_ = &rt; }
    // Marks that the main run has started, so that a late load takes its run-start steps.
    void runStarted() { runStarted_ = true; }

    // Loads the module once; null when it cannot be loaded (reported once on standard error).
    GuiSession* load();
    bool loaded() const { return session_ != nullptr; }
    // Before the runtime goes: the runtime's window events end.
    void endWindows();

    // `orbek --dde …`, run by the module; 1 when the module is missing.
    static int ddeCommandLine(int argc, char** argv);

  private:
    int& argc_;
    char** argv_;
    bool display_;
    HandOverHost& host_;
    Runtime* rt_ = nullptr;
    bool runStarted_ = false;
    bool tried_ = false;
    GuiSession* session_ = nullptr;
};

}  // namespace orbek
