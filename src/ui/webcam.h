// `clCapture`: single pictures from a video-capture device for "%WEBCAM%" and "%WEBCAM(n)%".
// The capture session and the bound device stay from the first picture to the program end, so
// a second picture of the same device reuses them.
#pragma once

#include <string_view>

#include "base/cp1252.h"

namespace orbek {

class Runtime;
class PictureBuffer;

inline constexpr std::string_view kWebcamTitle = "Webcam-Bild";
inline constexpr std::string_view kCaptureWindowFailed =
    "Capture-Fenster konnte nicht erstellt werden";
inline constexpr Cp1252Literal kCaptureDevicePrefix{"Capture-Gerät "};
inline constexpr std::string_view kCaptureDeviceSuffix = " konnte nicht eingebunden werden";

// `GetWebcamPicture`: one frame of device `index` into the buffer, and onto the clipboard.
// Failures of the session or the device are reported while interrupt routines are enabled.
bool GetWebcamPicture(Runtime& rt, int index, PictureBuffer& buf);

// `CloseCapWnd`: lets go of the device and the session (the program end does it).
void closeCapture(Runtime& rt);

}  // namespace orbek
