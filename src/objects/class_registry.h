// The classes a ProgID names, and the objects of one run: creating them, and the running
// instance of the classes that have one per user. ProgIDs are compared without regard to
// letter case, with or without their version suffix ("Scripting.Dictionary.1").
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "objects/automation_object.h"
#include "objects/object_services.h"

namespace orbek {

using ObjectFactory = ObjectRef (*)(ObjectServices&);

struct ClassInfo {
    std::string progId;  // as the documentation spells it
    ObjectFactory create = nullptr;
    bool onePerUser = false;  // GET! gives the run's shared instance
};

// "MSXML2.DOMDocument.6.0" -> "MSXML2.DOMDOCUMENT": upper-cased, trailing all-digit components
// removed as long as two components remain.
std::string progIdKey(std::string_view progId);

class ClassRegistry {
  public:
    void add(std::string_view progId, ObjectFactory create, bool onePerUser = false);
    const ClassInfo* find(std::string_view progId) const;
    std::vector<std::string> progIds() const;

  private:
    std::map<std::string, ClassInfo> classes_;
};

// The runtime's own classes (own_classes.cpp); built once.
const ClassRegistry& ownClasses();

// The objects of one run: creates them by ProgID and keeps the shared instances.
class ObjectWorld {
  public:
    explicit ObjectWorld(ObjectServices services, const ClassRegistry& classes = ownClasses());

    // A new object of the class; error 429 when no class has the ProgID.
    InvokeResult create(std::string_view progId);
    // The running instance: the run's shared instance of a class that has one per user (made
    // on first request); error 429 for any other ProgID.
    InvokeResult running(std::string_view progId);

    ObjectServices& services() { return services_; }

  private:
    ObjectServices services_;
    const ClassRegistry& classes_;
    std::map<std::string, ObjectRef> shared_;
};

}  // namespace orbek
