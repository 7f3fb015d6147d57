// Registered clipboard formats as MIME types with UTF-16LE text.
#include "platform/clipboard_formats.h"

#include "base/cp1252.h"
#include "base/text.h"

namespace orbek {

namespace {
// Each format's MIME type is this prefix followed by the lower-cased name.
constexpr std::string_view kMimePrefix = "application/x-orbek-";
}  // namespace

bool isOwnClipboardFormat(std::string_view name) { return equalsNoCase(name, kOwnClipboardFormat); }

std::string clipboardFormatMime(std::string_view name) {
    if (name.empty()) return {};
    // Lower-casing comes before conversion to UTF-8, so "MyFmt" and "MYFMT" both give
    // "application/x-orbek-myfmt".
    return std::string(kMimePrefix) + cp1252ToUtf8(lower(name));
}

std::string clipboardFormatBytes(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() * 2);
    // Every cp1252 character lies in the basic plane: one UTF-16 unit each.
    for (const char c : cp1252) {
        const char32_t cp = cp1252ToCodePoint(static_cast<unsigned char>(c));
        // The output is exactly twice the input size: 'A' gives 41 00, and a character mapping
        // above 0xFF gets a non-zero high byte.
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>((cp >> 8) & 0xFF);
    }
    return out;
}

std::string clipboardFormatText(std::string_view bytes) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        // Low byte first; reading stops at a NUL unit, so 41 00 00 00 42 00 gives "A".
        const char32_t cp =
            static_cast<unsigned char>(bytes[2 * i]) |
            (static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
        if (cp == 0) break;
        const int b = codePointToCp1252(cp);
        // codePointToCp1252 returns a negative value for a code point cp1252 cannot hold, and that
        // character becomes '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace orbek
