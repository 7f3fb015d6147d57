// Run-start and program-end steps of the serial port, WMI and DDE.
#include "interp/runtime.h"
#include "sys/ipc_commands.h"
#include "sys/ipc_state.h"
#include "sys/ole_objects.h"

namespace orbek {

void installIpc(Runtime& rt) {
    rt.runStartSteps.push_back([](Runtime& r) { r.ipc->dde.receivedText.clear(); });
    rt.endSteps.push_back([](Runtime& r) {
        CloseSerialPort(r);
        r.ipc->wmi.reset();
        r.ipc->ole.reset();  // releases every object the script still holds
    });
}

}  // namespace orbek
