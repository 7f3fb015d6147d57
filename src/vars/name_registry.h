// The tables behind special names: groups and built-in names read in brackets, targets that an
// assignment sets, and the hooks of the window, plugin and error layers. Each subsystem adds its
// entries in its own register function, listed in wiring/all_name_registrations.cpp.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vars/subst_state.h"

namespace orbek {

class Runtime;

// One bracket of a text, cut into the pieces the handlers use. All views point into the text
// being substituted or into `nameBuffer`; they live while the handler runs.
struct Bracket {
    std::string_view content;  // between "[" and "]"
    std::string_view
        format;  // after the first "§" ("" when none or when it belongs to the parameter)
    std::string_view parameter;  // after the first space of the name text, own letter case
    std::string_view name;       // upper-cased, "OB." removed, a trailing "$" kept (the full name)
    std::string_view key;        // the name without one trailing "$"
    std::string_view group;      // key before its first "." (before "(" when there is an index)
    std::string_view item;       // key after its first "."
    std::string_view index;      // between "(" and the final ")" of the group word
    std::string_view ownCaseName;  // the name in its own letter case, "OB." and "$" removed
    int mode = 0;                  // 0 normal, other values: no side effects wanted
    bool hasDot = false;

    std::string upperParameter() const;
};

// One assignment offered to the special targets.
struct Target {
    std::string_view upperName;    // the whole name as written, upper-cased
    std::string_view trimmedName;  // the name without surrounding spaces, own letter case
    std::string_view value;
    std::string_view parameter;  // after the first space, trimmed, upper-cased
    std::string_view key;        // "OB." and one trailing "$" removed
    std::string_view group, item, index;
};

using GroupReader = std::string (*)(Runtime&, const Bracket&);
using BuiltinReader = std::string (*)(Runtime&, const Bracket&);
// For built-in names recognised by a rule rather than by their spelling (HEX1 … HEX8): answers
// true when it knows the key and then sets `out`.
using BuiltinMatcher = bool (*)(Runtime&, const Bracket&, std::string& out);
// Answers true when it consumed the assignment.
using TargetSetter = bool (*)(Runtime&, const Target&);

struct GroupEntry {
    GroupReader read = nullptr;
    bool previewSafe = true;  // false: gives "" in the no-side-effect mode without being called
};

struct BuiltinEntry {
    BuiltinReader read = nullptr;
    bool previewSafe = true;
};

struct SpecialRegistry {
    std::unordered_map<std::string, GroupEntry, ExactHash, std::equal_to<>> groups;
    std::unordered_map<std::string, BuiltinEntry, ExactHash, std::equal_to<>> builtins;
    std::vector<BuiltinMatcher> builtinMatchers;
    // Single items of a group ("SYSTEM.DLLAUFRUF"), read before the group's own reader, so a
    // subsystem can own one item of a group that another subsystem answers.
    std::unordered_map<std::string, GroupEntry, ExactHash, std::equal_to<>> groupItems;
    // Whole keys ("RNDSTART", "SYSTEM.EXITCODE"); looked up before the target groups, so a
    // subsystem can own one item of a group that another subsystem owns.
    std::unordered_map<std::string, TargetSetter, ExactHash, std::equal_to<>> targets;
    std::unordered_map<std::string, TargetSetter, ExactHash, std::equal_to<>> targetGroups;

    // Window and element values (keys beginning "ANZEIGE.", "ANZEIGE(" or "."); filled by the
    // display-window layer (registerWindowSpecialNames, ui/window_values.cpp). Sets
    // `stopSubstitution` for a named window without ")." after its name.
    std::string (*windowValue)(Runtime&, const Bracket&, bool& stopSubstitution) = nullptr;
    // Window and element targets, keys as above plus the window settings without a dot
    // (AKTIVESFENSTER, ANIMATIONSINTERVALL). True when consumed. Filled by the display-window
    // layer, as windowValue.
    TargetSetter windowTarget = nullptr;
    // The plugins' values and targets for dotted names ("" or false when no plugin knows it);
    // filled by the plugin manager (src/plugins), which is not built yet.
    std::string (*pluginValue)(Runtime&, const Bracket&) = nullptr;
    TargetSetter pluginTarget = nullptr;
    // A runtime error found by this layer (text, title); without a reporter the error is only
    // flagged in the substitution state. Filled by registerVarsSpecialNames.
    // With `handleError`, Abort in the box ends the program and Retry runs the line again.
    void (*reportError)(Runtime&, std::string_view text, std::string_view title,
                        bool handleError) = nullptr;

    void addGroup(std::string_view group, GroupReader read, bool previewSafe = true);
    void addBuiltin(std::string_view name, BuiltinReader read, bool previewSafe = true);
    void addGroupItem(std::string_view key, GroupReader read, bool previewSafe = true);
    void addTarget(std::string_view key, TargetSetter set);
    void addTargetGroup(std::string_view group, TargetSetter set);
};

// Fills `r` with the entries of every subsystem that is built (wiring/all_name_registrations.cpp).
void registerAllSpecialNames(SpecialRegistry& r);
// The entries of this layer: FEHLER, SKRIPT, EDITOR, VAR and the settable targets it owns.
void registerVarsSpecialNames(SpecialRegistry& r);
// BEARBEITE, STAPEL and STRUKTUR (text_command.cpp).
void registerTextSpecialNames(SpecialRegistry& r);
// BILDSPEICHERN (ui/picture_names.cpp).
void registerPictureSpecialNames(SpecialRegistry& r);
// The CODE group and the target CODE.BASE64CODE (code_names.cpp).
void registerCodeSpecialNames(SpecialRegistry& r);

}  // namespace orbek
