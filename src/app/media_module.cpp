// The media module loader.
#include "app/media_module.h"

#include <dlfcn.h>

#include "app/module_files.h"
#include "sys/media_state.h"

namespace orbek {

namespace {
constexpr const char* kModuleName = "liborbek_media.so";
}  // namespace

void loadMediaModule(Runtime&, MediaBackend& backend) {
    void* handle = openModule(kModuleName);
    if (!handle) return;  // silent play on the clock
    using Fill = void (*)(MediaBackend*);
    if (auto fill = reinterpret_cast<Fill>(::dlsym(handle, "orbek_media_backend"))) fill(&backend);
}

}  // namespace orbek
