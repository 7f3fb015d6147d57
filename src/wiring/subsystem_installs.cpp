// One place that installs the hooks and run steps of the subsystems above the interpreter. The
// Runtime calls it once from its constructor; explicit for the same reason as the command list.
#include "interp/runtime.h"
#include "plugins/plugin_callback.h"
#include "plugins/plugin_install.h"
#include "sys/dll_calls.h"
#include "sys/foreign_window_search.h"
#include "sys/ipc_state.h"
#include "sys/media_commands.h"
#include "sys/power_events.h"
#include "ui/animation.h"
#include "ui/colors.h"
#include "ui/input_state.h"
#include "ui/ui_state.h"

namespace orbek {

void installSubsystems(Runtime& rt) {
    // The last key and mouse button of window events start empty in every run.
    rt.runStartSteps.push_back([](Runtime& r) { r.ui->resetForRun(); });
    installForeignWindowHooks(rt);
    installIpc(rt);
    installDllCalls(rt);
    installMedia(rt);
    installInput(rt);
    installAnimation(rt);
    installPowerEvents(rt);
    installPlugins(rt);
    // Plugins reach the colour syntax of the window layer through their callback.
    setPluginColourReader([](Runtime& r, std::string_view text) {
        return static_cast<std::int32_t>(GetColor(r, text));
    });
}

}  // namespace orbek
