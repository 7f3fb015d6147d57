// Which programs need the widget application, and the headless screen.
#include "app/gui_host.h"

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
                if (line.Code == cmd::Variable &&
                    findNoCase(line.Parameter, "BILDSPEICHERN") != std::string::npos)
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

}  // namespace orbek
