// The media devices of the desktop: the media module and the sound-theme beeps.
#include "app/qt/media_wiring.h"

#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/media_module.h"
#include "interp/runtime.h"
#include "sys/media_beep.h"
#include "sys/media_state.h"

namespace orbek {

namespace {

// The sound-theme file of a beep kind, as the freedesktop sound theme names them.
std::string themeSound(BeepKind kind) {
    const char* name = nullptr;
    switch (kind) {
        case BeepKind::Information:
            name = "dialog-information";
            break;
        case BeepKind::Exclamation:
            name = "dialog-warning";
            break;
        case BeepKind::Error:
            name = "dialog-error";
            break;
        case BeepKind::Question:
            name = "dialog-question";
            break;
        case BeepKind::Plain:
            return {};
    }
    const char* dirsEnv = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dirsEnv && *dirsEnv ? dirsEnv : "/usr/local/share:/usr/share";
    std::size_t b = 0;
    while (b <= dirs.size()) {
        std::size_t e = dirs.find(':', b);
        if (e == std::string::npos) e = dirs.size();
        const std::string base = dirs.substr(b, e - b) + "/sounds/freedesktop/stereo/" + name;
        for (const char* ext : {".oga", ".ogg", ".wav"})
            if (::access((base + ext).c_str(), R_OK) == 0) return base + ext;
        b = e + 1;
    }
    return {};
}

// The theme sound playing now; the next beep replaces it. It is released when the application
// goes (Qt calls its post routines first thing in its destructor), while the media backend it
// plays on is still there; the holder itself is never destroyed, so nothing of it runs after the
// application, also when the process ends without taking the application down.
std::unique_ptr<MediaOutput>& themeSound() {
    static auto* const sound = new std::unique_ptr<MediaOutput>();
    return *sound;
}

void releaseThemeSound() { themeSound().reset(); }

}  // namespace

void connectMedia(Runtime& rt) {
    rt.media->loadBackend = loadMediaModule;
    qAddPostRoutine(releaseThemeSound);
    rt.media->beep = [&rt](BeepKind kind) {
        const std::string file = themeSound(kind);
        MediaState& m = rt.media;
        if (!file.empty()) {
            if (!m.backendLoaded && m.loadBackend) m.loadBackend(rt, m.backend);
            m.backendLoaded = true;
            if (m.backend.makeOutput) {
                std::unique_ptr<MediaOutput>& sound = themeSound();
                sound = m.backend.makeOutput(file, MediaInfo{});
                if (sound) {
                    sound->play(0, 0);
                    return;
                }
            }
        }
        QApplication::beep();
    };
}

}  // namespace orbek
