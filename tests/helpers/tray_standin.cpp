// A notification area for the tray icon tests: it owns the system tray selection of screen 0 on
// the X server of DISPLAY, announces itself as a tray manager does, writes "ready" to LOG and then
// one line "dock" for every icon that asks to be docked. Ends after a minute.
// With CLICKS (letters L left, R right, M middle, "-" a pause), the first icon is embedded in a
// 32 x 32 area at 100,100, and once it is shown the buttons are clicked on it through XTest in
// that order, 150 ms apart (a pause lasts 700 ms); "clicked" is written when all are done.
//   orbek_tray_standin LOG [CLICKS]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void click(Display* d, unsigned button) {
    XTestFakeMotionEvent(d, -1, 116, 116, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window root = DefaultRootWindow(d);
    const Window w = XCreateSimpleWindow(d, root, 100, 100, 32, 32, 0, 0, 0);
    const char* clicks = argc > 2 ? argv[2] : nullptr;
    Window icon = 0;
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
                e.xclient.data.l[1] == 0) {
                note("dock\n");
                if (clicks && !icon) {
                    icon = static_cast<Window>(e.xclient.data.l[2]);
                    XReparentWindow(d, icon, w, 0, 0);
                    XResizeWindow(d, icon, 32, 32);
                    XMapWindow(d, w);
                    XMapWindow(d, icon);
                    XSync(d, False);
                    ::usleep(500 * 1000);  // the icon draws itself and listens
                    for (const char* c = clicks; *c; ++c) {
                        if (*c == 'L') click(d, 1);
                        if (*c == 'M') click(d, 2);
                        if (*c == 'R') click(d, 3);
                        ::usleep((*c == '-' ? 700 : 150) * 1000);
                    }
                    note("clicked\n");
                }
            }
        }
        ::poll(&p, 1, 200);
    }
    return 0;
}
