// The Runtime object.
#include "interp/runtime.h"

#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/resources.h"
#include "script/script_crypto.h"
#include "sys/foreign_window_search.h"
#include "sys/ipc_state.h"
#include "sys/dll_calls.h"
#include "sys/media_commands.h"
#include "sys/power_events.h"
#include "ui/animation.h"
#include "ui/input_state.h"
#include "vars/builtin_names.h"
#include "vars/line_scramble.h"

namespace orbek {

Runtime::Runtime(Dialogs& d, Host& h) : dialogs(d), host(h) {
    registerAllCommands(commands);
    extractResources = orbek::extractResources;
    installScriptDecoders(decoders);
    installLineUnscrambler(decoders);
    runStartSteps.push_back(resetTextTools);
    // The last key and mouse button of window events start empty in every run.
    runStartSteps.push_back([](Runtime& rt) { rt.ui.resetForRun(); });
    installEventHandling(*this);
    installErrorReporting(*this);
    installBuiltinNames(*this);
    installForeignWindowHooks(*this);
    installIpc(*this);
    installDllCalls(*this);
    installMedia(*this);
    installInput(*this);
    installAnimation(*this);
    installPowerEvents(*this);
}

}  // namespace orbek
