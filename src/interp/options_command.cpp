// `Optionen`: how errors are handled, the error routine, the picture mode and two run-wide
// switches (no events between lines, no rescan of inserted values).
#include <string>

#include "base/numbers.h"
#include "interp/control_flow.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

// Every call starts from the defaults; only ShowErrors and PictureMode keep their values
// when the options do not mention them.
void optionen(Runtime& rt, std::string& parameter) {
    rt.flow.LastError.Handling = handling::Ask;
    rt.NoEventProcessing = false;
    rt.vars.subst.NoRescan = false;
    rt.header.ErrorLabel = std::string(kDefaultErrorLabel);
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(parameter, letter, value, pos)) {
        switch (letter) {
            case 'J':
                rt.header.ShowErrors = -1;
                break;
            case 'N':
                rt.header.ShowErrors = 0;
                break;
            case 'S':
                rt.flow.LastError.Handling = handling::Silent;
                break;
            case 'L':
                rt.header.ErrorLabel = value;
                break;
            case 'B':
                rt.header.PictureMode =
                    static_cast<std::int16_t>(toInt32HalfEven(Rechne(rt, value)));
                break;
            case 'X':
                rt.NoEventProcessing = true;
                break;
            case 'R':
                rt.vars.subst.NoRescan = true;
                break;
            default:
                break;  // M, D, P, Z, K and others have no effect
        }
    }
}

}  // namespace

void registerOptionsCommand(CommandTable& table) { table.add(cmd::Optionen, optionen); }

}  // namespace orbek
