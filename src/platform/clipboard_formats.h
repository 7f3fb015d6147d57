// Registered clipboard formats: a format name is the MIME type "application/x-orbek-<name>"
// (name lower-cased) holding the text as UTF-16LE without a terminating NUL, so that scripts
// on X11, on Wayland and in one headless process hand each other data under the same names.
#pragma once

#include <string>
#include <string_view>

namespace orbek {

// The runtime's own format name: the CLIPBOARD items give "" and do nothing for it.
inline constexpr std::string_view kOwnClipboardFormat = "oB3Clip";

bool isOwnClipboardFormat(std::string_view name);

// The MIME type of a format name (cp1252), as UTF-8; "" for an empty name, which no format has.
std::string clipboardFormatMime(std::string_view name);

// The clipboard bytes of a cp1252 text: two bytes per character, low byte first.
std::string clipboardFormatBytes(std::string_view cp1252);

// The text of clipboard bytes: size / 2 characters (an odd last byte is no character), cut at
// the first NUL; characters outside cp1252 become '?'.
std::string clipboardFormatText(std::string_view bytes);

}  // namespace orbek
