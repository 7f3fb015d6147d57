// Registry services of the commands on top of the registry store: writing and deleting.
#include "sys/registry_services.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "vars/evaluator.h"

namespace orbek {

void WriteRegistryValue(Runtime& rt, RegRoot root, std::string_view key, std::string_view name,
                        std::string_view data, std::uint32_t type) {
    RegistryValue v;
    v.name = std::string(name);
    v.type = type;
    if (type == regtype::Dword) {
        // The low 32 bits of the rounded number, so that 4294967295 and -1 store alike.
        double n = roundHalfEven(Rechne(rt, data));
        if (!std::isfinite(n)) n = 0;
        n = std::fmod(n, 4294967296.0);
        if (n < 0) n += 4294967296.0;
        const auto bits = static_cast<std::uint32_t>(n);
        v.data.assign(4, '\0');
        for (std::size_t i = 0; i < 4; ++i) v.data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    } else {
        v.data = std::string(data);
        if (type != regtype::Binary) v.data += '\0';
    }
    RegistryStore().writeValue(root, key, v);
}

void DeleteRegistryEntry(RegRoot root, std::string_view key, std::string_view name,
                         bool valueOnly) {
    if (!name.empty() || valueOnly)
        RegistryStore().deleteValue(root, key, name);
    else if (!key.empty())
        DeleteRegistryKey(root, std::string(key));
}

void DeleteRegistryKey(RegRoot root, std::string key) {
    if (!key.empty() && key.back() == '\\') key.pop_back();
    RegistryStore().deleteKey(root, key);
}

}  // namespace orbek
