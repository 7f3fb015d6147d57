// The runtime's own top-level widgets as windows of the window search.
#include "ui/qt/own_windows.h"

#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "interp/runtime.h"
#include "sys/sys_state.h"
#include "ui/qt/display_window.h"

namespace orbek {

namespace {

// Where the desktop's window tree holds our windows itself (X11), they are found there.
bool ownWindowsListed() {
    // Without a widget application there are no top-level widgets to list. On xcb the desktop's
    // own window tree already holds these windows, so this layer lists none and everything goes to
    // the wrapped layer.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    return QGuiApplication::platformName() != QStringLiteral("xcb");
}

bool isListedWindow(const QWidget* w) {
    // A widget with no native window yet has id 0, which would give handle 0, the value used here
    // for "no window".
    if (!w->isWindow() || w->internalWinId() == 0) return false;
    // Windows marked closed, and display windows in their closing phase, disappear from every
    // search before Qt deletes them.
    if (w->property(kClosedWindowProperty).toBool()) return false;
    if (const auto* dw = qobject_cast<const DisplayWindow*>(w); dw && dw->closing()) return false;
    // Transient kinds such as popups, tooltips and splash screens are never reported as windows.
    switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
        case Qt::SplashScreen:
            return false;
        default:
            return true;
    }
}

// The handle of one of our windows: its window id, as the window's NUMMER reports it.
WindowHandle handleOf(const QWidget* w) {
    // Only the low 31 bits of the native id are kept, so the handle fits a non-negative 32-bit
    // value; for example 0x80000123 becomes 0x123.
    return static_cast<WindowHandle>(w->internalWinId() & 0x7FFFFFFF);
}

// Our windows, the active one first.
std::vector<QWidget*> ownWindows() {
    std::vector<QWidget*> out;
    // An empty list makes every method fall through to the wrapped layer.
    if (!ownWindowsListed()) return out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isListedWindow(w)) out.push_back(w);
    if (QWidget* active = QApplication::activeWindow()) {
        auto it = std::find(out.begin(), out.end(), active);
        // Rotating the range [begin, it+1) moves only the active window to the front and keeps the
        // rest in order: [A, B, C] with C active becomes [C, A, B].
        if (it != out.end()) std::rotate(out.begin(), it, it + 1);
    }
    return out;
}

QWidget* ownWindow(WindowHandle h) {
    // Each lookup rebuilds the list and scans it, so the answer always reflects the current set of
    // top-level widgets.
    if (h == 0) return nullptr;
    for (QWidget* w : ownWindows())
        if (handleOf(w) == h) return w;
    return nullptr;
}

}  // namespace

// A null `others` is allowed; it is filled in by others() on first use.
OwnWindowsLayer::OwnWindowsLayer(std::unique_ptr<ForeignWindows> others)
    : others_(std::move(others)) {}

OwnWindowsLayer::~OwnWindowsLayer() = default;

// The wrapped layer is opened lazily, which is why others_ is mutable: even the const queries may
// be the first to open it.
ForeignWindows& OwnWindowsLayer::others() const {
    if (!others_) others_ = openForeignWindows();
    return *others_;
}

// Usable when either our own windows are listed or the wrapped layer works.
bool OwnWindowsLayer::available() const { return ownWindowsListed() || others().available(); }

// Reports only the wrapped layer, so callers can tell whether other programs' windows are
// searchable at all.
bool OwnWindowsLayer::othersVisible() const { return others().available(); }

std::vector<WindowHandle> OwnWindowsLayer::children(WindowHandle parent) {
    std::vector<WindowHandle> out;
    // Parent 0 asks for the top level: our windows come first, active one leading, then those of
    // the wrapped layer.
    if (parent == 0) {
        for (QWidget* w : ownWindows()) out.push_back(handleOf(w));
    } else if (ownWindow(parent)) {
        // The widgets inside our windows are not reported, so one of our windows always has an
        // empty child list, and the wrapped layer is not asked.
        return out;  // the elements of our windows are no windows of their own
    }
    // For any other parent the wrapped layer answers, provided it is usable.
    if (others().available())
        for (WindowHandle h : others().children(parent)) out.push_back(h);
    return out;
}

bool OwnWindowsLayer::exists(WindowHandle h) {
    // The wrapped layer is asked only when it is usable, so a missing desktop layer gives false
    // and not an error.
    return ownWindow(h) != nullptr || (others().available() && others().exists(h));
}

std::string OwnWindowsLayer::title(WindowHandle h) {
    // Each query below follows the same rule: a handle of ours is answered from the widget, and
    // any other handle is passed to the wrapped layer.
    if (QWidget* w = ownWindow(h)) return w->windowTitle().toStdString();
    return others().title(h);
}

std::string OwnWindowsLayer::className(WindowHandle h) {
    if (ownWindow(h)) {
        const QString app = QCoreApplication::applicationName();
        // Our windows report the application name as their class, or "orbek" when the application
        // has none.
        return app.isEmpty() ? std::string("orbek") : app.toStdString();
    }
    return others().className(h);
}

bool OwnWindowsLayer::visible(WindowHandle h) {
    if (QWidget* w = ownWindow(h)) return w->isVisible();
    return others().visible(h);
}

bool OwnWindowsLayer::rect(WindowHandle h, WindowRect& out) {
    if (QWidget* w = ownWindow(h)) {
        // The frame geometry includes the window decoration, matching the outer rectangle that
        // moveResize takes.
        const QRect g = w->frameGeometry();
        out = {g.x(), g.y(), g.width(), g.height()};
        return true;
    }
    return others().rect(h, out);
}

pid_t OwnWindowsLayer::processId(WindowHandle h) {
    // Our windows always belong to this process.
    if (ownWindow(h)) return ::getpid();
    return others().processId(h);
}

WindowHandle OwnWindowsLayer::foreground() {
    // The active window counts only when it passes the same filter as the listing; otherwise the
    // wrapped layer is asked, or 0 is returned.
    if (ownWindowsListed())
        if (QWidget* active = QApplication::activeWindow(); active && isListedWindow(active))
            return handleOf(active);
    return others().available() ? others().foreground() : 0;
}

WindowHandle OwnWindowsLayer::windowAt(int x, int y) {
    if (ownWindowsListed())
        if (QWidget* w = QApplication::topLevelAt(x, y); w && isListedWindow(w)) return handleOf(w);
    return others().available() ? others().windowAt(x, y) : 0;
}

bool OwnWindowsLayer::topmost(WindowHandle h) {
    // Topmost means the stays-on-top hint is set on the widget.
    if (QWidget* w = ownWindow(h)) return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    return others().topmost(h);
}

bool OwnWindowsLayer::setTitle(WindowHandle h, const std::string& utf8) {
    if (QWidget* w = ownWindow(h)) {
        w->setWindowTitle(QString::fromStdString(utf8));
        return true;
    }
    return others().setTitle(h, utf8);
}

bool OwnWindowsLayer::activate(WindowHandle h) {
    if (QWidget* w = ownWindow(h)) {
        w->activateWindow();
        return true;
    }
    return others().activate(h);
}

bool OwnWindowsLayer::raise(WindowHandle h) {
    if (QWidget* w = ownWindow(h)) {
        w->raise();
        return true;
    }
    return others().raise(h);
}

bool OwnWindowsLayer::lower(WindowHandle h) {
    if (QWidget* w = ownWindow(h)) {
        w->lower();
        return true;
    }
    return others().lower(h);
}

bool OwnWindowsLayer::setTopmost(WindowHandle h, bool on) {
    if (QWidget* w = ownWindow(h)) {
        const bool shown = w->isVisible();
        // The window is shown again only if it was visible before the flag change.
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);  // hides the window
        if (shown) w->show();
        return true;
    }
    return others().setTopmost(h, on);
}

bool OwnWindowsLayer::moveResize(WindowHandle h, const WindowRect& r) {
    if (QWidget* w = ownWindow(h)) {
        // The frame stays as it is: the inner area takes the rest of the outer rectangle.
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        // For example, a frame of 810×630 around an inner area of 800×600 gives fw 10 and fh 30; a
        // request of 400×300 resizes the inner area to 390×270.
        const int fw = frame.width() - inner.width(), fh = frame.height() - inner.height();
        w->move(r.left, r.top);
        // The minimum of 1 keeps the size positive when the requested rectangle is smaller than
        // the frame itself.
        w->resize(std::max(1, r.width - fw), std::max(1, r.height - fh));
        return true;
    }
    return others().moveResize(h, r);
}

bool OwnWindowsLayer::setOpacity(WindowHandle h, int percentTransparent) {
    if (QWidget* w = ownWindow(h)) {
        // Transparency percent becomes opacity: 25 gives 0.75, and out-of-range values are clamped
        // first, so 150 gives 0.0.
        w->setWindowOpacity(1.0 - std::clamp(percentTransparent, 0, 100) / 100.0);
        return true;
    }
    return others().setOpacity(h, percentTransparent);
}

bool OwnWindowsLayer::flash(WindowHandle h, bool on) {
    if (QWidget* w = ownWindow(h)) {
        // Only turning flashing on does anything here; turning it off still reports success.
        if (on) QApplication::alert(w);
        return true;
    }
    return others().flash(h, on);
}

bool OwnWindowsLayer::minimize(WindowHandle h) {
    if (QWidget* w = ownWindow(h)) {
        w->showMinimized();
        return true;
    }
    return others().minimize(h);
}

bool OwnWindowsLayer::maximize(WindowHandle h, bool on) {
    if (QWidget* w = ownWindow(h)) {
        on ? w->showMaximized() : w->showNormal();
        return true;
    }
    return others().maximize(h, on);
}

bool OwnWindowsLayer::setShown(WindowHandle h, bool shown) {
    if (QWidget* w = ownWindow(h)) {
        w->setVisible(shown);
        return true;
    }
    return others().setShown(h, shown);
}

bool OwnWindowsLayer::close(WindowHandle h) {
    // A close from outside the script's own window command is a close by the user.
    if (QWidget* w = ownWindow(h)) {
        // close() goes through the widget's normal close handling, and true is returned whatever
        // that handling decides.
        w->close();
        return true;
    }
    return others().close(h);
}

bool OwnWindowsLayer::sendKeys(const std::vector<ForeignKeyStroke>& keys) {
    // Keystrokes, input grabbing and idle time are always handled by the wrapped layer, even when
    // our own windows are listed.
    return others().sendKeys(keys);
}

bool OwnWindowsLayer::grabInput(bool on) { return others().grabInput(on); }

std::int64_t OwnWindowsLayer::idleMilliseconds() { return others().idleMilliseconds(); }

bool OwnWindowsLayer::capture(WindowHandle h, CapturedImage& out) {
    if (QWidget* w = ownWindow(h)) {
        // The widget is rendered into an image and converted to 32-bit RGB, so each pixel reads as
        // one QRgb word.
        const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (img.isNull()) return false;
        out.width = img.width();
        out.height = img.height();
        // The buffer is sized width×height and filled row by row, with pixel (x, y) at index
        // y·width + x.
        out.pixels.assign(
            static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                           static_cast<std::size_t>(x)] = line[x] & 0x00FFFFFFu;
        }
        return true;
    }
    return others().capture(h, out);
}

void connectOwnWindows(Runtime& rt) {
    // Connecting again does nothing, so the layer is never wrapped twice.
    if (dynamic_cast<OwnWindowsLayer*>(rt.sys->windows.get())) return;
    // The current layer becomes the wrapped one; if it was null, it is opened on first use.
    rt.sys->windows = std::make_unique<OwnWindowsLayer>(std::move(rt.sys->windows));
}

}  // namespace orbek
