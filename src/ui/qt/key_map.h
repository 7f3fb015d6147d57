// Qt keys and the virtual key codes scripts use, both ways.
#pragma once

#include <Qt>

namespace orbek {

// The virtual key code of a Qt key (0 when it has none). Keys of the number block carry the
// keypad modifier and get the number block's own codes.
int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The Qt key for a virtual key code; `keypad` tells whether it is a key of the number block.
// 0 when Qt has no key for the code.
int qtKeyOf(int virtualKey, bool& keypad);

}  // namespace orbek
