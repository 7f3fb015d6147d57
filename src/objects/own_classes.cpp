// The ProgIDs of the runtime's own classes. A ProgID missing here (Excel.Application,
// Word.Application …) cannot be created: the caller reports error 429.
#include "objects/own_classes.h"

#include "objects/class_registry.h"

namespace orbek {

const ClassRegistry& ownClasses() {
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.add("Scripting.Dictionary", createDictionary);
        r.add("Scripting.FileSystemObject", createFileSystemObject);
        r.add("WScript.Shell", createWScriptShell, true);
        r.add("WScript.Network", createWScriptNetwork);
        r.add("Shell.Application", createShellApplication, true);
        return r;
    }();
    return registry;
}

}  // namespace orbek
