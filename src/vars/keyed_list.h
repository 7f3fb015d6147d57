// `clVariablen`: a list of key/value texts addressed by key or by position, with its "obv1"
// serial text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

class clVariablen {
  public:
    void ClearArray() { entries_.clear(); }
    // A numeric key addresses a position (and renames that entry to the number text); any
    // other key addresses the first entry with that key, or appends one.
    void SetValue(std::string_view key, std::string_view value);
    std::string GetValue(std::string_view key) const;
    void SetItemKey(std::int32_t position, std::string_view key);
    void SetItemValue(std::int32_t position, std::string_view value);
    void DeleteValue(std::string_view key);
    void SwapValues(std::string_view position1, std::string_view position2);
    bool KeyExists(std::string_view key) const { return FindIndex(key) > 0; }
    std::string GetSerial() const;
    // False, with the list unchanged, for a text that is not a complete serial form.
    bool SetSerial(std::string_view text);
    std::int32_t ArrayCount() const { return static_cast<std::int32_t>(entries_.size()); }
    std::int32_t ArrayUpperBound() const { return ArrayCount(); }
    std::int32_t ArrayLowerBound() const { return 1; }
    bool CaseSensitiveKeys = false;

    // The position (1 … count) that `key` addresses, or 0.
    std::int32_t FindIndex(std::string_view key) const;

  private:
    struct Entry {
        std::string key, value;
    };
    Entry& at(std::int32_t position) { return entries_[static_cast<std::size_t>(position - 1)]; }
    std::vector<Entry> entries_;
};

}  // namespace orbek
