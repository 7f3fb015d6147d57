// Moving elements and windows: the ANIMATION property and the animation timer.
#include "ui/animation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/program_end.h"
#include "interp/run_script.h"
#include "interp/runtime.h"
#include "ui/event_dispatch.h"
#include "ui/hit_test.h"
#include "ui/ui_state.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "vars/evaluator.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr std::string_view kEndSuffix = "_AnimationsEnde";
constexpr std::string_view kEndIdVar = "AnimationsEndeID";
constexpr std::string_view kCollisionsVar = "AnimationsKollisionen";
constexpr Cp1252Literal kDegree{"°"};

// A motion without a speed of its own and without an earlier one moves at 5 mm/s; given
// speeds are kept within 1…500 mm/s.
constexpr double kDefaultSpeed = 5;
constexpr double kMinSpeed = 1, kMaxSpeed = 500;
// A polar motion without a distance goes on for 10 m, far beyond any screen.
constexpr double kDefaultDistance = 10000;

bool objectExists(const WindowSystem& ws, int obj) {
    return obj != 0 && (ws.elementExists(obj) || ws.windowExists(obj));
}

// The object's rectangle in millimetres: an element's inside its container, a window's outer
// rectangle on the screen.
MmRect objectRect(const WindowSystem& ws, int obj) {
    if (ws.elementExists(obj)) return ws.elementRect(obj);
    const PixelRect p = ws.outerRect(obj);
    const double tx = ws.twipsPerPixelX(), ty = ws.twipsPerPixelY();
    return {pixelsToMm(p.x, tx), pixelsToMm(p.y, ty), pixelsToMm(p.w, tx), pixelsToMm(p.h, ty)};
}

void moveObject(WindowSystem& ws, int obj, double x, double y) {
    if (ws.elementExists(obj)) {
        MmRect r = ws.elementRect(obj);
        r.x = x;
        r.y = y;
        ws.setElementRect(obj, r);
    } else if (ws.windowExists(obj)) {
        PixelRect p = ws.outerRect(obj);
        p.x = roundPixels(mmToPixels(x, ws.twipsPerPixelX()));
        p.y = roundPixels(mmToPixels(y, ws.twipsPerPixelY()));
        ws.setOuterRect(obj, p);
    }
}

// The id that end and collision events name: an element's id, a window's name.
std::string objectId(WindowSystem& ws, int obj) {
    if (ws.elementExists(obj)) return std::string(elementIdOf(ws.tag(obj)));
    const WindowFields* f = ws.fields(obj);
    return f ? f->name : std::string();
}

// Width and height in millimetres of the area the object moves in: a picture box's or the
// window's inner area for an element, the screen for a window.
void containerSize(WindowSystem& ws, int obj, double& w, double& h) {
    const double tx = ws.twipsPerPixelX(), ty = ws.twipsPerPixelY();
    if (!ws.elementExists(obj)) {
        w = pixelsToMm(ws.screenWidthPx(), tx);
        h = pixelsToMm(ws.screenHeightPx(), ty);
        return;
    }
    if (const int box = ws.containerOf(obj); box != 0 && ws.elementExists(box)) {
        const MmRect r = ws.elementRect(box);
        w = r.w;
        h = r.h;
        return;
    }
    const PixelRect inner = ws.innerRect(ws.windowOf(obj));
    w = pixelsToMm(inner.w, tx);
    h = pixelsToMm(inner.h, ty);
}

bool outsideContainer(WindowSystem& ws, int obj, double x, double y) {
    double w = 0, h = 0;
    containerSize(ws, obj, w, h);
    const MmRect r = objectRect(ws, obj);
    return x > w || y > h || x + r.w < 0 || y + r.h < 0;
}

void unload(WindowSystem& ws, int obj) {
    if (ws.elementExists(obj))
        ws.deleteElement(obj);
    else if (ws.windowExists(obj))
        ws.close(obj, closeby::Script);
}

// "Anzeige_Element(<id>)<suffix>", then "Anzeige_Element_<id><suffix>": the first that is a
// label runs at once.
void raiseAnimationEvent(Runtime& rt, const std::string& id, std::string_view suffix) {
    std::string paren = "Anzeige_Element(" + id + ")";
    paren += suffix;
    std::string plain = "Anzeige_Element_" + id;
    plain += suffix;
    raiseFirst(rt, {paren, plain}, interruptmode::Now);
}

AnimationRecord* findRecord(AnimationTable& tab, int obj) {
    for (AnimationRecord& r : tab.records)
        if (r.object == obj) return &r;
    return nullptr;
}

void startTimer(Runtime& rt) {
    if (rt.host.timerActive(kAnimationTimer)) return;
    Runtime* r = &rt;
    rt.host.startTimer(kAnimationTimer, rt.ui->animationIntervalMs, true,
                       [r] { guarded([r] { animationTick(*r); }); });
}

// A number of a motion; `fallback` where the text is empty or gives no finite number.
double motionNumber(Runtime& rt, const std::string& text, double fallback) {
    if (text.empty()) return fallback;
    const double v = Rechne(rt, text);
    return std::isfinite(v) ? v : fallback;
}

void startMotion(Runtime& rt, WindowSystem& ws, int obj, std::string_view value) {
    std::array<std::string, 5> v = splitMotion(value);
    AnimationTable& tab = rt.ui->animation;
    AnimationRecord* rec = findRecord(tab, obj);
    if (!rec) {
        tab.records.push_back(AnimationRecord{});
        rec = &tab.records.back();
        rec->object = obj;
    }
    const MmRect at = objectRect(ws, obj);
    rec->posX = at.x;
    rec->posY = at.y;
    if (v[0].size() >= kDegree.view().size() && v[0].ends_with(kDegree.view())) {
        // Direction in degrees clockwise from straight up, and a distance.
        const std::string dir = v[0].substr(0, v[0].size() - kDegree.view().size());
        const double radians = motionNumber(rt, dir, 0) * std::numbers::pi / 180.0;
        double distance = motionNumber(rt, v[1], 0);
        if (distance == 0) distance = kDefaultDistance;
        rec->targetX = at.x + distance * std::sin(radians);
        rec->targetY = at.y - distance * std::cos(radians);
    } else {
        rec->targetX = motionNumber(rt, v[0], at.x);
        rec->targetY = motionNumber(rt, v[1], at.y);
    }
    const double kept = std::fabs(rec->speed) > 0 ? std::fabs(rec->speed) : kDefaultSpeed;
    rec->speed =
        v[2].empty() ? kept : std::clamp(motionNumber(rt, v[2], kept), kMinSpeed, kMaxSpeed);
    rec->acceleration = motionNumber(rt, v[3], 0);
    const double flags = roundHalfEven(motionNumber(rt, v[4], 0));
    rec->flags = static_cast<int>(std::clamp(flags, double(INT_MIN), double(INT_MAX)));
    rec->lastMs = rt.host.nowMs();
    startTimer(rt);
}

// Clears `ticking` however the tick is left.
struct TickGuard {
    bool& flag;
    explicit TickGuard(bool& f) : flag(f) { flag = true; }
    ~TickGuard() { flag = false; }
};

// Moves record `i` one step; on arrival its end event runs and the object may be unloaded.
void stepRecord(Runtime& rt, WindowSystem& ws, std::size_t i, std::int64_t now) {
    AnimationRecord& r = rt.ui->animation.records[i];
    if (r.speed <= 0) return;  // paused or stopped
    if (!objectExists(ws, r.object)) {
        r.speed = 0;  // deleted by the script: the record goes with it
        return;
    }
    const double t = static_cast<double>(now - r.lastMs) / 1000.0;
    const double dx = r.targetX - r.posX, dy = r.targetY - r.posY;
    const double d = std::hypot(dx, dy);
    if (d > 0 && t > 0) {
        // Speed × t millimetres towards the target; an axis never passes its target value.
        const double k = d / r.speed / t;
        double sx = dx / k, sy = dy / k;
        if (std::fabs(sx) > std::fabs(dx)) sx = dx;
        if (std::fabs(sy) > std::fabs(dy)) sy = dy;
        r.posX += sx;
        r.posY += sy;
    }
    moveObject(ws, r.object, r.posX, r.posY);
    const double pixelX = pixelsToMm(1, ws.twipsPerPixelX());
    const double pixelY = pixelsToMm(1, ws.twipsPerPixelY());
    bool finished =
        std::fabs(r.posX - r.targetX) < pixelX && std::fabs(r.posY - r.targetY) < pixelY;
    if (!finished && (r.flags & animflag::EndOutside))
        finished = outsideContainer(ws, r.object, r.posX, r.posY);
    if (finished) {
        r.posX = r.targetX;
        r.posY = r.targetY;
        r.speed = 0;
        moveObject(ws, r.object, r.posX, r.posY);
        // The event routine may change the table: nothing of `r` is used after it.
        const int obj = r.object;
        const int flags = r.flags;
        const std::string id = objectId(ws, obj);
        SetVar(rt, kEndIdVar, id, true);
        raiseAnimationEvent(rt, id, kEndSuffix);
        if ((flags & animflag::Unload) && rt.windows) unload(*rt.windows, obj);
        return;
    }
    if (r.acceleration != 0) {
        r.speed += r.acceleration * t;
        // Braking to a standstill ends the motion where it is. A negative speed would read as
        // paused and keep the timer running for a record that never moves again.
        if (r.speed <= 0) r.speed = 0;
    }
    r.lastMs = now;
}

void testCollision(Runtime& rt, WindowSystem& ws, std::size_t i) {
    AnimationRecord& r = rt.ui->animation.records[i];
    if ((r.flags & animflag::NoCollision) || !ws.elementExists(r.object)) return;
    const int w = ws.windowOf(r.object);
    const std::string hits = hitTest(ws, w, ws.elementRect(r.object), r.object);
    if (hits.empty()) return;
    if (r.flags & animflag::StopAtCollision) r.speed = 0;
    const std::string id = objectId(ws, r.object);
    if (WindowFields* f = ws.fields(w)) f->buttonId = id;
    SetVar(rt, kCollisionsVar, hits, true);
    raiseAnimationEvent(rt, id, kCollisionLabelSuffix);
}

}  // namespace

AnimationRequest classifyAnimation(std::string_view value) {
    const std::string v = upper(trimView(value));
    if (v == "ALLESSTOPP" || v == "ALLESSTOP") return AnimationRequest::StopAll;
    if (v == "ALLESPAUSE") return AnimationRequest::PauseAll;
    if (v == "ALLESWEITER") return AnimationRequest::ContinueAll;
    if (v == "STOPP" || v == "STOP") return AnimationRequest::Stop;
    if (v == "PAUSE") return AnimationRequest::Pause;
    if (v == "WEITER") return AnimationRequest::Continue;
    if (v.empty()) return AnimationRequest::Clear;
    return AnimationRequest::Motion;
}

std::array<std::string, 5> splitMotion(std::string_view value) {
    std::array<std::string, 5> out;
    const char sep = value.find(';') != std::string_view::npos ? ';' : ',';
    std::size_t from = 0;
    for (std::string& part : out) {
        if (from > value.size()) break;
        const std::size_t end = std::min(value.find(sep, from), value.size());
        part = std::string(trimView(value.substr(from, end - from)));
        from = end + 1;
    }
    return out;
}

void setAnimation(Runtime& rt, int obj, std::string_view value) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    AnimationTable& tab = rt.ui->animation;
    const AnimationRequest req = classifyAnimation(value);
    switch (req) {
        case AnimationRequest::StopAll:
            tab.records.clear();
            rt.host.stopTimer(kAnimationTimer);
            return;
        case AnimationRequest::PauseAll:
            rt.host.stopTimer(kAnimationTimer);
            return;
        case AnimationRequest::ContinueAll:
            for (AnimationRecord& r : tab.records) r.lastMs = rt.host.nowMs();
            if (!tab.records.empty()) startTimer(rt);
            return;
        default:
            break;
    }
    if (!objectExists(*ws, obj)) return;
    AnimationRecord* rec = findRecord(tab, obj);
    switch (req) {
        case AnimationRequest::Stop:
            if (rec) rec->speed = 0;
            return;
        case AnimationRequest::Pause:
            if (rec) rec->speed = -rec->speed;
            return;
        case AnimationRequest::Continue:
            if (rec) {
                rec->speed = std::fabs(rec->speed);
                rec->lastMs = rt.host.nowMs();
            }
            return;
        case AnimationRequest::Clear:
            if (!rec) {
                tab.records.push_back(AnimationRecord{});
                rec = &tab.records.back();
                rec->object = obj;
                const MmRect at = objectRect(*ws, obj);
                rec->posX = rec->targetX = at.x;
                rec->posY = rec->targetY = at.y;
            }
            rec->speed = 0;
            return;
        default:
            startMotion(rt, *ws, obj, value);
            return;
    }
}

void animationTick(Runtime& rt) {
    AnimationTable& tab = rt.ui->animation;
    WindowSystem* ws = rt.windows;
    if (tab.records.empty() || !ws || rt.programEnded) {
        rt.host.stopTimer(kAnimationTimer);
        return;
    }
    // An end or collision routine that waits lets the timer fire again; that tick is skipped.
    if (tab.ticking) return;
    TickGuard guard(tab.ticking);
    const std::int64_t now = rt.host.nowMs();
    // Records added by an event routine during this tick wait for the next one.
    const std::size_t count = tab.records.size();
    for (std::size_t i = 0; i < count && i < tab.records.size() && !rt.programEnded; ++i)
        stepRecord(rt, *ws, i, now);
    std::erase_if(tab.records, [](const AnimationRecord& r) { return r.speed == 0; });
    if (!tab.records.empty() && rt.CollisionLabels) {
        const std::size_t remaining = tab.records.size();
        for (std::size_t i = 0; i < remaining && i < tab.records.size() && !rt.programEnded; ++i)
            if (rt.windows) testCollision(rt, *rt.windows, i);
    }
    if (tab.records.empty()) rt.host.stopTimer(kAnimationTimer);
}

void animationIntervalChanged(Runtime& rt) {
    if (!rt.host.timerActive(kAnimationTimer)) return;
    rt.host.stopTimer(kAnimationTimer);
    startTimer(rt);
}

void installAnimation(Runtime& rt) {
    rt.runStartSteps.push_back([](Runtime& r) {
        r.ui->animation.records.clear();
        r.host.stopTimer(kAnimationTimer);
    });
    rt.endSteps.push_back([](Runtime& r) {
        r.host.stopTimer(kAnimationTimer);
        r.ui->animation.records.clear();
    });
}

}  // namespace orbek
