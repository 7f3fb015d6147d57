// The Qt module loader.
#include "app/gui_loader.h"

#include <dlfcn.h>

#include <cstdio>

#include "app/hand_over_host.h"
#include "app/module_files.h"

namespace orbek {

namespace {

void* openGuiModule() {
    void* handle = openModule(kGuiModuleName);
    if (!handle) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "orbek: %s kann nicht geladen werden%s%s\n", kGuiModuleName,
                     why ? ": " : "", why ? why : "");
    }
    return handle;
}

}  // namespace

GuiLoader::GuiLoader(int& argc, char** argv, bool display, HandOverHost& host)
    : argc_(argc), argv_(argv), display_(display), host_(host) {}

GuiLoader::~GuiLoader() { delete session_; }

GuiSession* GuiLoader::load() {
    if (session_ || tried_ || !rt_) return session_;
    tried_ = true;
    void* handle = openGuiModule();
    if (!handle) return nullptr;
    auto entry = reinterpret_cast<GuiEntry>(::dlsym(handle, kGuiEntryName));
    if (!entry) return nullptr;
    GuiStart start;
    start.rt = rt_;
    start.argc = &argc_;
    start.argv = argv_;
    start.display = display_;
    start.runStarted = runStarted_;
    session_ = entry(start);
    if (session_) host_.handOver(session_->host());
    return session_;
}

void GuiLoader::endWindows() {
    if (session_) session_->endWindows();
}

int GuiLoader::ddeCommandLine(int argc, char** argv) {
    void* handle = openGuiModule();
    if (!handle) return 1;
    auto run = reinterpret_cast<GuiDdeEntry>(::dlsym(handle, kGuiDdeEntryName));
    return run ? run(argc, argv) : 1;
}

}  // namespace orbek
