// A notification area for the tray icon tests: it owns the system tray selection of screen 0 on
// the X server of DISPLAY, announces itself as a tray manager does, writes "ready" to LOG and then
// one line "dock" for every icon that asks to be docked. Ends after a minute.
//   orbek_tray_standin LOG
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window root = DefaultRootWindow(d);
    const Window w = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    const Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner(d, selection, w, CurrentTime);
    if (XGetSelectionOwner(d, selection) != w) return 3;
    XClientMessageEvent manager{};
    manager.type = ClientMessage;
    manager.window = root;
    manager.message_type = XInternAtom(d, "MANAGER", False);
    manager.format = 32;
    manager.data.l[0] = CurrentTime;
    manager.data.l[1] = static_cast<long>(selection);
    manager.data.l[2] = static_cast<long>(w);
    XSendEvent(d, root, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&manager));
    XFlush(d);
    const auto note = [&](const char* line) {
        if (std::FILE* f = std::fopen(argv[1], "a")) {
            std::fputs(line, f);
            std::fclose(f);
        }
    };
    note("ready\n");
    const std::time_t end = std::time(nullptr) + 60;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    while (std::time(nullptr) < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            // Opcode 0 of the tray protocol: SYSTEM_TRAY_REQUEST_DOCK.
            if (e.type == ClientMessage && e.xclient.message_type == opcode &&
                e.xclient.data.l[1] == 0)
                note("dock\n");
        }
        ::poll(&p, 1, 200);
    }
    return 0;
}
