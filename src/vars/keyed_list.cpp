// The keyed list `clVariablen`.
#include "vars/keyed_list.h"

#include "base/numbers.h"
#include "base/text.h"

namespace orbek {

namespace {

constexpr char kSoh = '\x01';
constexpr std::string_view kTag = "obv1";

// Numeric text as the platform's numeric test sees it: blanks, a sign, digits with one decimal
// separator and an optional exponent, nothing else.
bool isNumericText(std::string_view s) {
    s = trimView(s);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if ((s[i] == '.' || s[i] == ',') && !point)
            point = true;
        else
            break;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t first = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == first) return false;
    }
    return i == s.size();
}

// Splitting an empty text gives no parts at all, as the platform's split does.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = text.find(sep, from);
        if (p == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, p - from));
        from = p + 1;
    }
}

}  // namespace

std::int32_t clVariablen::FindIndex(std::string_view key) const {
    if (entries_.empty()) return 0;
    if (isNumericText(key)) {
        const double n = roundHalfEven(leadingDecimalNumber(key));
        return n >= 1 && n <= static_cast<double>(entries_.size()) ? static_cast<std::int32_t>(n)
                                                                   : 0;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool equal =
            CaseSensitiveKeys ? entries_[i].key == key : equalsNoCase(entries_[i].key, key);
        if (equal) return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

void clVariablen::SetValue(std::string_view key, std::string_view value) {
    std::int32_t p = FindIndex(key);
    if (p == 0) {
        entries_.emplace_back();
        p = ArrayCount();
    }
    at(p).key.assign(key);
    at(p).value.assign(value);
}

std::string clVariablen::GetValue(std::string_view key) const {
    const std::int32_t p = FindIndex(key);
    return p > 0 ? entries_[static_cast<std::size_t>(p - 1)].value : std::string();
}

void clVariablen::SetItemKey(std::int32_t position, std::string_view key) {
    if (position >= 1 && position <= ArrayCount()) at(position).key.assign(key);
}

void clVariablen::SetItemValue(std::int32_t position, std::string_view value) {
    if (position >= 1 && position <= ArrayCount()) at(position).value.assign(value);
}

void clVariablen::DeleteValue(std::string_view key) {
    const std::int32_t p = FindIndex(key);
    if (p > 0) entries_.erase(entries_.begin() + (p - 1));
}

void clVariablen::SwapValues(std::string_view position1, std::string_view position2) {
    const std::int32_t a = FindIndex(position1), b = FindIndex(position2);
    if (a > 0 && b > 0) std::swap(at(a), at(b));
}

std::string clVariablen::GetSerial() const {
    std::string keys, lengths, values;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0) {
            keys += '\0';
            lengths += '\0';
            values += '\0';
        }
        keys += entries_[i].key;
        lengths += std::to_string(entries_[i].value.size());
        values += entries_[i].value;
    }
    std::string out(kTag);
    out.append(1, kSoh).append(std::to_string(entries_.size())).append(1, kSoh);
    out.append(keys).append(1, kSoh).append(lengths).append(1, kSoh).append(values);
    out += kSoh;
    return out;
}

bool clVariablen::SetSerial(std::string_view text) {
    // tag, count, keys, lengths, values and what follows the terminating SOH
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (pieces.size() < 5) {
        const std::size_t p = text.find(kSoh, from);
        if (p == std::string_view::npos) break;
        pieces.push_back(text.substr(from, p - from));
        from = p + 1;
    }
    if (pieces.size() < 5 || pieces[0] != kTag) return false;
    const auto keys = split(pieces[2], '\0');
    const auto values = split(pieces[4], '\0');
    if (keys.size() != values.size()) return false;
    ClearArray();
    for (std::size_t i = 0; i < keys.size(); ++i) SetValue(keys[i], values[i]);
    return true;
}

}  // namespace orbek
