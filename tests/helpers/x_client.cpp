// A small X client for the window tests: a 200 x 100 window with the given title and class at
// 10,10. It takes the keyboard focus, appends every typed character to KEYLOG, and ends with
// exit code 0 when asked to close (WM_DELETE_WINDOW), or 3 after a minute.
//   orbek_x_client TITLE CLASS KEYLOG
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window root = DefaultRootWindow(d);
    const Window w = XCreateSimpleWindow(d, root, 10, 10, 200, 100, 0, 0, 0xFFFFFF);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    XChangeProperty(d, w, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(argv[1]),
                    static_cast<int>(std::strlen(argv[1])));
    XStoreName(d, w, argv[1]);
    XClassHint hint{argv[2], argv[2]};
    XSetClassHint(d, w, &hint);
    Atom protocols[1] = {del};
    XSetWMProtocols(d, w, protocols, 1);
    const long pid = ::getpid();
    XChangeProperty(d, w, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Toolkits name a client leader, the window that stands for the program instance.
    const Atom leader = XInternAtom(d, "WM_CLIENT_LEADER", False);
    XChangeProperty(d, w, leader, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&w), 1);
    XSelectInput(d, w, KeyPressMask | StructureNotifyMask | ExposureMask);
    XMapWindow(d, w);
    XFlush(d);
    const std::time_t start = std::time(nullptr);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                XSetInputFocus(d, w, RevertToParent, CurrentTime);
                // Ready: the test waits for this line before it looks for the window.
                if (FILE* f = std::fopen(argv[3], "a")) std::fclose(f);
            } else if (e.type == KeyPress) {
                char buf[16] = {};
                KeySym sym = 0;
                const int n = XLookupString(&e.xkey, buf, sizeof buf - 1, &sym, nullptr);
                if (FILE* f = std::fopen(argv[3], "a")) {
                    if (sym == XK_Return)
                        std::fputs("<ENTER>", f);
                    else
                        std::fwrite(buf, 1, static_cast<std::size_t>(n), f);
                    std::fclose(f);
                }
            } else if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == del) {
                XCloseDisplay(d);
                return 0;
            }
        }
        if (std::time(nullptr) - start > 60) return 3;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        ::poll(&p, 1, 100);
    }
}
