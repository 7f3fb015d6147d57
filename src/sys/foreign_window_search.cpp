// The window search over the tree of the desktop's windows.
#include "sys/foreign_window_search.h"

#include <cmath>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/runtime.h"
#include "platform/foreign_windows.h"
#include "sys/foreign_access.h"
#include "sys/sys_state.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

constexpr std::size_t kTitleLimit = 299;
constexpr std::size_t kForegroundTitleLimit = 99;

std::string titleOf(ForeignWindows& w, WindowHandle h, std::size_t limit) {
    std::string t = utf8ToCp1252(w.title(h));
    if (t.size() > limit) t.resize(limit);
    return t;
}

struct TreeSearch {
    ForeignWindows& w;
    std::string pattern;    // upper case
    bool skipping = false;  // continuing: windows up to the current one are passed over
    WindowHandle current = 0;
    WindowHandle found = 0;
    int foundDepth = 0;
    std::string title;
    int visited = 0;

    // A limit on the windows visited, so that a tree that changes while it is walked (or a
    // loop in a faulty server's answers) cannot keep the search going for ever.
    static constexpr int kMaxWindows = 20000;

    bool search(WindowHandle parent, int level) {
        for (WindowHandle child : w.children(parent)) {
            if (++visited > kMaxWindows) return false;
            if (w.visible(child)) {
                if (skipping) {
                    if (child == current) {
                        skipping = false;
                        if (pattern.empty()) pattern = "*";
                    }
                } else {
                    const std::string t = titleOf(w, child, kTitleLimit);
                    if (!t.empty() && likeMatch(upper(t), pattern)) {
                        found = child;
                        foundDepth = level;
                        title = t;
                        return true;
                    }
                }
            }
            if (search(child, level + 1)) return true;
        }
        return false;
    }
};

// The first window anywhere in the tree whose title (or class) is exactly `text`.
WindowHandle exactLookup(ForeignWindows& w, WindowHandle parent, const std::string& utf8,
                         bool byClass, int& budget) {
    for (WindowHandle child : w.children(parent)) {
        if (--budget < 0) return 0;
        if ((byClass ? w.className(child) : w.title(child)) == utf8) return child;
        if (WindowHandle h = exactLookup(w, child, utf8, byClass, budget)) return h;
    }
    return 0;
}

}  // namespace

std::string WindowTitle(Runtime& rt, unsigned handle) {
    ForeignWindows& w = foreignWindows(rt);
    if (!w.available() || !handle) return {};
    return titleOf(w, handle, kTitleLimit);
}

std::string ForegroundWindowTitle(Runtime& rt) {
    ForeignWindows& w = foreignWindows(rt);
    if (!w.available()) return {};
    const WindowHandle h = w.foreground();
    return h ? titleOf(w, h, kForegroundTitleLimit) : std::string();
}

std::string FindForeignWindow(Runtime& rt, std::string_view wantedIn, bool cont) {
    SysState& s = rt.sys;
    ForeignWindows& w = foreignWindows(rt);
    std::string wanted(wantedIn);
    if (wanted.empty() && !cont) wanted = "*";
    if (!w.available()) {
        if (!cont) s.foreignHandle = 0;
        return {};
    }
    if (!wanted.empty() && wanted[0] == '#') {
        const std::size_t eq = wanted.find('=');
        const std::string name = upper(wanted.substr(1, eq == std::string::npos ? 0 : eq - 1));
        const std::string value = eq == std::string::npos ? "" : wanted.substr(eq + 1);
        if (eq != std::string::npos && name == "NUMMER") {
            const double n = Rechne(rt, value);
            if (n > 0 && n <= 4294967295.0) {
                s.foreignHandle = static_cast<WindowHandle>(roundHalfEven(n));
                return WindowTitle(rt, s.foreignHandle);
            }
        } else if (eq != std::string::npos && name == "POSITION") {
            const std::size_t semi = value.find(';');
            if (semi != std::string::npos && !trim(value.substr(semi + 1)).empty()) {
                const double x = Rechne(rt, value.substr(0, semi));
                const double y = Rechne(rt, value.substr(semi + 1));
                const int px = static_cast<int>(roundHalfEven(x / rt.eval.mmPerPixelX));
                const int py = static_cast<int>(roundHalfEven(y / rt.eval.mmPerPixelY));
                s.foreignHandle = w.windowAt(px, py);
                return WindowTitle(rt, s.foreignHandle);
            }
        }
    }
    TreeSearch t{w, upper(wanted), false, 0, 0, 0, {}, 0};
    t.skipping = cont;
    t.current = s.foreignHandle;
    s.foreignDepth = 0;
    const bool hit = t.search(0, 1);
    if (hit) {
        s.foreignHandle = t.found;
        s.foreignDepth = t.foundDepth;
        return t.title;
    }
    if (cont) return {};
    WindowHandle h = 0;
    if (!wanted.empty()) {
        const std::string utf8 = cp1252ToUtf8(wanted);
        int budget = TreeSearch::kMaxWindows;
        h = exactLookup(w, 0, utf8, false, budget);
        budget = TreeSearch::kMaxWindows;
        if (!h) h = exactLookup(w, 0, utf8, true, budget);
    }
    s.foreignHandle = h;
    return h ? WindowTitle(rt, h) : std::string();
}

std::vector<std::string> matchingWindowTitles(Runtime& rt, std::string_view upperPattern) {
    std::vector<std::string> out;
    ForeignWindows& w = foreignWindows(rt);
    if (!w.available()) return out;
    // Walks the tree once and collects every match, in the order the search finds them.
    struct Collector {
        ForeignWindows& w;
        std::string pattern;
        std::vector<std::string>& out;
        int budget = TreeSearch::kMaxWindows;
        void walk(WindowHandle parent) {
            for (WindowHandle child : w.children(parent)) {
                if (--budget < 0) return;
                if (w.visible(child)) {
                    const std::string t = titleOf(w, child, kTitleLimit);
                    if (!t.empty() && likeMatch(upper(t), pattern)) out.push_back(t);
                }
                walk(child);
            }
        }
    } c{w, upperPattern.empty() ? std::string("*") : std::string(upperPattern), out,
        TreeSearch::kMaxWindows};
    c.walk(0);
    return out;
}

void installForeignWindowHooks(Runtime& rt) {
    Runtime* r = &rt;
    rt.events.windows.foregroundTitle = [r] { return ForegroundWindowTitle(*r); };
    // Where other programs' windows cannot be seen (Wayland, no display), no window can be
    // shown to be absent either: a wait for a window to go away then never ends by itself.
    rt.events.windows.anyTitleMatches = [r](std::string_view upperPattern) {
        if (!foreignWindows(*r).othersVisible()) return true;
        return !matchingWindowTitles(*r, upperPattern).empty();
    };
    rt.events.windows.matchingTitles = [r](std::string_view upperPattern) {
        return matchingWindowTitles(*r, upperPattern);
    };
    // An input lock never outlives the script.
    rt.endSteps.push_back([](Runtime& run) { releaseForeignState(run); });
}

}  // namespace orbek
