// The webcam picture: session, device binding and one grabbed frame.
#include "ui/webcam.h"

#include <string>

#include "interp/errors.h"
#include "interp/runtime.h"
#include "ui/graphics.h"

namespace orbek {

namespace {

// `Create`(false): the session is made once.
bool createCapture(Runtime& rt) {
    GraphicsState& g = rt.graphics;
    if (g.captureCreated) return true;
    g.captureCreated = g.capture.create && g.capture.create();
    if (!g.captureCreated) {
        if (rt.InterruptsEnabled) RaiseError(rt, kCaptureWindowFailed, kWebcamTitle, false);
        return false;
    }
    rt.endSteps.push_back([](Runtime& r) { closeCapture(r); });
    return true;
}

// `BindDriver`(index, false): another device replaces the bound one.
bool bindDevice(Runtime& rt, int index) {
    GraphicsState& g = rt.graphics;
    // Bound holds index + 1, so 0 (no device) never stands for a negative index.
    if (index >= 0 && g.captureBound == index + 1) return true;
    if (g.captureBound != 0 && g.capture.unbind) g.capture.unbind();
    g.captureBound = 0;
    if (index >= 0 && g.capture.bind && g.capture.bind(index)) {
        g.captureBound = index + 1;
        return true;
    }
    if (rt.InterruptsEnabled)
        RaiseError(
            rt,
            kCaptureDevicePrefix.str() + std::to_string(index) + std::string(kCaptureDeviceSuffix),
            kWebcamTitle, false);
    return false;
}

}  // namespace

bool GetWebcamPicture(Runtime& rt, int index, PictureBuffer& buf) {
    if (!createCapture(rt) || !bindDevice(rt, index)) return false;
    const auto& grab = rt.graphics->capture.grab;
    if (!grab || !grab(buf) || !buf.present()) return false;
    // The picture also lands on the clipboard, as it always came through it.
    buf.toClipboard();
    return true;
}

void closeCapture(Runtime& rt) {
    GraphicsState& g = rt.graphics;
    if (g.captureBound != 0 && g.capture.unbind) g.capture.unbind();
    if (g.captureCreated && g.capture.close) g.capture.close();
    g.captureBound = 0;
    g.captureCreated = false;
}

}  // namespace orbek
