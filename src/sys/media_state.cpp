// The media state's life and the devices created on first use.
#include "sys/media_state.h"

#include "interp/runtime.h"

namespace orbek {

MediaState::MediaState() = default;
MediaState::~MediaState() {
    if (devices) {
        devices->stopWave();
        devices->closeAll();
    }
}

MciDevices& mediaDevices(Runtime& rt) {
    MediaState& m = rt.media;
    if (!m.devices) {
        if (!m.backendLoaded && m.loadBackend) m.loadBackend(rt, m.backend);
        m.backendLoaded = true;
        m.devices = std::make_unique<MciDevices>(rt.host, m.backend);
    }
    return *m.devices;
}

}  // namespace orbek
