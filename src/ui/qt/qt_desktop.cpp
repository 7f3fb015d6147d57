// The desktop services of Qt behind the runtime's hooks.
#include "ui/qt/qt_desktop.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "interp/runtime.h"
#include "ui/qt/qt_text.h"

namespace orbek {

void connectDesktop(Runtime& rt) {
    // Millimetres per screen pixel from the screen's logical resolution (1 inch = 25.4 mm);
    // without a screen the default of 15 twips per pixel stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double dpiX = screen->logicalDotsPerInchX(), dpiY = screen->logicalDotsPerInchY();
        if (dpiX > 0) rt.eval.mmPerPixelX = 25.4 / dpiX;
        if (dpiY > 0) rt.eval.mmPerPixelY = 25.4 / dpiY;
    }
    rt.events.openUrl = [](const std::string& url) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    };
    rt.builtins.fontFamilies = [] {
        std::vector<std::string> names;
        for (const QString& family : QFontDatabase::families()) names.push_back(fromQt(family));
        return names;
    };
}

}  // namespace orbek
