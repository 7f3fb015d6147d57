// The window layer's parts of the Runtime: drawing, input and window-event state.
#include "interp/runtime.h"
#include "ui/graphics.h"
#include "ui/input_state.h"
#include "ui/ui_state.h"

namespace orbek {

ORBEK_DEFINE_RUNTIME_PART(GraphicsState)
ORBEK_DEFINE_RUNTIME_PART(InputState)
ORBEK_DEFINE_RUNTIME_PART(UiState)

}  // namespace orbek
