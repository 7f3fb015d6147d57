// The runtime as the program entry wires it: every hook whose owner is built must be filled, so
// that a hook nobody connects cannot fail silently. Hooks whose owner is not built yet are
// listed with that owner and are not checked. The same hooks are in place before the Qt side is
// loaded.
#include "app/qt/runtime_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/gui_hooks.h"
#include "app/gui_loader.h"
#include "app/hand_over_host.h"
#include "interp/host.h"
#include "interp/runtime.h"
#include "platform/scripted_dialogs.h"
#include "sys/sys_state.h"
#include "ui/graphics.h"
#include "vars/name_registry.h"

namespace orbek {
namespace {

enum class Need {
    Always,       // filled in every run
    Desktop,      // filled when a display is there
    Empty,        // a test seam: production leaves it empty on purpose
    OwnerMissing  // its owner is not built yet (named in the row)
};

struct HookRow {
    const char* name;
    std::function<bool(const Runtime&)> filled;
    Need need;
    const char* owner = "";
};

const SpecialRegistry& names(const Runtime& rt) { return *rt.vars.subst.names; }

const std::vector<HookRow>& hookTable() {
    static const std::vector<HookRow> rows = {
        {"onDivisionByZero", [](const Runtime& r) { return bool(r.onDivisionByZero); },
         Need::Always},
        {"extractResources", [](const Runtime& r) { return bool(r.extractResources); },
         Need::Always},
        {"decoders.unscramble", [](const Runtime& r) { return bool(r.decoders.unscramble); },
         Need::Always},
        {"decoders.decrypt", [](const Runtime& r) { return bool(r.decoders.decrypt); },
         Need::Always},
        {"events.scriptEngine", [](const Runtime& r) { return bool(r.events.scriptEngine); },
         Need::Always},
        {"graphics.printer", [](const Runtime& r) { return bool(r.graphics->printer); },
         Need::Always},
        {"graphics.printerPage", [](const Runtime& r) { return bool(r.graphics->printerPage); },
         Need::Always},
        {"graphics.printerMargins",
         [](const Runtime& r) { return bool(r.graphics->printerMargins); }, Need::Always},
        {"names.reportError", [](const Runtime& r) { return names(r).reportError != nullptr; },
         Need::Always},
        {"events.openUrl", [](const Runtime& r) { return bool(r.events.openUrl); }, Need::Desktop},
        // Headless the clipboard is the process's own, so these are always there.
        {"builtins.clipboard.readClipboard",
         [](const Runtime& r) { return bool(r.builtins.clipboard.readClipboard); }, Need::Always},
        {"builtins.clipboard.writeClipboard",
         [](const Runtime& r) { return bool(r.builtins.clipboard.writeClipboard); }, Need::Always},
        {"sys.clipboardFormats.put",
         [](const Runtime& r) { return bool(r.sys->clipboardFormats.put); }, Need::Always},
        {"sys.clipboardFormats.get",
         [](const Runtime& r) { return bool(r.sys->clipboardFormats.get); }, Need::Always},
        {"builtins.fontFamilies", [](const Runtime& r) { return bool(r.builtins.fontFamilies); },
         Need::Desktop},
        {"fileOps.fontResource", [](const Runtime& r) { return bool(r.fileOps.fontResource); },
         Need::Desktop},
        // Empty means the system clock; a filled hook would freeze the time of every script.
        {"builtins.localNow", [](const Runtime& r) { return bool(r.builtins.localNow); },
         Need::Empty},
        {"pluginCommand", [](const Runtime& r) { return bool(r.pluginCommand); },
         Need::OwnerMissing, "plugin manager"},
        {"names.pluginValue", [](const Runtime& r) { return names(r).pluginValue != nullptr; },
         Need::OwnerMissing, "plugin manager"},
        {"names.pluginTarget", [](const Runtime& r) { return names(r).pluginTarget != nullptr; },
         Need::OwnerMissing, "plugin manager"},
        {"names.windowValue", [](const Runtime& r) { return names(r).windowValue != nullptr; },
         Need::OwnerMissing, "display windows"},
        {"names.windowTarget", [](const Runtime& r) { return names(r).windowTarget != nullptr; },
         Need::OwnerMissing, "display windows"},
        {"events.keys.pressedSinceLastTest",
         [](const Runtime& r) { return bool(r.events.keys.pressedSinceLastTest); },
         Need::OwnerMissing, "keyboard state of the desktop layer"},
        {"events.keys.isDown", [](const Runtime& r) { return bool(r.events.keys.isDown); },
         Need::OwnerMissing, "keyboard state of the desktop layer"},
        {"events.keys.shiftState", [](const Runtime& r) { return bool(r.events.keys.shiftState); },
         Need::OwnerMissing, "keyboard state of the desktop layer"},
        {"events.windows.foregroundTitle",
         [](const Runtime& r) { return bool(r.events.windows.foregroundTitle); },
         Need::OwnerMissing, "foreign windows"},
        {"events.windows.anyTitleMatches",
         [](const Runtime& r) { return bool(r.events.windows.anyTitleMatches); },
         Need::OwnerMissing, "foreign windows"},
        {"fileOps.status.setText", [](const Runtime& r) { return bool(r.fileOps.status.setText); },
         Need::OwnerMissing, "status window"},
        {"fileOps.status.setStatus1",
         [](const Runtime& r) { return bool(r.fileOps.status.setStatus1); }, Need::OwnerMissing,
         "status window"},
        {"fileOps.status.setPercent",
         [](const Runtime& r) { return bool(r.fileOps.status.setPercent); }, Need::OwnerMissing,
         "status window"},
        {"fileOps.status.close", [](const Runtime& r) { return bool(r.fileOps.status.close); },
         Need::OwnerMissing, "status window"},
    };
    return rows;
}

QApplication& desktopApp() {
    static int argc = 1;
    static char name[] = "runtime_wiring_test";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

void checkHooks(const Runtime& rt, bool desktop) {
    for (const HookRow& row : hookTable()) {
        const bool filled = row.filled(rt);
        switch (row.need) {
            case Need::Always:
                EXPECT_TRUE(filled) << row.name << " is not wired";
                break;
            case Need::Desktop:
                EXPECT_EQ(filled, desktop)
                    << row.name << (desktop ? " is not wired" : " needs a display");
                break;
            case Need::Empty:
                EXPECT_FALSE(filled) << row.name << " must stay empty in production";
                break;
            case Need::OwnerMissing:
                break;  // filled once its owner (row.owner) is built
        }
    }
}

void checkWiring(bool desktop) {
    ScriptedDialogs dialogs;
    FakeClockHost host;
    Runtime rt(dialogs, host);
    wireRuntime(rt, desktop);
    checkHooks(rt, desktop);
}

// Before the Qt side is loaded the same hooks are in place, each loading it on first use.
void checkDeferredWiring(bool desktop) {
    ScriptedDialogs dialogs;
    HandOverHost host;
    int argc = 0;
    GuiLoader gui(argc, nullptr, desktop, host);
    Runtime rt(dialogs, host);
    deferToGui(rt, gui, desktop);
    checkHooks(rt, desktop);
}

TEST(RuntimeWiring, HeadlessRunFillsEveryHookWhoseOwnerIsBuilt) { checkWiring(false); }

TEST(RuntimeWiring, HooksAreInPlaceBeforeTheQtSideIsLoaded) {
    checkDeferredWiring(false);
    checkDeferredWiring(true);
}

// A hook whose Qt side cannot be loaded answers as an empty hook would, once, and is empty
// afterwards, so that no call loops back into the loader.
TEST(RuntimeWiring, HookWithoutItsQtSideBecomesEmpty) {
    ScriptedDialogs dialogs;
    HandOverHost host;
    int argc = 0;
    GuiLoader gui(argc, nullptr, true, host);  // serves no runtime: it never loads
    Runtime rt(dialogs, host);
    deferToGui(rt, gui, true);
    ASSERT_TRUE(rt.builtins.clipboard.readClipboard);
    EXPECT_EQ(rt.builtins.clipboard.readClipboard(), "");
    EXPECT_FALSE(rt.builtins.clipboard.readClipboard);
    ASSERT_TRUE(rt.makeWindowSystem);
    EXPECT_EQ(rt.makeWindowSystem(rt), nullptr);
    EXPECT_FALSE(rt.makeWindowSystem);
    EXPECT_FALSE(gui.loaded());
}

TEST(RuntimeWiring, DesktopRunAlsoFillsTheDesktopHooks) {
    desktopApp();
    checkWiring(true);
}

}  // namespace
}  // namespace orbek
