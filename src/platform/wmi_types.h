// Values, properties and classes of the management classes that the WQL front serves.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// Numbers of the CIM types as the property objects report them (CIMType).
namespace cim {
inline constexpr int Sint32 = 3, Boolean = 11, Uint8 = 17, Uint16 = 18, Uint32 = 19, Uint64 = 21,
                     String = 8, DateTime = 101;
}

// One property value: null, a scalar or an array. Texts are cp1252; numbers are decimal texts,
// booleans "TRUE"/"FALSE", times in the CIM form yyyymmddHHMMSS.mmmmmm+UUU.
struct WmiValue {
    bool null = true;
    bool array = false;
    std::vector<std::string> items;  // one item for a scalar
    bool boolean = false;            // the items are "TRUE" or "FALSE"

    static WmiValue none() { return {}; }
    static WmiValue text(std::string s) { return {false, false, {std::move(s)}}; }
    static WmiValue number(long long n) { return text(std::to_string(n)); }
    static WmiValue truth(bool b) { return {false, false, {b ? "TRUE" : "FALSE"}, true}; }
    static WmiValue list(std::vector<std::string> v) { return {false, true, std::move(v)}; }
};

struct WmiProperty {
    std::string_view name;
    int type = cim::String;
    bool isArray = false;
};

// One instance: values in the order of its class's properties.
using WmiRow = std::vector<WmiValue>;

struct WmiClass {
    std::string_view name;
    std::vector<WmiProperty> properties;
    // Reads the instances from the system; each row has one value per property.
    std::function<std::vector<WmiRow>()> instances;

    // The index of a property (letter case ignored), or -1.
    int find(std::string_view property) const;
};

// Every class served, in a fixed order.
const std::vector<WmiClass>& wmiClasses();
// The class of that name (letter case ignored), or nullptr.
const WmiClass* findWmiClass(std::string_view name);

// A time in the CIM form, local time with the offset from UTC in minutes.
std::string cimDateTime(long long unixSeconds);

// What the service class reads from the service manager. Filled by the layer that talks to it
// (systemd over D-Bus); empty when there is none.
struct ServiceRecord {
    std::string name, displayName, state, startMode, pathName;
    long long processId = 0;
};
void setServiceSource(std::function<std::vector<ServiceRecord>()> source);
std::vector<ServiceRecord> readServices();

}  // namespace orbek
