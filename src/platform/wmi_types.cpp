// Lookup of a property in its class.
#include "platform/wmi_types.h"

#include "base/text.h"

namespace orbek {

int WmiClass::find(std::string_view property) const {
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (equalsNoCase(properties[i].name, property)) return static_cast<int>(i);
    return -1;
}

}  // namespace orbek
