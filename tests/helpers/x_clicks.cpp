// Mouse clicks and keys on the X server of DISPLAY through XTest, for tests of menus on a real
// display. Waits until the file START exists, then, 700 ms apart, does each step at X,Y:
// L left click, R right click, M middle click, E the Escape key. Writes "done" to START.done.
//   orbek_x_clicks START X Y STEPS
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    const std::string start = argv[1];
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    for (int i = 0; i < 600 && ::access(start.c_str(), F_OK) != 0; ++i) ::usleep(100 * 1000);
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    for (const char* s = argv[4]; *s; ++s) {
        ::usleep(700 * 1000);
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        const unsigned button = *s == 'L' ? 1 : *s == 'M' ? 2 : *s == 'R' ? 3 : 0;
        if (button) {
            XTestFakeButtonEvent(d, button, True, CurrentTime);
            XTestFakeButtonEvent(d, button, False, CurrentTime);
        } else if (*s == 'E') {
            const KeyCode esc = XKeysymToKeycode(d, XK_Escape);
            XTestFakeKeyEvent(d, esc, True, CurrentTime);
            XTestFakeKeyEvent(d, esc, False, CurrentTime);
        }
        XFlush(d);
    }
    XCloseDisplay(d);
    if (std::FILE* f = std::fopen((start + ".done").c_str(), "w")) {
        std::fputs("done\n", f);
        std::fclose(f);
    }
    return 0;
}
