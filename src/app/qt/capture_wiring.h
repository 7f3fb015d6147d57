// Connects the webcam pictures to their devices: ORBEK_WEBCAM<n>=FILE makes a picture or video
// file device n; otherwise device n is the n-th video input, through the media module.
#pragma once

namespace orbek {

class Runtime;

// Pictures need a QGuiApplication: without one, no capture session can be made.
void connectCapture(Runtime& rt);

}  // namespace orbek
