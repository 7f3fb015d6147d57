// `FindForeignWindow`: the window search of the FENSTER group, of waits, of picture capture
// and of `AktivesFenster`, over the foreign-window layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

class Runtime;

// Finds a window by a description ("#NUMMER=n", "#POSITION=x;y" in millimetres, or a title
// pattern searched through the whole window tree, then an exact title, then a class name).
// Sets the current foreign window (handle and depth) and returns its title (cp1252); "" and
// handle 0 when nothing is found. With `continueSearch` the tree search goes on after the
// current window and leaves it unchanged when nothing further matches.
std::string FindForeignWindow(Runtime& rt, std::string_view description, bool continueSearch);

// The title a window reports (cp1252, at most 299 characters).
std::string WindowTitle(Runtime& rt, unsigned handle);
// The title of the desktop's active window (at most 99 characters), "" when none.
std::string ForegroundWindowTitle(Runtime& rt);

// The titles of all visible windows whose upper-cased title matches the pattern, in search
// order (the enumeration of `Schleife` X'6').
std::vector<std::string> matchingWindowTitles(Runtime& rt, std::string_view upperPattern);

// Fills the wait conditions' and the loop's window hooks of a new runtime.
void installForeignWindowHooks(Runtime& rt);

}  // namespace orbek
