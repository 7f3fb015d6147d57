// A drag source for the drop tests: drags files onto a point of the X server's screen with the
// XDND protocol, as a file manager does, and writes to RESULT whether the window there accepted
// them ("accepted" after the drop finished, "refused" when the window would not take them).
//   orbek_dnd_source RESULT X Y FILE…
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

Display* d;
Window source, target;
Atom aware, enter, position, status, drop, leave, finished, selection, uriList, copy, proxy;
std::string uris;

// The top-level window under the point whose XdndAware property is set, descending from the
// root as long as a child holds the point.
Window awareWindowAt(int x, int y) {
    Window root = DefaultRootWindow(d), w = root, child = 0;
    int wx = 0, wy = 0;
    while (XTranslateCoordinates(d, root, w, x, y, &wx, &wy, &child) && child) {
        w = child;
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, rest = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, aware, 0, 1, False, AnyPropertyType, &type, &format, &n, &rest,
                               &data) == Success &&
            data) {
            XFree(data);
            if (n > 0) return w;
        }
    }
    return 0;
}

void sendToTarget(Atom kind, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = kind;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

// Answers requests for the file list; gives the next client message of `kind` from the target
// (false after 10 s).
bool waitFor(Atom kind, XEvent& out) {
    const std::time_t start = std::time(nullptr);
    while (std::time(nullptr) - start < 10) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionRequest) {
                XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.target == uriList && r.property != None) {
                    XChangeProperty(d, r.requestor, r.property, uriList, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(uris.data()),
                                    static_cast<int>(uris.size()));
                    reply.xselection.property = r.property;
                }
                XSendEvent(d, r.requestor, False, NoEventMask, &reply);
                XFlush(d);
            } else if (e.type == ClientMessage && e.xclient.message_type == kind) {
                out = e;
                return true;
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        ::poll(&p, 1, 50);
    }
    return false;
}

// The server's present time, read from the notice of an empty property change. A drag carries
// it like a real one: the target keeps the dragged data per time stamp, so two drags that both
// said CurrentTime could be answered with the first one's files.
Time serverTime() {
    XSelectInput(d, source, PropertyChangeMask);
    const Atom stamp = XInternAtom(d, "ORBEK_DND_TIME", False);
    XChangeProperty(d, source, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(d, source, PropertyChangeMask, &e);
    return e.xproperty.time;
}

bool writeResult(const char* path, const char* text) {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fputs(text, f);
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    for (int i = 4; i < argc; ++i) uris += std::string("file://") + argv[i] + "\r\n";
    const auto atom = [](const char* n) { return XInternAtom(d, n, False); };
    aware = atom("XdndAware");
    enter = atom("XdndEnter");
    position = atom("XdndPosition");
    status = atom("XdndStatus");
    drop = atom("XdndDrop");
    leave = atom("XdndLeave");
    finished = atom("XdndFinished");
    selection = atom("XdndSelection");
    uriList = atom("text/uri-list");
    copy = atom("XdndActionCopy");
    proxy = atom("XdndProxy");
    source = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    const Time now = serverTime();
    XSetSelectionOwner(d, selection, source, now);
    // The window may still be on its way to the screen.
    for (int i = 0; i < 100 && !(target = awareWindowAt(x, y)); ++i) ::usleep(50 * 1000);
    if (!target) return 3;
    sendToTarget(enter, 5L << 24, static_cast<long>(uriList), 0, 0);
    sendToTarget(position, 0, (static_cast<long>(x) << 16) | y, static_cast<long>(now),
                 static_cast<long>(copy));
    XEvent answer;
    if (!waitFor(status, answer)) return 4;
    if (!(answer.xclient.data.l[1] & 1)) {
        sendToTarget(leave, 0, 0, 0, 0);
        return writeResult(argv[1], "refused") ? 0 : 5;
    }
    sendToTarget(drop, 0, static_cast<long>(now), 0, 0);
    if (!waitFor(finished, answer)) return 6;
    return writeResult(argv[1], "accepted") ? 0 : 5;
}
