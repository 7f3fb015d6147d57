// The factories of the runtime's own classes, listed by ownClasses() (own_classes.cpp).
#pragma once

#include "objects/automation_object.h"
#include "objects/object_services.h"

namespace orbek {

ObjectRef createDictionary(ObjectServices& services);
ObjectRef createFileSystemObject(ObjectServices& services);
ObjectRef createWScriptShell(ObjectServices& services);
ObjectRef createWScriptNetwork(ObjectServices& services);
ObjectRef createShellApplication(ObjectServices& services);

}  // namespace orbek
