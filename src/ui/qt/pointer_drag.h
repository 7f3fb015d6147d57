// Dragging a display window or an element with the mouse, started by the script while the left
// button is down (usually from a button-down event): the object follows the pointer until the
// button is released.
#pragma once

namespace orbek {

class QtWindowSystem;

// Starts dragging window or element `obj`. A window is handed to the window manager's own move
// where the platform offers one; otherwise, and for elements, the object is moved here. Does
// nothing when `obj` does not exist. Only one drag runs at a time; a new one replaces it.
void startPointerDrag(QtWindowSystem& ws, int obj);

}  // namespace orbek
