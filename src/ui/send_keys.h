// The send-keys string syntax of SENDETASTEN: "+" Shift, "^" Ctrl, "%" Alt for the next key or
// a group in parentheses, "~" Enter, "{NAME}" and "{NAME n}" named keys and repeats, "{+}" and
// the like for the special characters themselves.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orbek {

// One key typed: the shift keys of `shift` go down, the key goes down and up, the shift keys go
// up. `text` is the cp1252 character the key types (0 for keys that type none).
struct KeyStroke {
    int key = 0;    // virtual key code
    int shift = 0;  // sum of shiftstate::Shift, Ctrl, Alt
    unsigned char text = 0;

    bool operator==(const KeyStroke&) const = default;
};

// A string longer than this many strokes is refused whole, so that "{a 999999999}" cannot make
// the runtime type for hours; no script types more into its own windows.
inline constexpr std::size_t kMaxKeyStrokes = 100000;

// The strokes of a send-keys string, or nothing when it is malformed (an unclosed brace or
// parenthesis, an unknown key name, a bad repeat count, a shift sign with no key after it).
std::optional<std::vector<KeyStroke>> parseSendKeys(std::string_view text);

}  // namespace orbek
