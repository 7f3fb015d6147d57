// Parameter syntax and line services: fields, the option part, option letters with values,
// and FindFile. Plain functions on cp1252 texts; the first argument is changed in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace orbek {

class Runtime;

// Options ------------------------------------------------------------------------------------

// Yields the next option letter (upper-cased) and its value; `position` starts at 0 and is -1
// after the last option.
bool GetNextOption(std::string_view options, char& letter, std::string& value,
                   std::int32_t& position);
// The same with the value as a view into `options` (nothing copied). Inline: commands walk
// their options with it on every run of a line.
inline bool GetNextOption(std::string_view options, char& letter, std::string_view& value,
                          std::int32_t& position) {
    if (position < 0 || static_cast<std::size_t>(position) >= options.size()) {
        position = -1;
        return false;
    }
    letter = upperChar(options[static_cast<std::size_t>(position)]);
    position += 1;
    value = {};
    const auto p = static_cast<std::size_t>(position);
    if (p < options.size() && options[p] == '\'') {
        const std::size_t close = options.find('\'', p + 1);
        if (close == std::string_view::npos) {
            value = options.substr(p + 1);
            position = static_cast<std::int32_t>(options.size());
        } else {
            value = options.substr(p + 1, close - p - 1);
            position = static_cast<std::int32_t>(close) + 1;
        }
    }
    return true;
}

// The value of the first option with `letter` (callers pass upper-case letters); substituted
// unless `noSubst`.
std::string GetSingleOption(Runtime& rt, std::string_view options, char letter, bool& found,
                            bool noSubst = false);
bool SingleOptionPresent(Runtime& rt, std::string_view options, char letter);

// Case-sensitive search for a letter anywhere in the option part (it also finds letters inside
// quoted values).
bool PlainLetterTest(std::string_view options, char letter);

// Splitting ----------------------------------------------------------------------------------

void SplitLineO(std::string& text, std::string& options, bool keepBlanks);
// Where SplitLineO splits: the "|" before the option part, or npos when there is none.
std::size_t OptionBarPosition(std::string_view text);
void SplitAt(std::string& text, std::string& rest, std::string_view delimiter, bool keepBlanks);
void SplitAtBar(std::string& text, std::string& rest, bool keepBlanks);
void SplitLine1(std::string& text, std::string& rest, char delimiter, bool keepBlanks);
void SplitAtLastBar(std::string& text, std::string& rest, bool keepBlanks);
void PopField(std::string& text, std::string& field, std::string_view delimiter, bool keepBlanks);
void PopBarField(std::string& text, std::string& field, bool keepBlanks);
void PopFieldQuoted(std::string& text, std::string& field, char delimiter, bool keepBlanks,
                    bool unquote);
void SplitVarName(std::string& text, std::string& name);
void SplitPath(std::string& path, std::string& folder);
std::string ExtractParens(std::string& text, bool dropHead, bool lastParen);
void Unquote(std::string& text);

// Other text services ------------------------------------------------------------------------

// Replaces every occurrence; compare 1 = case-insensitive, 0 = exact.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        int compare);
std::string AddBackslash(std::string& path);
void RemoveBackslash(std::string& path);
std::string CutAtNul(std::string_view text);

// Files --------------------------------------------------------------------------------------

// Resolves a file name the way every command does: the attached-resource map, names with ":",
// existing names, then the script's folder, the runtime's folder, the Windows folder, the
// system folder and the folders of PATH.
std::string FindFile(const Runtime& rt, std::string_view name);

}  // namespace orbek
