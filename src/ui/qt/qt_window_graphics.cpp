// Display windows and picture boxes as drawing surfaces, and their pictures for GetPicture.
#include <QApplication>
#include <QPointer>
#include <map>
#include <memory>

#include "base/text.h"
#include "interp/runtime.h"
#include "ui/graphics.h"
#include "ui/qt/display_window.h"
#include "ui/qt/foreign_window_shot.h"
#include "ui/qt/layer_surface.h"
#include "ui/qt/picture_box.h"
#include "ui/qt/qt_pictures.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window_system.h"
#include "ui/window_core.h"

namespace orbek {

namespace {

QtWindowSystem* qtWindows(Runtime& rt) { return dynamic_cast<QtWindowSystem*>(windowSystem(rt)); }

// The window a drawing or picture command means: the named one, or the current one (the
// unnamed window is made when there is none and `create` is set).
int targetWindow(Runtime& rt, QtWindowSystem& ws, std::string_view name, bool create) {
    if (!trimView(name).empty()) {
        // Drawing makes the named window current (and creates it); reading and writing text
        // to a named window only looks it up.
        if (!create) return findWindowByName(rt, name);
        if (!ActivateWindow(rt, name, true)) return 0;
        return ws.currentWindow();
    }
    int w = ws.currentWindow();
    if (!w && create) {
        w = ws.findWindow("");
        if (!w) w = ws.createWindow("");
        ws.setCurrentWindow(w);
    }
    return w;
}

// The layer of a window or picture box in the size of its inner area. A hidden window gets its
// resize event only when it is shown, but scripts draw into hidden windows too.
DrawingLayer* syncedLayer(QtWindowSystem& ws, int obj) {
    DrawingLayer* layer = ws.drawingLayer(obj);
    if (!layer) return nullptr;
    if (DisplayWindow* w = ws.window(obj))
        layer->resize(w->innerSize(), w->backColor());
    else if (auto* pb = qobject_cast<PictureBox*>(ws.elementWidget(obj)))
        layer->resize(pb->contentsRect().size(), pb->backColor());
    return layer;
}

// Surfaces by object number. A surface finds its layer through the window system each time, so
// one that outlives its window draws nothing instead of touching freed memory.
struct Surfaces {
    std::map<int, std::unique_ptr<LayerSurface>> byObject;

    DrawSurface* get(Runtime& rt, QtWindowSystem& ws, int obj) {
        for (auto it = byObject.begin(); it != byObject.end();)
            it = ws.drawingLayer(it->first) ? std::next(it) : byObject.erase(it);
        if (!ws.drawingLayer(obj)) return nullptr;
        auto& slot = byObject[obj];
        if (!slot) {
            QtWindowSystem* wsp = &ws;
            slot = std::make_unique<LayerSurface>(
                rt, [wsp, obj] { return syncedLayer(*wsp, obj); },
                [wsp, obj]() -> QColor {
                    if (DisplayWindow* w = wsp->window(obj)) return w->backColor();
                    if (auto* pb = qobject_cast<PictureBox*>(wsp->elementWidget(obj)))
                        return pb->backColor();
                    return Qt::white;
                },
                [wsp, obj] {
                    if (DisplayWindow* w = wsp->window(obj))
                        w->update();
                    else if (QWidget* e = wsp->elementWidget(obj))
                        e->update();
                });
        }
        return slot.get();
    }
};

bool elementPicture(Runtime& rt, std::string_view window, std::string_view id,
                    PictureBuffer& buffer) {
    QtWindowSystem* ws = qtWindows(rt);
    auto* buf = dynamic_cast<QtPictureBuffer*>(&buffer);
    if (!ws || !buf) return false;
    int w = 0;
    if (trimView(window).empty()) {
        w = ws->currentWindow();
    } else {
        w = findWindowByName(rt, window);
    }
    if (!w) return false;
    // An image element first, then the drawing of a picture box.
    if (const int e = findElementOfKind(*ws, w, ElementKind::Image, id)) {
        const ElementRecord* r = ws->element(e);
        if (r && !r->picture.isNull()) return buf->take(r->picture, r->pictureType);
    }
    if (const int e = findElementOfKind(*ws, w, ElementKind::Picture, id)) {
        if (DrawingLayer* layer = ws->drawingLayer(e)) {
            buf->setImage(layer->image());
            return buf->present();
        }
    }
    return false;
}

// A shot of the inner area of the runtime's own window with that caption (the active window for
// an empty title), else of another program's window found by that title.
bool windowShot(Runtime& rt, std::string_view title, PictureBuffer& buffer) {
    QtWindowSystem* ws = qtWindows(rt);
    auto* buf = dynamic_cast<QtPictureBuffer*>(&buffer);
    if (!ws || !buf) return false;
    DisplayWindow* found = nullptr;
    for (int w : ws->windowList()) {
        DisplayWindow* dw = ws->window(w);
        if (!dw) continue;
        if (trimView(title).empty() ? dw->isActiveWindow() : equalsNoCase(ws->caption(w), title)) {
            found = dw;
            break;
        }
    }
    QWidget* shot = found;
    // The runtime's other windows (the status window, open dialogs) by their caption.
    if (!shot && !trimView(title).empty()) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && equalsNoCase(fromQt(w->windowTitle()), title)) {
                shot = w;
                break;
            }
    }
    if (!shot) {
        buf->setImage(foreignWindowShot(rt, title));
        return buf->present();
    }
    ws->settle();
    // A display window's inner area leaves its menu bar out.
    buf->setImage((found ? shot->grab(found->innerArea()) : shot->grab()).toImage());
    return buf->present();
}

}  // namespace

void connectWindowLookups(Runtime& rt) {
    auto surfaces = std::make_shared<Surfaces>();
    rt.graphics->windows.surface = [surfaces](Runtime& r, std::string_view window,
                                              std::string_view element, bool create,
                                              bool& windowFound) -> DrawSurface* {
        windowFound = false;
        QtWindowSystem* ws = qtWindows(r);
        if (!ws) return nullptr;
        const int w = targetWindow(r, *ws, window, create);
        if (!w) return nullptr;
        windowFound = true;
        int obj = w;
        if (!element.empty()) {
            obj = findElementById(*ws, w, element);
            if (!obj) return nullptr;
        }
        return surfaces->get(r, *ws, obj);
    };
    rt.graphics->takeBufferPicture = [](Runtime& r, int obj) {
        QtWindowSystem* ws = qtWindows(r);
        auto* buf = dynamic_cast<QtPictureBuffer*>(r.graphics->buffer.get());
        if (!ws || !buf || buf->image().isNull()) return false;
        if (DisplayWindow* w = ws->window(obj)) return w->setPictureImage(buf->image());
        return ws->setPictureImage(obj, buf->image(), buf->pictureType());
    };
    rt.graphics->windows.elementPicture = elementPicture;
    rt.graphics->windows.windowShot = windowShot;
}

}  // namespace orbek
