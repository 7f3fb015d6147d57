// The registry services of the commands: writing and deleting values and keys. Roots, reading
// and the enumerations live in platform/registry_keys.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry_keys.h"

namespace orbek {

class Runtime;

// Writes `data` as text (type 1, with its NUL), as bytes (3) or as a 32-bit number (4: the
// data is evaluated, rounded half to even and its low 32 bits kept). Creates missing keys.
void WriteRegistryValue(Runtime& rt, RegRoot root, std::string_view key, std::string_view name,
                        std::string_view data, std::uint32_t type);

// With a value name (or valueOnly) deletes that value; otherwise, when `key` is not empty,
// the key with everything below it.
void DeleteRegistryEntry(RegRoot root, std::string_view key, std::string_view name, bool valueOnly);
void DeleteRegistryKey(RegRoot root, std::string key);

}  // namespace orbek
