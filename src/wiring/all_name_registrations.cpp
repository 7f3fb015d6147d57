// One place that lists the special-name registrations of all subsystems. Registration is
// explicit for the same reason as the command table's: self-registering objects in static
// libraries are dropped by the linker.
#include "interp/command_target.h"
#include "interp/script_functions.h"
#include "plugins/plugin_install.h"
#include "sys/file_info.h"
#include "sys/ipc_commands.h"
#include "sys/ole_objects.h"
#include "sys/sys_names.h"
#include "sys/window_messages.h"
#include "ui/chooser_commands.h"
#include "ui/input_commands.h"
#include "ui/list_commands.h"
#include "ui/print_commands.h"
#include "ui/window_core.h"
#include "vars/builtin_names.h"
#include "vars/name_registry.h"

namespace orbek {

void registerDllSpecialNames(SpecialRegistry& r);    // sys/dll_calls.cpp
void registerMediaSpecialNames(SpecialRegistry& r);  // sys/media_commands.cpp

void registerAllSpecialNames(SpecialRegistry& r) {
    registerBuiltinNames(r);  // first: a subsystem's own reader replaces a placeholder
    registerVarsSpecialNames(r);
    registerFileSpecialNames(r);
    registerTextSpecialNames(r);
    registerCodeSpecialNames(r);
    registerFunctionSpecialNames(r);
    registerPictureSpecialNames(r);
    registerInputSpecialNames(r);
    registerWindowSpecialNames(r);
    registerSysSpecialNames(r);
    registerWmiSpecialNames(r);
    registerOleObjectNames(r);
    registerDdeSpecialNames(r);
    registerWindowMessageNames(r);
    registerDllSpecialNames(r);
    registerMediaSpecialNames(r);
    registerPrinterSpecialNames(r);
    registerCommandTarget(r);
    registerMenuSpecialNames(r);
    registerChooserSpecialNames(r);
    registerPluginSpecialNames(r);
}

const SpecialRegistry& defaultSpecialRegistry() {
    // Built once and never changed afterwards, so every Runtime can share it.
    static const SpecialRegistry registry = [] {
        SpecialRegistry r;
        registerAllSpecialNames(r);
        return r;
    }();
    return registry;
}

}  // namespace orbek
