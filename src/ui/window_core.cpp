// The window model of the command layer.
#include "ui/window_core.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "ui/input_state.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/variables.h"

namespace orbek {

// Joins the German message prefix, the name and the suffix.
std::string targetWindowMissing(std::string_view name) {
    std::string s(kTargetWindowPrefix);
    s += name;
    s += kTargetWindowSuffix;
    return s;
}

WindowSystem* windowSystem(Runtime& rt) {
    // Made once, on the first call, and only when the host supplied a factory; the close hooks are
    // installed right away.
    if (!rt.windows && rt.makeWindowSystem) {
        rt.windows = rt.makeWindowSystem(rt);
        if (rt.windows) installWindowHandling(rt);
    }
    return rt.windows;
}

int currentWindow(Runtime& rt) { return rt.windows ? rt.windows->currentWindow() : 0; }

int createDisplayWindow(Runtime& rt, WindowSystem& ws, std::string_view name) {
    const int w = ws.createWindow(name);
    if (!w) return 0;
    if (WindowFields* f = ws.fields(w)) f->isClosing = false;
    // A new window forgets the last rubber-band selection.
    static constexpr Cp1252Literal kHeight{"Anzeige.Auswahl_Höhe"};
    for (std::string_view v :
         {std::string_view("Anzeige.Auswahl_X"), std::string_view("Anzeige.Auswahl_Y"),
          std::string_view("Anzeige.Auswahl_Breite"), kHeight.view()})
        SetVar(rt, v, "", true);
    return w;
}

bool ActivateWindow(Runtime& rt, std::string_view name, bool create) {
    // Only the part before the first dot counts: "Main.Pic1" selects Main.
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    if (name.empty()) return currentWindow(rt) != 0;
    // Without `create`, the window system is never made here.
    WindowSystem* ws = create ? windowSystem(rt) : rt.windows;
    if (!ws) return false;
    int w = ws->findWindow(name);
    if (!w && create) w = createDisplayWindow(rt, *ws, name);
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
    // The first window in creation order becomes current, or 0 when none is left.
    rt.windows->setCurrentWindow(list.empty() ? 0 : list.front());
}

std::string_view elementIdOf(std::string_view tag) {
    // For the tag "Name\xFF…", the id is "Name"; a tag without the mark is its own id.
    const std::size_t mark = tag.find(kTagMark);
    return mark == std::string_view::npos ? tag : tag.substr(0, mark);
}

int findElementById(WindowSystem& ws, int w, std::string_view id) {
    // An empty id never matches, even an element with an empty tag.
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

int alphaForTransparency(double percent) {
    if (!std::isfinite(percent)) return 255;
    // 50 gives 127.5, which nearbyint rounds to 128 in the default mode; negative percents clamp
    // to 255 and values above 100 to 0.
    const double a = std::nearbyint(255.0 - percent / 100.0 * 255.0);
    return static_cast<int>(std::clamp(a, 0.0, 255.0));
}

namespace {

// Runs the close event of window `w`; true when a routine ran.
void runCloseEvent(Runtime& rt, const std::string& name) {
    std::string generic = "Anzeige_";
    generic += kCloseEvent.view();
    // A routine named for this window is preferred when its label exists; otherwise the generic
    // Anzeige_ routine is interrupted to.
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
    // The end reason tells how the window closed: 1 by the user, 2 by the program, 3 the
    // session ends, 6 the window it was attached to closed.
    rt.EndReason = how == closeby::User      ? 1
                   : how == closeby::Session ? 3
                   : how == closeby::Owner   ? 6
                                             : 2;
    // Only closes from outside consult the script, and not once the program has ended; the
    // variable is reset first, so only this routine's setting counts.
    if (closedFromOutside(how) && !rt.programEnded) {
        SetVar(rt, kKeepOpenVar.view(), "0");
        const std::string name = ws->fields(w) ? ws->fields(w)->name : std::string();
        runCloseEvent(rt, name);
        if (!ws->windowExists(w)) return true;  // the routine closed it itself
        const std::string keep = GetVar(rt, kKeepOpenVar.view());
        // The window stays open only when interrupts are enabled and the variable is non-empty and
        // not "0"; the reset makes the next close ask again.
        if (rt.InterruptsEnabled && !keep.empty() && keep != "0") {
            SetVar(rt, kKeepOpenVar.view(), "0");
            return false;
        }
    }
    // The hotkey is released before the window goes.
    if (WindowFields* f = ws->fields(w); f && f->hotkeyAtom != 0) {
        f->hotkeyAtom = 0;
        if (rt.input->hooks.setHotkey) rt.input->hooks.setHotkey(w, 0, 0);
    }
    return true;
}

void afterClose(Runtime& rt, int /*w*/, int how) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    // Runs after every close, whatever its kind.
    resetCurrentWindow(rt);
    if (!closedFromOutside(how) || rt.programEnded) return;
    // After a close from outside, the program ends unless some visible window that is not closing
    // and not attached remains.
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
    // The hooks hold `rt` by reference, so the Runtime must outlive the window system.
    ws->beforeClose = [&rt](int w, int how) { return beforeClose(rt, w, how); };
    ws->afterClose = [&rt](int w, int how) { afterClose(rt, w, how); };
    rt.endSteps.push_back([](Runtime& r) {
        if (r.windows) r.windows->closeAll();
    });
}

}  // namespace orbek
