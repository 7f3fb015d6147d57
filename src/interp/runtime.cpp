// The Runtime object.
#include "interp/runtime.h"

#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/resources.h"
#include "script/script_crypto.h"
#include "vars/builtin_names.h"
#include "vars/line_scramble.h"

namespace orbek {

Runtime::Runtime(Dialogs& d, Host& h) : dialogs(d), host(h) {
    registerAllCommands(commands);
    extractResources = orbek::extractResources;
    installScriptDecoders(decoders);
    installLineUnscrambler(decoders);
    runStartSteps.push_back(resetTextTools);
    installEventHandling(*this);
    installErrorReporting(*this);
    installBuiltinNames(*this);
    installSubsystems(*this);
}

}  // namespace orbek
