// The Qt module's entry: makes the application, the Qt host and dialogs, the window layer on
// demand, and fills the runtime's hooks with the Qt side.
#include <QApplication>
#include <memory>

#include "app/gui_host.h"
#include "app/gui_module.h"
#include "app/qt/qt_application.h"
#include "app/qt/runtime_wiring.h"
#include "interp/runtime.h"
#include "ui/qt/dde_bus.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/qt_host.h"
#include "ui/qt/qt_input.h"
#include "ui/qt/qt_window_system.h"
#include "ui/qt/window_event_adapter.h"

namespace orbek {

namespace {

class QtGuiSession : public GuiSession {
  public:
    explicit QtGuiSession(const GuiStart& start) {
        Runtime& rt = *start.rt;
        // A display always gets the widget application; headless, only a program with windows
        // does, as the core application starts faster and needs no platform plugin.
        makeApplication(app_, *start.argc, start.argv,
                        start.display || programNeedsWidgets(rt.program), !start.display);
        host_ = std::make_unique<QtHost>();
        if (start.display) dialogs_ = std::make_unique<QtDialogs>();
        rt.makeWindowSystem = [this](Runtime& r) -> WindowSystem* {
            if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
            if (!windows_) {
                windows_ = std::make_unique<QtWindowSystem>();
                eventModel_ = std::make_unique<QtWindowEventModel>(*windows_);
                input_ = std::make_unique<QtInput>(r, *eventModel_);
            }
            return windows_.get();
        };
        const std::size_t stepsBefore = rt.runStartSteps.size();
        wireRuntime(rt, start.display);
        // Loaded during the run: the steps the run has already passed are taken now.
        if (start.runStarted)
            for (std::size_t i = stepsBefore; i < rt.runStartSteps.size(); ++i)
                rt.runStartSteps[i](rt);
    }

    Host& host() override { return *host_; }
    Dialogs& dialogs() override { return *dialogs_; }
    void endWindows() override {
        input_.reset();
        eventModel_.reset();
    }

  private:
    // Declared in the order of making; the windows go before the application.
    std::unique_ptr<QCoreApplication> app_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<QtWindowSystem> windows_;
    std::unique_ptr<QtWindowEventModel> eventModel_;
    std::unique_ptr<QtInput> input_;
};

}  // namespace

}  // namespace orbek

extern "C" __attribute__((visibility("default"))) orbek::GuiSession* orbek_gui_start(
    const orbek::GuiStart& start) {
    return new orbek::QtGuiSession(start);
}

extern "C" __attribute__((visibility("default"))) int orbek_gui_dde(int argc, char** argv) {
    return orbek::ddeCommandLine(argc, argv);
}
