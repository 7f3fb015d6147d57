// The media module loader and the sound-theme beeps.
#include "app/media_wiring.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "interp/runtime.h"
#include "platform/process_identity.h"
#include "sys/media_beep.h"
#include "sys/media_state.h"

namespace orbek {

namespace {

// The module lies beside the executable.
constexpr const char* kModuleName = "liborbek_media.so";

void loadMediaModule(Runtime&, MediaBackend& backend) {
    const std::string exe = ownExecutablePath();
    const std::size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos) return;
    const std::string path = exe.substr(0, slash + 1) + kModuleName;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;  // silent play on the clock
    using Fill = void (*)(MediaBackend*);
    if (auto fill = reinterpret_cast<Fill>(::dlsym(handle, "orbek_media_backend"))) fill(&backend);
}

// The sound-theme file of a beep kind, as the freedesktop sound theme names them.
std::string themeSound(BeepKind kind) {
    const char* name = nullptr;
    switch (kind) {
        case BeepKind::Information: name = "dialog-information"; break;
        case BeepKind::Exclamation: name = "dialog-warning"; break;
        case BeepKind::Error: name = "dialog-error"; break;
        case BeepKind::Question: name = "dialog-question"; break;
        case BeepKind::Plain: return {};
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

}  // namespace

void connectMedia(Runtime& rt) {
    rt.media->loadBackend = loadMediaModule;
    rt.media->beep = [&rt](BeepKind kind) {
        const std::string file = themeSound(kind);
        MediaState& m = rt.media;
        if (!file.empty()) {
            if (!m.backendLoaded && m.loadBackend) m.loadBackend(rt, m.backend);
            m.backendLoaded = true;
            if (m.backend.makeOutput) {
                // One theme sound at a time; the next beep replaces it.
                static std::unique_ptr<MediaOutput> sound;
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
