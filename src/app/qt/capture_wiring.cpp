// The webcam's devices: picture files read by Qt, cameras and video files through the media
// module, which is loaded only for them.
#include "app/qt/capture_wiring.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/media_module.h"
#include "interp/runtime.h"
#include "sys/mci_devices.h"
#include "ui/graphics.h"
#include "ui/qt/qt_pictures.h"

namespace orbek {

namespace {

// The prefix of the settings that make a file device n.
constexpr const char* kWebcamSetting = "ORBEK_WEBCAM";

// The bound device: a still picture, or a source the media module keeps open.
struct CaptureDevice {
    QImage still;
    std::unique_ptr<CaptureSource> source;
};

struct CaptureSession {
    MediaBackend backend;
    bool backendLoaded = false;
    std::unique_ptr<CaptureDevice> device;
};

bool openDevice(Runtime& rt, CaptureSession& s, int index) {
    s.device.reset();
    auto device = std::make_unique<CaptureDevice>();
    const std::string setting = kWebcamSetting + std::to_string(index);
    const char* file = std::getenv(setting.c_str());
    const std::string path = file ? file : "";
    if (!path.empty()) {
        // A picture file is read once, as a camera is opened once: the device shows it until
        // it is bound anew.
        QImageReader reader(QString::fromLocal8Bit(path.c_str()));
        reader.setDecideFormatFromContent(true);
        device->still = reader.read();
        if (!device->still.isNull()) {
            s.device = std::move(device);
            return true;
        }
    }
    if (!s.backendLoaded) {
        loadMediaModule(rt, s.backend);
        s.backendLoaded = true;
    }
    if (!s.backend.openCapture) return false;
    device->source = s.backend.openCapture(index, path);
    if (!device->source) return false;
    s.device = std::move(device);
    return true;
}

bool grabFrame(CaptureSession& s, PictureBuffer& buf) {
    auto* picture = dynamic_cast<QtPictureBuffer*>(&buf);
    if (!s.device || !picture) return false;
    if (!s.device->still.isNull()) {
        picture->setImage(s.device->still);
        return picture->present();
    }
    CapturedFrame f;
    if (!s.device->source || !s.device->source->frame(f) || f.width <= 0 || f.height <= 0 ||
        f.pixels.size() != static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height))
        return false;
    const QImage image(reinterpret_cast<const uchar*>(f.pixels.data()), f.width, f.height,
                       QImage::Format_ARGB32);
    picture->setImage(image.copy());
    return picture->present();
}

}  // namespace

void connectCapture(Runtime& rt) {
    auto session = std::make_shared<CaptureSession>();
    CaptureDevices& c = rt.graphics->capture;
    c.create = [] {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    };
    c.bind = [session, &rt](int index) { return openDevice(rt, *session, index); };
    c.grab = [session](PictureBuffer& buf) { return grabFrame(*session, buf); };
    c.unbind = [session] { session->device.reset(); };
    c.close = [session] { session->device.reset(); };
}

}  // namespace orbek
