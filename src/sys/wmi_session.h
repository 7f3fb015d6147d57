// The WMI session of a run: the connection (a namespace or one class), and the last result list
// of instances, class paths or property descriptions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wmi_types.h"

namespace orbek {

// One entry of the result list.
struct WmiObject {
    enum Kind { Instance, ClassPath, PropertyInfo } kind = Instance;
    const WmiClass* cls = nullptr;
    WmiRow row;        // Instance
    int property = 0;  // PropertyInfo: index into cls->properties
};

class WmiSession {
  public:
    WmiSession();  // connects to the local computer

    bool InitWMIRoot(std::string_view computer);
    bool InitWMIObject(std::string_view moniker);
    bool Initialized() const { return connected_; }
    int GetClasses();
    int GetProperties(std::string_view className);
    int DoSelect(std::string_view query);
    int Count() const { return static_cast<int>(results_.size()); }
    // The result number `index` (counted from 1), or nullptr.
    const WmiObject* EnumObject(long long index) const;
    // "Class.Property" of the first instance; null when there is none.
    WmiValue GetValue(std::string_view classDotProperty) const;

    // Events run between the classes of GetClasses (set by the group).
    std::function<void()> letEventsRun;

  private:
    bool connected_ = false;
    std::string moniker_;
    const WmiClass* classObject_ = nullptr;  // set when the moniker names one class
    std::vector<WmiObject> results_;
};

// A member of a result object by name (letter case ignored). False when the object has no such
// member.
bool wmiMember(const WmiObject& object, std::string_view member, WmiValue& value);

// Whether a computer name means this computer ("." and the names it answers to).
bool isLocalComputer(std::string_view name);

}  // namespace orbek
