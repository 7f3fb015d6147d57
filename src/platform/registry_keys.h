// Registry keys as scripts name them: the root from a root letter or key prefix, values as script
// text, and the enumerations of sub-keys and value names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "platform/registry_store.h"

namespace orbek {

// The root chosen by a key prefix ("HCU\", "HLM\", "HKU\", "HCC\", "HDD\", "HCR\"), which is
// then removed from `key`, or else by the first character of `rootLetter` (U, M, S, C, D, R);
// anything else selects the classes root. One leading "\" of the key is removed too.
RegRoot RootKey(std::string_view rootLetter, std::string& key);

// A value as a script sees it: a 32-bit number as signed decimal text, binary data byte for
// byte, texts without their closing NUL. "" when the key or the value does not exist.
std::string ReadRegistryValue(RegRoot root, std::string_view key, std::string_view name);

// The name under which enumerations report a value without a name.
inline constexpr Cp1252Literal kDefaultValueName{"(Standard)"};

// All sub-keys of `key` (script syntax with its root prefix, e.g. "HCU\\Software"), in the order
// EnumSubKey walks them.
std::vector<std::string> allSubKeys(std::string_view key);

// All value names of `key` as the value loop reports them: an unnamed value is
// kDefaultValueName, except as the first one, where it ends the list.
std::vector<std::string> allValueNames(std::string_view key);

// The sub-key at `position` (0-based), which then grows by 1; past the last one: "" and the
// position goes back to 0.
std::string EnumSubKey(RegRoot root, std::string_view key, std::int32_t& position);

// The value name at `position` with its data and type, as EnumSubKey walks sub-keys. The data
// of a number is its decimal text (signed, as ReadRegistryValue gives it); any other data
// loses its last byte (the closing NUL of a text).
std::string EnumValue(RegRoot root, std::string_view key, std::int32_t& position, std::string& data,
                      std::uint32_t& type);

}  // namespace orbek
