// The system services' parts of the Runtime: programs and session, IPC, DLL calls, media.
#include "interp/runtime.h"
#include "sys/dll_state.h"
#include "sys/ipc_state.h"
#include "sys/media_state.h"
#include "sys/sys_state.h"

namespace orbek {

ORBEK_DEFINE_RUNTIME_PART(SysState)
ORBEK_DEFINE_RUNTIME_PART(IpcState)
ORBEK_DEFINE_RUNTIME_PART(DllState)
ORBEK_DEFINE_RUNTIME_PART(MediaState)

}  // namespace orbek
