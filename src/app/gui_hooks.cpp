// The hooks that load the Qt side on first use.
#include "app/gui_hooks.h"

#include <functional>
#include <type_traits>
#include <utility>

#include "app/gui_host.h"
#include "app/gui_loader.h"
#include "interp/label_lookup.h"
#include "interp/runtime.h"
#include "platform/session_bus.h"
#include "platform/wmi_types.h"
#include "sys/ipc_state.h"
#include "sys/media_state.h"
#include "sys/power_events.h"
#include "sys/sys_state.h"
#include "ui/graphics.h"
#include "ui/status_command.h"
#include "ui/ui_state.h"

namespace orbek {

namespace {

// The DDE server is published this long after the start, as the Qt side does it for scripts
// that load it at once: a script that is done by then never touches the bus.
constexpr int kBusPublishDelayMs = 20;
// Above the core's timer ids and those of the window layer.
constexpr int kGuiStartTimer = 170;

// Stands in `slot` until the Qt side is loaded. The Qt side's wiring replaces it, which
// destroys this object while it runs: after load() only locals are used.
template <class R, class... A>
struct LoadOnCall {
    std::function<R(A...)>* slot;
    GuiLoader* gui;

    R operator()(A... args) const {
        std::function<R(A...)>* const hook = slot;
        GuiLoader* const loader = gui;
        loader->load();
        if (hook->template target<LoadOnCall>()) {
            // The Qt side has nothing for this hook (or is missing): from now on there is none.
            *hook = nullptr;
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return (*hook)(std::forward<A>(args)...);
    }
};

template <class R, class... A>
void loadOnCall(std::function<R(A...)>& slot, GuiLoader& gui) {
    slot = LoadOnCall<R, A...>{&slot, &gui};
}

}  // namespace

void deferToGui(Runtime& rt, GuiLoader& gui, bool display) {
    rt.makeWindowSystem = nullptr;
    loadOnCall(rt.makeWindowSystem, gui);
    loadOnCall(rt.events.scriptEngine, gui);

    GraphicsState& g = rt.graphics;
    loadOnCall(g.needBuffer, gui);
    loadOnCall(g.windows.surface, gui);
    loadOnCall(g.windows.elementPicture, gui);
    loadOnCall(g.windows.windowShot, gui);
    loadOnCall(g.takeBufferPicture, gui);
    loadOnCall(g.printer, gui);
    loadOnCall(g.printerPage, gui);
    loadOnCall(g.printerMargins, gui);

    SessionControl& s = rt.sys->session;
    for (auto* call : {&s.logOff, &s.powerOff, &s.reboot, &s.suspend, &s.hibernate})
        loadOnCall(*call, gui);
    // Before the Qt side is there no lock is held, so letting go of it needs nothing.
    s.inhibitSleep = [slot = &s.inhibitSleep, loader = &gui](bool on) {
        if (!on) return;
        std::function<void(bool)>* const hook = slot;  // this object goes with the next line
        *hook = LoadOnCall<void, bool>{hook, loader};
        (*hook)(on);
    };
    // The clipboard is the desktop's, or headless one of the process's own.
    loadOnCall(rt.builtins.clipboard.readClipboard, gui);
    loadOnCall(rt.builtins.clipboard.writeClipboard, gui);
    loadOnCall(rt.sys->clipboardFormats.put, gui);
    loadOnCall(rt.sys->clipboardFormats.get, gui);
    loadOnCall(rt.ipc->dde.connect, gui);
    loadOnCall(rt.ipc->sendExternalMessage, gui);
    loadOnCall(rt.ipc->sendMessageToProcess, gui);
    setServiceSource([loader = &gui] {
        setServiceSource(nullptr);  // the Qt side sets the real source; no second try
        loader->load();
        return readServices();
    });

    // The status window is the Qt side's; closing one that was never made only resets the bar.
    loadOnCall(rt.ui->status.window, gui);
    rt.ui->status.closeWindow = [](Runtime& r) { resetStatusState(r.ui->status); };
    connectStatusFileHooks(rt);

    if (display) {
        loadOnCall(rt.events.openUrl, gui);
        loadOnCall(rt.builtins.fontFamilies, gui);
        loadOnCall(rt.fileOps.fontResource, gui);
        loadOnCall(rt.media->loadBackend, gui);
        loadOnCall(rt.media->beep, gui);
        ScreenSource& screen = rt.sys->screen;
        loadOnCall(screen.monitors, gui);
        loadOnCall(screen.pointer, gui);
        loadOnCall(screen.mouseButtons, gui);
        loadOnCall(screen.pixelColour, gui);
        loadOnCall(screen.styleMetric, gui);
        loadOnCall(g.desktopSystemColour, gui);
    }

    // At the start of the main run: programs with windows (and those that listen for power
    // events on the system bus) get the Qt side at the first turn of the event loop, as they
    // always had it from the start; the others only when they first need it, or when they run
    // long enough to be reached over DDE. Never while the run-start steps run: the Qt side adds
    // steps of its own.
    rt.runStartSteps.insert(rt.runStartSteps.begin(), [loader = &gui](Runtime& r) {
        loader->runStarted();
        if (loader->loaded()) return;
        if (programNeedsWidgets(r.program) || SucheLabel(r, kPowerEventLabel) >= 0 ||
            programReadsLastPowerEvent(r.program))
            r.host.startTimer(kGuiStartTimer, 0, false, [loader] { loader->load(); });
        else if (sessionBusPresent())
            r.host.startTimer(kGuiStartTimer, kBusPublishDelayMs, false,
                              [loader] { loader->load(); });
    });
}

}  // namespace orbek
