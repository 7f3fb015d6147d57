// The window model of the command layer.
#include "ui/window_core.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "vars/evaluator.h"
#include "vars/variables.h"

namespace orbek {

std::string targetWindowMissing(std::string_view name) {
    std::string s(kTargetWindowPrefix);
    s += name;
    s += kTargetWindowSuffix;
    return s;
}

WindowSystem* windowSystem(Runtime& rt) {
    if (!rt.windows && rt.makeWindowSystem) {
        rt.windows = rt.makeWindowSystem(rt);
        if (rt.windows) installWindowHandling(rt);
    }
    return rt.windows;
}

int currentWindow(Runtime& rt) { return rt.windows ? rt.windows->currentWindow() : 0; }

bool ActivateWindow(Runtime& rt, std::string_view name, bool create) {
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    if (name.empty()) return currentWindow(rt) != 0;
    WindowSystem* ws = create ? windowSystem(rt) : rt.windows;
    if (!ws) return false;
    int w = ws->findWindow(name);
    if (!w && create) w = ws->createWindow(name);
    if (!w) return false;
    ws->setCurrentWindow(w);
    return true;
}

int findWindowByName(Runtime& rt, std::string_view name) {
    return rt.windows ? rt.windows->findWindow(name) : 0;
}

void resetCurrentWindow(Runtime& rt) {
    if (!rt.windows) return;
    const auto list = rt.windows->windowList();
    rt.windows->setCurrentWindow(list.empty() ? 0 : list.front());
}

std::string_view elementIdOf(std::string_view tag) {
    const std::size_t mark = tag.find(kTagMark);
    return mark == std::string_view::npos ? tag : tag.substr(0, mark);
}

int findElementById(WindowSystem& ws, int w, std::string_view id) {
    if (id.empty()) return 0;
    for (int e : ws.elements(w))
        if (equalsNoCase(elementIdOf(ws.tag(e)), id)) return e;
    return 0;
}

int findElementOfKind(WindowSystem& ws, int w, ElementKind kind, std::string_view id,
                      bool wholeTag) {
    if (id.empty()) return 0;
    for (int e : ws.elements(w)) {
        if (ws.kind(e) != kind) continue;
        const std::string t = ws.tag(e);
        if (equalsNoCase(wholeTag ? std::string_view(t) : elementIdOf(t), id)) return e;
    }
    return 0;
}

namespace {

// The 16 colours of the classic palette, as colour numbers (blue-green-red).
constexpr std::int32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The classic system colours a script may ask for with "W" (index → colour number); the
// values of the standard desktop scheme.
std::int32_t systemColor(int index) {
    switch (index) {
        case 0: return 0xC8D0D4;   // scroll bar
        case 1: return 0xA56E3A;   // desktop
        case 2: return 0x6A240A;   // active caption
        case 3: return 0x808080;   // inactive caption
        case 4: return 0xC8D0D4;   // menu
        case 5: return 0xFFFFFF;   // window
        case 6: return 0x000000;   // window frame
        case 7: return 0x000000;   // menu text
        case 8: return 0x000000;   // window text
        case 9: return 0xFFFFFF;   // caption text
        case 13: return 0x6A240A;  // highlight
        case 14: return 0xFFFFFF;  // highlight text
        case 15: return 0xC8D0D4;  // button face
        case 16: return 0x808080;  // button shadow
        case 17: return 0x808080;  // grey text
        case 18: return 0x000000;  // button text
        case 20: return 0xFFFFFF;  // button highlight
        case 24: return 0xE1FFFF;  // tool tip background
        default: return 0xC8D0D4;
    }
}

}  // namespace

std::int32_t GetColor(Runtime& rt, std::string_view spec) {
    const std::string_view t = trimView(spec);
    double v = 0;
    if (!t.empty() && t.front() == '$') {
        v = Rechne(rt, t.substr(1));
    } else if (!t.empty() && (t.front() == 'W' || t.front() == 'w')) {
        const double n = Rechne(rt, t.substr(1));
        if (!std::isfinite(n)) return 0;
        v = systemColor(static_cast<int>(std::nearbyint(n)));
    } else {
        const double n = Rechne(rt, t);
        if (!std::isfinite(n)) return 0;
        const double r = std::nearbyint(n);
        v = r >= 0 && r <= 15 ? kPalette[static_cast<int>(r)] : 0;
    }
    if (!std::isfinite(v) || v < 0 || v > 16777215) return 0;
    return static_cast<std::int32_t>(std::nearbyint(v));
}

int alphaForTransparency(double percent) {
    if (!std::isfinite(percent)) return 255;
    const double a = std::nearbyint(255.0 - percent / 100.0 * 255.0);
    return static_cast<int>(std::clamp(a, 0.0, 255.0));
}

namespace {

// Runs the close event of window `w`; true when a routine ran.
void runCloseEvent(Runtime& rt, const std::string& name) {
    std::string generic = "Anzeige_";
    generic += kCloseEvent.view();
    if (!name.empty()) {
        std::string named = "Anzeige(" + name + ")_";
        named += kCloseEvent.view();
        if (SucheLabel(rt, named) >= 0) {
            Interrupt(rt, named, interruptmode::Now);
            return;
        }
    }
    Interrupt(rt, generic, interruptmode::Now);
}

bool beforeClose(Runtime& rt, int w, int how) {
    WindowSystem* ws = rt.windows;
    if (!ws || !ws->windowExists(w)) return true;
    rt.EndReason = static_cast<std::int16_t>(how == closeby::User ? 1 : 2);
    if (how == closeby::User && !rt.programEnded) {
        SetVar(rt, kKeepOpenVar.view(), "0");
        const std::string name = ws->fields(w) ? ws->fields(w)->name : std::string();
        runCloseEvent(rt, name);
        if (!ws->windowExists(w)) return true;  // the routine closed it itself
        const std::string keep = GetVar(rt, kKeepOpenVar.view());
        if (rt.InterruptsEnabled && !keep.empty() && keep != "0") {
            SetVar(rt, kKeepOpenVar.view(), "0");
            return false;
        }
    }
    if (WindowFields* f = ws->fields(w); f && f->hotkeyAtom != 0) {
        f->hotkeyAtom = 0;
        if (rt.input.hooks.setHotkey) rt.input.hooks.setHotkey(w, 0, 0);
    }
    return true;
}

void afterClose(Runtime& rt, int /*w*/, int how) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    resetCurrentWindow(rt);
    if (how != closeby::User || rt.programEnded) return;
    for (int other : ws->windowList()) {
        const WindowFields* f = ws->fields(other);
        if (ws->isVisible(other) && f && !f->isClosing && f->isChild.empty()) return;
    }
    ProgramEnd(rt, endkind::EndWithRoutine);
}

}  // namespace

void installWindowHandling(Runtime& rt) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    ws->beforeClose = [&rt](int w, int how) { return beforeClose(rt, w, how); };
    ws->afterClose = [&rt](int w, int how) { afterClose(rt, w, how); };
    rt.endSteps.push_back([](Runtime& r) {
        if (r.windows) r.windows->closeAll();
    });
}

}  // namespace orbek
