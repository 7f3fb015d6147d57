// The production wiring of a Runtime, shared by the program entry and the wiring test.
#include "app/qt/runtime_wiring.h"

#include "app/qt/capture_wiring.h"
#include "app/qt/media_wiring.h"
#include "interp/runtime.h"
#include "ui/qt/dde_bus.h"
#include "ui/qt/js_engine.h"
#include "ui/qt/logind_session.h"
#include "ui/qt/own_windows.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_fonts.h"
#include "ui/qt/qt_pictures.h"
#include "ui/qt/qt_printing.h"
#include "ui/qt/qt_screens.h"
#include "ui/qt/status_form.h"

namespace orbek {

void wireRuntime(Runtime& rt, bool desktop) {
    rt.events.scriptEngine = runScriptLanguageQt;
    rt.events.version = ORBEK_VERSION;
    if (desktop) {
        connectDesktop(rt);
        connectFonts(rt);
        connectMedia(rt);
        connectScreens(rt);
    }
    connectClipboard(rt);
    connectCapture(rt);
    connectGraphics(rt, desktop);
    connectPrinting(rt, desktop);
    connectLogind(rt);
    connectBusServices(rt);
    connectStatusWindow(rt);
    connectOwnWindows(rt);
}

}  // namespace orbek
