// Bus names and object paths of DDE servers on the session bus. Application and topic names
// are matched without regard to letter case, as DDE matches them, so both are upper-cased
// (cp1252 folding) and then encoded reversibly: A-Z and 0-9 stay, every other byte becomes "_"
// and two hex digits. "Orbek" serving "Zähler" is
//   bus name     org.orbek.Dde.AORBEK.TZ_C4HLER
//   object path  /org/orbek/Dde/AORBEK/TZ_C4HLER
// The "A" and "T" in front keep every element non-empty and free of a leading digit.
#pragma once

#include <string>
#include <string_view>

namespace orbek {

inline constexpr std::string_view kDdeInterface = "org.orbek.Dde1";

// The encoded form of one name (upper-cased first).
std::string ddeEncode(std::string_view name);
// The upper-cased name back from its encoded form; false when the text is no such form.
bool ddeDecode(std::string_view encoded, std::string& name);

// "" when the bus name would be longer than the bus allows (255 characters).
std::string ddeBusName(std::string_view app, std::string_view topic);
std::string ddeObjectPath(std::string_view app, std::string_view topic);
// Application and topic (upper-cased) from a bus name; false when it is not a DDE server's.
bool ddeParseBusName(std::string_view busName, std::string& app, std::string& topic);

}  // namespace orbek
