// Splitting a Windows command line into an argument list the way Windows programs split it,
// so that a program started from a script receives the arguments its author expected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// The program part: a leading double-quoted text (quotes removed, no escapes), else the text up
// to the first blank or tab. `rest` receives what follows, leading blanks removed.
std::string splitProgramPart(std::string_view commandLine, std::string_view& rest);

// The arguments after the program part: blanks and tabs separate outside double quotes;
// 2n backslashes before a quote give n backslashes and open or close a quoted part, 2n+1
// give n backslashes and a literal quote; two quotes inside a quoted part give one literal
// quote; other backslashes are plain characters. Nothing else is special: no variables, no
// redirection, no globbing.
std::vector<std::string> splitWindowsArguments(std::string_view arguments);

}  // namespace orbek
