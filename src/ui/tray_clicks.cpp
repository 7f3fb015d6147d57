// Clicks of the tray icon turned into its button events.
#include "ui/tray_clicks.h"

namespace orbek {

std::vector<std::string_view> trayClickEvents(TrayClick click, bool rightRepeated) {
    switch (click) {
        case TrayClick::Left:
            return {kTrayLeftDown, kTrayLeftUp};
        case TrayClick::LeftDouble:
            return {kTrayLeftDouble, kTrayLeftUp};
        case TrayClick::Right:
            return {rightRepeated ? kTrayRightDouble : kTrayRightDown, kTrayRightUp};
        case TrayClick::Middle:
            break;
    }
    return {};
}

}  // namespace orbek
