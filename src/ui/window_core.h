// The window model of the command layer: the window system on demand, ActivateWindow, the
// current window, element lookup by id, colours, and the script's close handling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "ui/colors.h"  // GetColor
#include "ui/window_system.h"

namespace orbek {

class Runtime;
class CommandTable;
struct SpecialRegistry;

// Error texts and titles of the window layer.
inline constexpr std::string_view kTargetWindowPrefix = "Zielfenster '";
inline constexpr std::string_view kTargetWindowSuffix = "' nicht gefunden!";
inline constexpr std::string_view kTitleElement = "Element";
inline constexpr std::string_view kTitleSet = "Setzen";
// The event that asks the script before a window closes, and the variable that keeps it open.
inline constexpr Cp1252Literal kCloseEvent{"Schließen"};
inline constexpr Cp1252Literal kKeepOpenVar{"FensterNichtSchließen"};
// The caption of a new window.
inline constexpr std::string_view kDefaultCaption = "Orbek 3.0";
// Marks in a text field's tag start with this character.
inline constexpr char kTagMark = '\xFF';

std::string targetWindowMissing(std::string_view name);

// The window system, created on first use when the host can make one; null otherwise.
WindowSystem* windowSystem(Runtime& rt);

// A new hidden display window, loaded as the script sees it (selection variables emptied).
int createDisplayWindow(Runtime& rt, WindowSystem& ws, std::string_view name);
// Makes the window called `name` (cut at its first ".") current, creating it when `create`.
// An empty name only tells whether a current window exists.
bool ActivateWindow(Runtime& rt, std::string_view name, bool create);
// The window called `name`, without changing the current window; 0 when none.
int findWindowByName(Runtime& rt, std::string_view name);
// After a close: the first display window becomes current.
void resetCurrentWindow(Runtime& rt);
// The current window, or 0.
int currentWindow(Runtime& rt);

// The id part of an element tag (before the first character 255).
std::string_view elementIdOf(std::string_view tag);
// The first element of `w` (any kind, control order) whose id equals `id` (case-insensitive).
int findElementById(WindowSystem& ws, int w, std::string_view id);
// The first element of one kind; `wholeTag` compares the whole tag instead of the id part.
int findElementOfKind(WindowSystem& ws, int w, ElementKind kind, std::string_view id,
                      bool wholeTag = false);

// `SetToContainer`: puts element `e` into the current window ("name") or into a picture box of
// it ("name.id"); an empty target does nothing.
void SetToContainer(Runtime& rt, int e, std::string_view target);

// Window transparency in percent: alpha = round(255 - p / 100 * 255), clamped.
int alphaForTransparency(double percent);

// The close hooks of the window system and the end step that closes every window.
void installWindowHandling(Runtime& rt);

void registerWindowCommands(CommandTable& table);  // Fenster, Element
void registerElementCommand(CommandTable& table);
void registerWindowSpecialNames(SpecialRegistry& r);

}  // namespace orbek
