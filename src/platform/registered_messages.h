// Window message numbers registered by name, shared by every script of the user: the same name
// (letter case ignored) gives the same number in every process of the session, as long as the
// session lasts. The table is a small file in the user's runtime folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

// Registered numbers lie in this range; the first free one is given to a new name.
inline constexpr std::uint32_t kFirstRegisteredMessage = 0xC000, kLastRegisteredMessage = 0xFFFF;

// The number of the message name, registering it when it is new. Names with a fixed number
// (`fixedName` → `fixedNumber`, the runtime's own message) are answered without the table. 0 for
// an empty name, a name with a line break, or when the table cannot be read or written.
std::uint32_t registeredMessageNumber(std::string_view upperName, std::string_view fixedName,
                                      std::uint32_t fixedNumber);

// The table file used by registeredMessageNumber ("" when there is no private folder).
std::string registeredMessageFile();

}  // namespace orbek
