// Making the Qt application: a core application, or a widget application (on the offscreen
// platform with the headless screen when there is no display).
#include "app/qt/qt_application.h"

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/gui_host.h"
#include "platform/instance_lock.h"

namespace orbek {

namespace {

// Points the offscreen platform at a screen description of the headless size, without the
// 2-pixel frame it would otherwise give each window (it also moves windows placed left of or above
// the screen edge by that frame). The file is only read while the application starts.
std::string writeOffscreenConfig(const ScreenSize& s) {
    char path[] = "/tmp/orbek-screen-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    const std::string json =
        "{\"windowFrameMargins\":false,\"screens\":[{\"name\":\"orbek\",\"x\":0,\"y\":0,"
        "\"width\":" +
        std::to_string(s.width) + ",\"height\":" + std::to_string(s.height) +
        ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}";
    const bool ok = ::write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
    ::close(fd);
    if (!ok) {
        ::unlink(path);
        return {};
    }
    return path;
}

// Qt's own notes ("This plugin does not support raise()", missing runtime folders, font
// fall-backs) mean nothing to the person running a script: they are dropped unless
// ORBEK_DEBUG_QT=1 asks for them. A fatal one is still shown, as Qt ends the program after it.
void quietQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void prepareQtEnvironment() {
    const char* debug = std::getenv("ORBEK_DEBUG_QT");
    if (!debug || std::strcmp(debug, "1") != 0) qInstallMessageHandler(quietQtMessage);
    // Qt keeps sockets and caches in the user's runtime folder; a session without one (a
    // service, a shell over ssh) gets the runtime's private folder under /tmp.
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); !xdg || !*xdg) {
        const std::string folder = instanceLockFolder();
        if (!folder.empty()) ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
}

// Qt sets the C library's locale from the environment. The runtime reads and writes numbers
// without it, but the libraries below Qt do not: the video decoder reads its option numbers
// with strtod and fails on a desktop with a decimal comma. Numbers stay in the C form for them.
void keepPlainNumbers() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace

void makeApplication(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv, bool widgets,
                     bool offscreen) {
    if (app) return;
    prepareQtEnvironment();
    if (!widgets) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        keepPlainNumbers();
        return;
    }
    std::string config;
    if (offscreen) {
        config = writeOffscreenConfig(headlessScreen(std::getenv("ORBEK_SCREEN")));
        const std::string platform =
            config.empty() ? "offscreen" : "offscreen:configfile=" + config;
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
    app = std::make_unique<QApplication>(argc, argv);
    keepPlainNumbers();
    if (!config.empty()) ::unlink(config.c_str());
}

}  // namespace orbek
