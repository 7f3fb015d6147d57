// The OLEOBJEKT group: automation objects kept under names that the script chooses, read and
// called through [OLEOBJEKT.NAME.MEMBER parameter] and written through OLEOBJEKT.NAME.MEMBER = V.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "objects/class_registry.h"

namespace orbek {

class Runtime;
struct SpecialRegistry;

// The run's objects by name (compared without regard to letter case), and the world that
// makes them. Released all at once at the end of the run.
struct OleObjectTable {
    explicit OleObjectTable(ObjectServices services, const ClassRegistry& classes = ownClasses())
        : world(std::move(services), classes) {}
    ObjectWorld world;
    std::map<std::string, ObjectRef> objects;  // key: the name upper-cased
};

OleObjectTable& oleObjects(Runtime& rt);
// The services the run's objects get: the runtime's dialogs, program starts as `Starten`.
ObjectServices runtimeObjectServices(Runtime& rt);

// [OLEOBJEKT…] reads (item, index, parameter as the bracket gives them).
std::string readOleObject(Runtime& rt, std::string_view item, std::string_view index,
                          std::string_view parameter);
// OLEOBJEKT… = value with the upper-cased key ("OLEOBJEKT.NAME.MEMBER", "OLEOBJEKT(NAME)…").
void writeOleObject(Runtime& rt, std::string_view key, std::string_view value);

void registerOleObjectNames(SpecialRegistry& r);

}  // namespace orbek
