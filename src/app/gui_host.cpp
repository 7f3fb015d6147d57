// Choosing and making the Qt application.
#include "app/gui_host.h"

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "base/text.h"
#include "script/command_codes.h"

namespace orbek {

bool programNeedsWidgets(const ScriptProgram& program) {
    for (const ScriptLine& line : program.lines) {
        switch (line.Code) {
            case cmd::Video:
            case cmd::ActiveX:
            case cmd::Grafik:
            case cmd::AktivesFenster:
            case cmd::Drucken:
            case cmd::Mauszeiger:
            case cmd::Element:
            case cmd::Fenster:
            case cmd::Ausgabe:
            case cmd::Status:
            case cmd::Menue:
            case cmd::Druckbild:
            case cmd::Liste:
            case cmd::Funktion:
            case cmd::PopupMenue:
            case cmd::TrayIcon:
            case cmd::Tasten:
                return true;
            default:
                if (line.Code >= cmd::FirstPlugin) return true;
                // Saving a picture may draw one (cards, the error picture), which needs fonts.
                if (line.Code == cmd::Variable && findNoCase(line.Parameter, "BILDSPEICHERN") != std::string::npos)
                    return true;
                // The printer's values are measured with fonts.
                if (findNoCase(line.Parameter, "DRUCKER") != std::string::npos) return true;
        }
    }
    return false;
}

ScreenSize headlessScreen(const char* setting) {
    ScreenSize s;
    if (!setting || !*setting) return s;
    int w = 0, h = 0;
    char x = 0;
    // Sizes outside this range are no screen anyone has; they keep the default.
    if (std::sscanf(setting, "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 320 &&
        h >= 200 && w <= 16384 && h <= 16384) {
        s.width = w;
        s.height = h;
    }
    return s;
}

namespace {

// Points the offscreen platform at a screen description of the headless size, without the
// 2-pixel frame it would otherwise give each window (it also moves windows placed left of or above
// the screen edge by that frame). The file is only read while the application starts.
std::string writeOffscreenConfig(const ScreenSize& s) {
    char path[] = "/tmp/orbek-screen-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    const std::string json =
        "{\"windowFrameMargins\":false,\"screens\":[{\"name\":\"orbek\",\"x\":0,\"y\":0,\"width\":" + std::to_string(s.width) +
        ",\"height\":" + std::to_string(s.height) +
        ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}";
    const bool ok = ::write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
    ::close(fd);
    if (!ok) {
        ::unlink(path);
        return {};
    }
    return path;
}

}  // namespace

void makeApplication(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv, bool widgets,
                     bool offscreen) {
    if (app) return;
    if (!widgets) {
        app = std::make_unique<QCoreApplication>(argc, argv);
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
    if (!config.empty()) ::unlink(config.c_str());
}

}  // namespace orbek
