// The library table lets go of its shared objects when the runtime goes.
#include "sys/dll_state.h"

#include "platform/foreign_call.h"

namespace orbek {

DllState::~DllState() {
    for (DllLibrary& e : libraries) closeSharedObject(e.handle);
}

}  // namespace orbek
