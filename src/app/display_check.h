// Whether a graphical display can be reached, asked before Qt is started: Qt ends the process
// when it cannot connect, and a stale DISPLAY (a closed session, a shell without forwarding)
// should give terminal dialogs instead.
#pragma once

#include <string>

namespace orbek {

// True when WAYLAND_DISPLAY names an existing socket, or DISPLAY names a local X server whose
// socket exists, or DISPLAY names a remote host (forwarded sessions; not checked).
bool displayReachable(const char* waylandDisplay, const char* x11Display,
                      const std::string& runtimeDir,
                      const std::string& x11SocketDir = "/tmp/.X11-unix");

}  // namespace orbek
