// The system beep through the media hook or the terminal bell.
#include "sys/media_beep.h"

#include <unistd.h>

#include <cstdio>

#include "interp/runtime.h"
#include "sys/media_state.h"

namespace orbek {

void systemBeep(Runtime& rt, BeepKind kind) {
    ++rt.media->beeps[static_cast<int>(kind)];
    if (rt.media->beep) {
        rt.media->beep(kind);
        return;
    }
    if (::isatty(2)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

}  // namespace orbek
