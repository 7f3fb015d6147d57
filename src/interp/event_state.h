// Run state of waits, deferred interrupt requests, external functions and the script-language
// bridge, with the hooks through which keys, foreign windows and the script engine reach them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/script_program.h"

namespace orbek {

class Runtime;

// The pending asynchronous wait (only one can be pending).
struct WaitState {
    std::int32_t WaitLine = 0;
    std::string WaitCondition;  // raw: substituted anew at every test; "" counts as satisfied
    bool WaitInInterrupt = false;
};

// Keys as the wait conditions see them. Virtual key codes and the shift state as a sum of
// 1 Shift, 2 Ctrl, 4 Alt. Without a source no key is ever pressed. Filled by the keyboard state
// of the window layer (installInput, ui/input_state.cpp).
struct KeySource {
    // The key was pressed since the last question about it; asking forgets the press.
    std::function<bool(int vk)> pressedSinceLastTest;
    std::function<bool(int vk)> isDown;
    std::function<int()> shiftState;
};

// Foreign windows as the wait conditions see them; without hooks, conditions on them never hold.
// Filled by the foreign-window layer (installForeignWindowHooks, sys/foreign_window_search.cpp).
struct WindowSource {
    std::function<std::string()> foregroundTitle;  // cp1252
    std::function<bool(std::string_view upperPattern)> anyTitleMatches;
    // The titles of the visible windows that match, in search order (cp1252).
    std::function<std::vector<std::string>(std::string_view upperPattern)> matchingTitles;
};

// One piece of script-language code for the engine.
struct ScriptLanguageRequest {
    char language = 'J';  // 'V' VBScript, 'J' JScript
    std::string code;     // cp1252, lines separated by CR LF
    std::string name;     // the routine to run when the code has several lines
    int timeOutMs = -1;   // -1: no limit
};

// What the engine reports back: 0 or the failing line, and where and why it failed.
struct ScriptLanguageResult {
    bool available = true;  // false: no engine for this language on this system
    int errorNumber = 0;
    int line = 0;
    int column = 0;
    std::string description;  // cp1252
};

// The members of the `Orbek` bridge object, as the engine calls them.
struct ScriptBridge {
    std::function<std::string(const std::string& name)> getVar;
    std::function<void(const std::string& name, const std::string& value)> setVar;
    std::function<bool(const std::string& label)> aufruf;
    std::function<bool(const std::string& label)> geheZu;
    std::function<void(const std::string& text, const std::string& kind, bool onlyIfError,
                       bool handleError)>
        raiseError;
    std::string version;
};

using ScriptEngine =
    std::function<ScriptLanguageResult(const ScriptLanguageRequest&, const ScriptBridge&)>;

struct EventState {
    WaitState wait;
    std::string DeferredName;  // the name of the pending deferred request (Timer3's tag)

    // The program of external functions, indexed from 1 (element 0 unused); each loaded file
    // ends with an end mark (code -1).
    std::vector<ScriptLine> functions;
    // Files loaded in this run (resolved names), so that a file missing the wanted function is
    // not appended again at every call.
    std::vector<std::string> loadedFunctionFiles;

    std::string version;  // what the bridge's Version gives; set by the application

    KeySource keys;
    WindowSource windows;
    // The script-language engine; empty when the runtime was built without one.
    ScriptEngine scriptEngine;
    // Opens an address with the system's default handler (the link of the engine question box);
    // filled by the desktop wiring when a display is there.
    std::function<void(const std::string& url)> openUrl;
};

}  // namespace orbek
