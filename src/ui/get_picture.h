// `GetPicture`: a picture source text turned into the picture of the picture buffer, with
// cropping and the script's picture mode for pictures that cannot be loaded.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/cp1252.h"

namespace orbek {

class Runtime;

// Background colour meaning "white" for GetPicture.
inline constexpr std::int64_t kPictureWhite = -1;

// Parts of the message for a picture that cannot be loaded.
inline constexpr Cp1252Literal kPictureErrorHead{"Das Bild"};
inline constexpr Cp1252Literal kPictureErrorTail{"konnte nicht geladen werden."};
inline constexpr Cp1252Literal kPictureErrorTitle{"Ungültiges Bild"};
inline constexpr int kPictureErrorNumber = 53;

// Loads the picture that `spec` names into the picture buffer. Unless `keep`, the buffer is
// emptied first and takes `background` (kPictureWhite for white). True when the buffer holds a
// picture afterwards; a failure is reported as the script's picture mode says.
bool GetPicture(Runtime& rt, std::string_view spec, std::int64_t background, bool keep = false);

// Loads `spec` with GetPicture and gives the picture to a window or element of the window
// layer. False when the picture could not be loaded or taken.
bool loadPictureInto(Runtime& rt, int object, std::string_view spec, std::int64_t background);

// Writes the buffer's picture as a 24-bit Windows bitmap file (a script path). False when
// there is no picture or the file cannot be written.
bool saveBufferAsBmp(Runtime& rt, std::string_view scriptPath);

}  // namespace orbek
