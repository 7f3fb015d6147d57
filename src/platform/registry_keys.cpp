// Registry keys as scripts name them: roots from letters and prefixes, values as script text,
// enumerations.
#include "platform/registry_keys.h"

#include <algorithm>

#include "base/text.h"

namespace orbek {

namespace {

struct RootChoice {
    std::string_view prefix;
    char letter;
    RegRoot root;
};

constexpr RootChoice kRootChoices[] = {
    {"HCU\\", 'U', RegRoot::CurrentUser}, {"HLM\\", 'M', RegRoot::LocalMachine},
    {"HKU\\", 'S', RegRoot::Users},       {"HCC\\", 'C', RegRoot::CurrentConfig},
    {"HDD\\", 'D', RegRoot::DynData},     {"HCR\\", 'R', RegRoot::ClassesRoot},
};

std::int32_t dwordOf(std::string_view data) {
    std::uint32_t n = 0;
    for (std::size_t i = std::min<std::size_t>(data.size(), 4); i-- > 0;)
        n = n * 256 + static_cast<unsigned char>(data[i]);
    return static_cast<std::int32_t>(n);
}

}  // namespace

RegRoot RootKey(std::string_view rootLetter, std::string& key) {
    RegRoot root = RegRoot::ClassesRoot;
    bool byPrefix = false;
    for (const RootChoice& c : kRootChoices)
        if (startsWithNoCase(key, c.prefix)) {
            key.erase(0, c.prefix.size());
            root = c.root;
            byPrefix = true;
            break;
        }
    if (!byPrefix && !rootLetter.empty()) {
        const char letter = upperChar(rootLetter.front());
        for (const RootChoice& c : kRootChoices)
            if (c.letter == letter) root = c.root;
    }
    if (!key.empty() && key.front() == '\\') key.erase(0, 1);
    return root;
}

std::string ReadRegistryValue(RegRoot root, std::string_view key, std::string_view name) {
    const std::optional<RegistryValue> v = RegistryStore().readValue(root, key, name);
    if (!v) return {};
    if (v->type == regtype::Dword) return std::to_string(dwordOf(v->data));
    if (v->type == regtype::Binary) return v->data;
    return v->data.empty() ? std::string() : v->data.substr(0, v->data.size() - 1);
}

std::string EnumSubKey(RegRoot root, std::string_view key, std::int32_t& position) {
    const std::vector<std::string> names = RegistryStore().subKeys(root, key);
    if (position < 0 || static_cast<std::size_t>(position) >= names.size()) {
        position = 0;
        return {};
    }
    return names[static_cast<std::size_t>(position++)];
}

std::string EnumValue(RegRoot root, std::string_view key, std::int32_t& position, std::string& data,
                      std::uint32_t& type) {
    const std::vector<RegistryValue> values = RegistryStore().values(root, key);
    if (position < 0 || static_cast<std::size_t>(position) >= values.size()) {
        position = 0;
        data.clear();
        return {};
    }
    const RegistryValue& v = values[static_cast<std::size_t>(position++)];
    type = v.type;
    if (v.type == regtype::Dword)
        data = std::to_string(dwordOf(v.data));
    else
        data = v.data.empty() ? std::string() : v.data.substr(0, v.data.size() - 1);
    return v.name;
}

std::vector<std::string> allSubKeys(std::string_view keyText) {
    std::string key(keyText);
    const RegRoot root = RootKey("", key);
    return RegistryStore().subKeys(root, key);
}

std::vector<std::string> allValueNames(std::string_view keyText) {
    std::string key(keyText);
    const RegRoot root = RootKey("", key);
    std::vector<std::string> names;
    for (const RegistryValue& v : RegistryStore().values(root, key)) {
        if (!v.name.empty())
            names.push_back(v.name);
        else if (names.empty())
            break;  // an unnamed first value ends the loop at once, as it always did
        else
            names.push_back(kDefaultValueName.str());
    }
    return names;
}

}  // namespace orbek
