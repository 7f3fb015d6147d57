// The one object that owns all state of a running script. Handlers receive it by reference;
// tests create a fresh one per case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interp/command_table.h"
#include "interp/compiled_line.h"
#include "interp/event_state.h"
#include "interp/file_ops_state.h"
#include "interp/flow_state.h"
#include "interp/host.h"
#include "interp/label_index.h"
#include "interp/read_cursor.h"
#include "interp/runtime_part.h"
#include "platform/dialogs.h"
#include "script/script_program.h"
#include "script/script_reader.h"
#include "vars/builtin_state.h"
#include "vars/eval_state.h"
#include "vars/text_tools_state.h"
#include "vars/variable_store.h"

namespace orbek {

// State of the subsystems above the interpreter; each subsystem makes its own part.
ORBEK_DECLARE_RUNTIME_PART(struct, GraphicsState)
ORBEK_DECLARE_RUNTIME_PART(struct, InputState)
ORBEK_DECLARE_RUNTIME_PART(struct, UiState)
ORBEK_DECLARE_RUNTIME_PART(struct, SysState)
ORBEK_DECLARE_RUNTIME_PART(struct, IpcState)
ORBEK_DECLARE_RUNTIME_PART(struct, DllState)
ORBEK_DECLARE_RUNTIME_PART(struct, MediaState)
class WindowSystem;

// Run state record; booleans are int16 with true = -1.
struct RunState {
    std::int16_t InInterruptRoutine = 0;
    std::int16_t EndLine = 0;
    std::int16_t RunMode = 0;
    std::int16_t LoopReturn = 0;
};

// One active run of the execution loop. Handlers reach it through Runtime::activeRun.
struct RunControl {
    int mode;                // the run's mode; calls and returns change it by 2
    bool leave = false;      // a handler asks the loop to leave after this line
    bool suspended = false;  // leaving for an asynchronous wait: return without ending
};

// Where the runtime itself lives; the folder is searched by FindFile.
struct RuntimeLocation {
    std::string exePath;  // Linux path of the running executable
    std::string folder;   // its folder in the script's view, without trailing separator
};

class Runtime {
  public:
    Runtime(Dialogs& dialogs, Host& host);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Dialogs& dialogs;
    Host& host;
    CommandTable commands;

    // The loaded script.
    ScriptProgram program;
    ScriptHeader header;
    ScriptDecoders decoders;  // filled by the encoding layer when it is built

    // Start-up values.
    std::int32_t StartOffset = 1;
    std::string startLabel;
    bool NoWindowHook = false;
    std::vector<std::pair<std::string, std::string>> ResourceNameMap;  // (name, extracted file)
    std::string DefaultIniFile = "Orbek.INI";
    std::string applicationTitle;
    RuntimeLocation location;

    // Run state.
    int CurrentLine = 0;
    RunState run;
    bool StopRequested = false;
    bool InterruptsEnabled = false;
    bool EventsBlocked = false;
    bool NoEventProcessing = false;
    bool Waiting = false;
    std::int16_t EndReason = 0;
    std::int32_t LastAnswer = 6;
    bool WildcardLabels = false;
    bool CollisionLabels = false;
    std::int32_t ExitCode = 0;

    // Set once the program has ended: every run unwinds and `main` exits with ExitCode.
    bool programEnded = false;

    RunControl* activeRun = nullptr;
    // The lines' compiled forms: which one runs, and when they expire.
    CompiledLines compiled;

    // Label lines upper-cased once per program; rebuilt when the program's lines change.
    mutable LabelIndex labelIndex;

    VariableStore vars;
    EvalState eval;
    TextToolsState textTools;  // Text command results, stacks, structures
    BuiltinState builtins;     // enumerations, temp file, instance lock and hooks of built-in names

    // Reports a division by zero of the evaluator (the text is in eval.divisionByZeroText);
    // filled by the error layer (installErrorReporting), nothing is reported while it is empty.
    std::function<void(Runtime&)> onDivisionByZero;
    FlowState flow;         // call stack, error record, error options, interrupt guards
    ReadCursor readCursor;  // the file reader of DateiLesen
    FileOpsState fileOps;   // folder-count results and hooks of the file commands
    EventState events;      // waits, deferred requests, external functions, script engine
    RuntimePart<GraphicsState> graphics;  // picture buffer, window lookups, drawing colours
    RuntimePart<InputState> input;        // keys, mouse and pointer of the runtime's own windows

    // Display windows and elements; null where no window system exists (unit tests, runs
    // without Qt widgets), and then every window command does nothing.
    WindowSystem* windows = nullptr;
    // Asks the host for the window system the first time a window is needed; may stay null.
    std::function<WindowSystem*(Runtime&)> makeWindowSystem;
    RuntimePart<UiState> ui;        // last key and mouse values of events, window-layer settings
    RuntimePart<SysState> sys;      // started programs, foreign windows, session and screen hooks
    RuntimePart<IpcState> ipc;      // serial port, WMI session, DDE link
    RuntimePart<DllState> dll;      // libraries loaded by DLL calls
    RuntimePart<MediaState> media;  // sound, video and MIDI devices

    // Clears the error state of the previous command before each line.
    void clearCommandError() { pendingError = 0; }
    int pendingError = 0;

    // Dispatch of plugin codes (57 and above); filled by the plugin manager (src/plugins), which
    // is not built yet. While it is empty, plugin codes do nothing.
    std::function<void(Runtime&, CommandCode, std::string&)> pluginCommand;

    // The resource layer's unpacking of attached files, called by the loader.
    std::function<void(Runtime&, const std::string& file, const std::string& data,
                       std::size_t position, const ScriptHeader& header)>
        extractResources;

    // Resets that subsystems add to the start of the main run.
    std::vector<std::function<void(Runtime&)>> runStartSteps;

    // Steps of the program end that subsystems fill in (close files, stop timers …). Each runs
    // guarded, in order.
    std::vector<std::function<void(Runtime&)>> endSteps;
};

// Installs the hooks and run steps of the subsystems above the interpreter (src/wiring); called
// once by the Runtime's constructor.
void installSubsystems(Runtime& rt);

}  // namespace orbek
