// The window system on Qt Widgets: the window list, the current window and the elements.
#include "ui/qt/qt_window_system.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "base/text.h"
#include "platform/win_path.h"
#include "ui/qt/display_window.h"
#include "ui/qt/picture_box.h"
#include "ui/qt/qt_lists.h"
#include "ui/qt/qt_menus.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/text_field.h"
#include "ui/qt/window_animation.h"
#include "ui/units.h"
#include "ui/window_core.h"

namespace orbek {

namespace {

// Windows and picture boxes never grow beyond this many pixels a side: an absurd size from a
// script (10^9 mm) must not make a drawing layer of gigabytes. Larger than any screen in use.
constexpr int kMaxSidePx = 5120;
// Positions stay within this many pixels of the screen so that geometry arithmetic cannot
// overflow.
constexpr int kMaxOffsetPx = 1 << 20;

int clampSide(int v) { return std::clamp(v, 0, kMaxSidePx); }
int clampPos(int v) { return std::clamp(v, -kMaxOffsetPx, kMaxOffsetPx); }

// The design controls every window holds (element templates, hidden picture box, menu bar);
// the id of an element made without one counts them.
constexpr int kDesignControls = 13;

bool headlessPlatform() {
    return QGuiApplication::platformName() == QStringLiteral("offscreen") ||
           QGuiApplication::platformName() == QStringLiteral("minimal");
}

QFont elementFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace

QColor colorFromNumber(std::int32_t bgr) {
    const auto v = static_cast<std::uint32_t>(bgr);
    if (v & 0x80000000u) {
        // System colours: the few a script is likely to use.
        switch (v & 0xFFu) {
            case 5:
                return QApplication::palette().color(QPalette::Base);
            case 8:
                return QApplication::palette().color(QPalette::Text);
            case 15:
                return QApplication::palette().color(QPalette::Button);
            case 18:
                return QApplication::palette().color(QPalette::ButtonText);
            default:
                return QApplication::palette().color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

std::int32_t numberFromColor(QColor c) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.red()) |
                                     (static_cast<std::uint32_t>(c.green()) << 8) |
                                     (static_cast<std::uint32_t>(c.blue()) << 16));
}

QtWindowSystem* qtWindowSystem(Runtime& rt) {
    return dynamic_cast<QtWindowSystem*>(windowSystem(rt));
}

QtWindowSystem::QtWindowSystem() {
    // Twips per pixel from the screen's logical resolution; the offscreen screen has 96 dpi.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const double dx = s->logicalDotsPerInchX(), dy = s->logicalDotsPerInchY();
        if (dx > 0) tppX_ = 1440.0 / dx;
        if (dy > 0) tppY_ = 1440.0 / dy;
    }
    if (headlessPlatform()) tppX_ = tppY_ = kDefaultTwipsPerPixel;
}

QtWindowSystem::~QtWindowSystem() {
    for (auto& w : windows_)
        if (w) delete w.data();
}

// Lookups ---------------------------------------------------------------------------------

DisplayWindow* QtWindowSystem::window(int w) const {
    if (w <= 0) return nullptr;
    for (const auto& p : windows_)
        if (p && p->id() == w && !p->closing()) return p.data();
    return nullptr;
}

DisplayWindow* QtWindowSystem::windowByName(std::string_view name) const {
    return window(findWindow(name));
}

DisplayWindow* QtWindowSystem::windowOfWidget(const QWidget* w) const {
    if (!w) return nullptr;
    const QWidget* top = w;
    while (top) {
        for (const auto& p : windows_)
            if (p && p.data() == top) return p.data();
        top = top->parentWidget();
    }
    return nullptr;
}

const ElementRecord* QtWindowSystem::elementOfWidget(const QWidget* w) const {
    for (const QWidget* p = w; p; p = p->parentWidget())
        for (const auto& [id, r] : elements_)
            if (r.widget && r.widget.data() == p) return &r;
    return nullptr;
}

const ElementRecord* QtWindowSystem::element(int e) const {
    auto it = elements_.find(e);
    return it == elements_.end() || !it->second.widget ? nullptr : &it->second;
}

ElementRecord* QtWindowSystem::element(int e) {
    auto it = elements_.find(e);
    return it == elements_.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget* QtWindowSystem::elementWidget(int e) const {
    const ElementRecord* r = element(e);
    return r ? r->widget.data() : nullptr;
}

DrawingLayer* QtWindowSystem::drawingLayer(int obj) const {
    if (DisplayWindow* w = window(obj)) return &w->drawingLayer();
    if (const ElementRecord* r = element(obj))
        if (auto* pb = qobject_cast<PictureBox*>(r->widget.data())) return &pb->drawingLayer();
    return nullptr;
}

double QtWindowSystem::mmToPxX(double mm) const { return mmToPixels(mm, tppX_); }
double QtWindowSystem::mmToPxY(double mm) const { return mmToPixels(mm, tppY_); }
double QtWindowSystem::pxToMmX(double px) const { return pixelsToMm(px, tppX_); }
double QtWindowSystem::pxToMmY(double px) const { return pixelsToMm(px, tppY_); }

// Screen ------------------------------------------------------------------------------------

int QtWindowSystem::screenWidthPx() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int QtWindowSystem::screenHeightPx() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

// Windows -------------------------------------------------------------------------------------

std::vector<int> QtWindowSystem::windowList() const {
    std::vector<int> out;
    for (const auto& p : windows_)
        if (p && !p->closing()) out.push_back(p->id());
    return out;
}

int QtWindowSystem::findWindow(std::string_view name) const {
    for (const auto& p : windows_)
        if (p && !p->closing() && equalsNoCase(p->fields().name, name)) return p->id();
    return 0;
}

int QtWindowSystem::createWindow(std::string_view name) {
    const int id = nextId_++;
    auto* w = new DisplayWindow(*this, id);
    w->fields().name = std::string(name);
    w->setWindowTitle(QStringLiteral("Orbek 3.0"));
    // The classic first size and place: 7245 x 6060 twips at 5985, 4845.
    w->setGeometry(roundPixels(5985 / tppX_), roundPixels(4845 / tppY_), roundPixels(7245 / tppX_),
                   roundPixels(6060 / tppY_));
    applyStyle(id, wstyle::TitleBar | wstyle::SysMenu);
    windows_.emplace_back(w);
    emit windowCreated(id);
    return id;
}

int QtWindowSystem::currentWindow() const { return window(current_) ? current_ : 0; }

void QtWindowSystem::setCurrentWindow(int w) { current_ = window(w) ? w : 0; }

WindowFields* QtWindowSystem::fields(int w) {
    DisplayWindow* win = window(w);
    return win ? &win->fields() : nullptr;
}

std::string QtWindowSystem::caption(int w) const {
    DisplayWindow* win = window(w);
    return win ? fromQt(win->windowTitle()) : std::string();
}

void QtWindowSystem::setCaption(int w, std::string_view text) {
    if (DisplayWindow* win = window(w)) win->setWindowTitle(toQt(text));
}

PixelRect QtWindowSystem::outerRect(int w) const {
    DisplayWindow* win = window(w);
    if (!win) return {};
    const QRect g = win->geometry();
    const PixelRect f = platformFrame(w);
    // Before the window manager framed the window the frame is the one it will get.
    return {g.x() - f.x, g.y() - f.y, g.width() + f.w, g.height() + f.h};
}

PixelRect QtWindowSystem::innerRect(int w) const {
    DisplayWindow* win = window(w);
    if (!win) return {};
    const QRect g = win->geometry();
    const int bar = win->topInset();
    return {g.x(), g.y() + bar, g.width(), std::max(g.height() - bar, 0)};
}

void QtWindowSystem::setOuterRect(int w, PixelRect r) {
    DisplayWindow* win = window(w);
    if (!win) return;
    const PixelRect f = platformFrame(w);
    const int iw = clampSide(r.w - f.w), ih = clampSide(r.h - f.h);
    win->setGeometry(clampPos(r.x + f.x), clampPos(r.y + f.y), std::max(iw, 1), std::max(ih, 1));
}

void QtWindowSystem::applyStyle(int w, unsigned style) {
    DisplayWindow* win = window(w);
    if (!win) return;
    win->fields().style = style;
    Qt::WindowFlags flags = win->windowFlags() & (Qt::WindowStaysOnTopHint | Qt::Tool);
    flags |= (flags & Qt::Tool) ? Qt::Tool : Qt::Window;
    flags |= Qt::CustomizeWindowHint;
    if (style & wstyle::TitleBar)
        flags |= Qt::WindowTitleHint;
    else if (!(style & wstyle::Border))
        flags |= Qt::FramelessWindowHint;
    if (style & wstyle::SysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & wstyle::MinBox) flags |= Qt::WindowMinimizeButtonHint;
    if (style & wstyle::MaxBox) flags |= Qt::WindowMaximizeButtonHint;
    if (flags == win->windowFlags()) return;
    const bool visible = win->isVisible();
    const QRect g = win->geometry();
    win->setWindowFlags(flags);  // hides the window
    win->setGeometry(g);
    if (visible) win->show();
}

PixelRect QtWindowSystem::platformFrame(int w) const {
    DisplayWindow* win = window(w);
    if (!win || headlessPlatform()) return {};
    const QRect fg = win->frameGeometry(), g = win->geometry();
    return {g.x() - fg.x(), g.y() - fg.y(), fg.width() - g.width(), fg.height() - g.height()};
}

PixelRect QtWindowSystem::frameSize(int w) const {
    PixelRect f = platformFrame(w);
    // The menu bar is part of the frame: it lies between the title bar and the inner area.
    if (DisplayWindow* win = window(w)) {
        f.y += win->topInset();
        f.h += win->topInset();
    }
    return f;
}

void QtWindowSystem::innerAreaMoved(int w) {
    for (auto& [id, r] : elements_)
        if (r.window == w && r.container == 0) placeElement(r);
}

bool QtWindowSystem::isVisible(int w) const {
    DisplayWindow* win = window(w);
    return win && win->isVisible();
}

void QtWindowSystem::show(int w) {
    if (DisplayWindow* win = window(w)) {
        win->show();
        lastActive_ = w;
        // A shown window becomes the active window, as under a window manager.
        if (headlessPlatform()) win->activateWindow();
    }
}

void QtWindowSystem::hide(int w) {
    if (DisplayWindow* win = window(w)) win->hide();
}

void QtWindowSystem::animate(int w, int flags, int milliseconds) {
    DisplayWindow* win = window(w);
    if (!win) return;
    animateWindow(*win, flags, milliseconds);
    if (!window(w)) return;
    if (flags & animflag::Hide)
        hide(w);
    else
        show(w);
}

int QtWindowSystem::windowState(int w) const {
    DisplayWindow* win = window(w);
    if (!win) return wstate::Normal;
    if (win->windowState() & Qt::WindowMinimized) return wstate::Minimised;
    if (win->windowState() & Qt::WindowMaximized) return wstate::Maximised;
    return wstate::Normal;
}

void QtWindowSystem::setWindowState(int w, int state) {
    DisplayWindow* win = window(w);
    if (!win) return;
    Qt::WindowStates s = win->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wstate::Minimised) s |= Qt::WindowMinimized;
    if (state == wstate::Maximised) s |= Qt::WindowMaximized;
    win->setWindowState(s);
}

void QtWindowSystem::setTopmost(int w, bool on) {
    DisplayWindow* win = window(w);
    if (!win || win->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool visible = win->isVisible();
    win->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) win->show();
}

void QtWindowSystem::activate(int w) {
    if (DisplayWindow* win = window(w)) {
        if (!headlessPlatform()) win->raise();  // offscreen windows have no stacking order
        win->activateWindow();
        lastActive_ = w;
        win->setFocus();
    }
}

void QtWindowSystem::runModal(int w) {
    QPointer<DisplayWindow> win = window(w);
    if (!win) return;
    win->setWindowModality(Qt::ApplicationModal);
    win->show();
    QEventLoop loop;
    while (win && win->isVisible() && !win->closing())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (win) win->setWindowModality(Qt::NonModal);
}

bool QtWindowSystem::close(int w, int how) {
    QPointer<DisplayWindow> win = window(w);
    if (!win) return true;
    win->setCloseMode(how);
    win->close();
    return !win || win->closing();
}

void QtWindowSystem::closeAll() {
    current_ = 0;
    for (int id : windowList()) close(id, closeby::Program);
}

void QtWindowSystem::windowActivated(DisplayWindow& w) { lastActive_ = w.id(); }

bool QtWindowSystem::windowClosing(DisplayWindow& w, int how) {
    return !beforeClose || beforeClose(w.id(), how);
}

void QtWindowSystem::windowClosed(DisplayWindow& w, int how) {
    const int id = w.id();
    const std::string name = w.fields().name;
    // Windows attached to this one are detached and asked to close.
    for (const auto& p : windows_) {
        if (!p || p.data() == &w || p->closing()) continue;
        if (!name.empty() && equalsNoCase(p->fields().isChild, name)) {
            p->fields().isChild.clear();
            if (p->parentWidget()) p->setParent(nullptr, p->windowFlags());
            p->setCloseMode(closeby::Owner);
            p->close();
        }
    }
    // The elements go with their window.
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->second.window == id) {
            notifyDeleted(id, it->first);
            elementOrder_.erase(std::remove(elementOrder_.begin(), elementOrder_.end(), it->first),
                                elementOrder_.end());
            it = elements_.erase(it);
        } else {
            ++it;
        }
    }
    w.hide();
    w.deleteLater();
    if (current_ == id) current_ = 0;
    emit windowRemoved(id);
    if (afterClose) afterClose(id, how);
}

void QtWindowSystem::clearDrawing(int w) {
    if (DisplayWindow* win = window(w)) {
        win->drawingLayer().clear(win->backColor());
        win->update();
    }
}

void QtWindowSystem::setOpacity(int w, int alpha) {
    if (DisplayWindow* win = window(w)) win->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void QtWindowSystem::setColorKey(int w, std::int32_t color) {
    DisplayWindow* win = window(w);
    if (!win) return;
    if (color == -1) {
        win->setRounding(win->rounding());
        return;
    }
    // The parts of the drawing in the key colour become holes in the window.
    const QImage& img = win->drawingLayer().image();
    const QColor key = colorFromNumber(color);
    win->setMask(QRegion(QBitmap::fromImage(img.createMaskFromColor(key.rgb(), Qt::MaskOutColor))));
}

void QtWindowSystem::setTaskbarButton(int w, bool on) {
    DisplayWindow* win = window(w);
    if (!win) return;
    const bool visible = win->isVisible();
    win->setWindowFlag(Qt::Tool, !on && win->windowFlags().testFlag(Qt::Tool));
    if (visible) win->show();
}

void QtWindowSystem::setToolWindow(int w, bool on) {
    DisplayWindow* win = window(w);
    if (!win || win->windowFlags().testFlag(Qt::Tool) == on) return;
    const bool visible = win->isVisible();
    win->setWindowFlag(Qt::Tool, on);
    if (visible) win->show();
}

void QtWindowSystem::setIcon(int w, std::string_view file) {
    DisplayWindow* win = window(w);
    if (!win) return;
    if (file == "-") {
        win->setWindowIcon(QIcon());
        return;
    }
    if (file.empty()) {
        win->setWindowIcon(QApplication::windowIcon());
        return;
    }
    QIcon icon(QString::fromStdString(std::string(file)));
    win->setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
}

void QtWindowSystem::setRoundedShape(int w, int cornerPx) {
    if (DisplayWindow* win = window(w)) win->setRounding(cornerPx);
}

void QtWindowSystem::clearShape(int w) {
    if (DisplayWindow* win = window(w)) {
        win->setRounding(0);
        win->clearMask();
    }
}

void QtWindowSystem::attach(int w, int parent, bool embed) {
    DisplayWindow* win = window(w);
    DisplayWindow* par = window(parent);
    if (!win || !par || win == par) return;
    const QRect g = win->geometry();
    if (embed) {
        win->setParent(par, Qt::Widget);
        win->move(g.topLeft() - par->geometry().topLeft());
    } else {
        win->setParent(par, win->windowFlags() | Qt::Window);
        win->setGeometry(g);
    }
}

void QtWindowSystem::detach(int w) {
    DisplayWindow* win = window(w);
    if (win && win->parentWidget()) win->setParent(nullptr, win->windowFlags() | Qt::Window);
}

void QtWindowSystem::flash(int w, int count) {
    DisplayWindow* win = window(w);
    if (win && count >= 0 && win->isVisible()) QApplication::alert(win);
}

PixelRect QtWindowSystem::textExtent(int w, std::string_view text) const {
    DisplayWindow* win = window(w);
    const QFontMetrics fm(win ? win->font() : QApplication::font());
    const QStringList lines = toQt(text).split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
    return {0, 0, width, fm.height() * static_cast<int>(lines.size())};
}

std::int32_t QtWindowSystem::pixelColor(int w, int x, int y) const {
    DisplayWindow* win = window(w);
    if (!win) return -1;
    const QImage& img = win->drawingLayer().image();
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return -1;
    return numberFromColor(img.pixelColor(x, y));
}

void QtWindowSystem::pointerPos(int& x, int& y) const {
    if (keptPointer_ || headlessPlatform()) {
        x = pointer_.x();
        y = pointer_.y();
        return;
    }
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
}

void QtWindowSystem::setPointerPos(int x, int y) {
    pointer_ = QPoint(x, y);
    keptPointer_ = headlessPlatform();
    if (!keptPointer_) QCursor::setPos(x, y);
}

// Elements ------------------------------------------------------------------------------------

std::vector<int> QtWindowSystem::elements(int w) const {
    std::vector<int> out;
    for (int e : elementOrder_) {
        auto it = elements_.find(e);
        if (it != elements_.end() && it->second.window == w && it->second.widget) out.push_back(e);
    }
    return out;
}

int QtWindowSystem::controlCount(int w) const {
    return window(w) ? kDesignControls + static_cast<int>(elements(w).size()) : 0;
}

QWidget* QtWindowSystem::containerWidget(const ElementRecord& r) const {
    if (r.container)
        if (const ElementRecord* c = element(r.container)) return c->widget.data();
    return window(r.window);
}

QWidget* QtWindowSystem::makeWidget(ElementRecord& r, QWidget* parent) {
    QWidget* w = nullptr;
    switch (r.kind) {
        case ElementKind::Button:
            if (r.checkStyle)
                w = new QCheckBox(parent);
            else
                w = new QPushButton(parent);
            break;
        case ElementKind::Option:
            w = new QRadioButton(parent);
            break;
        case ElementKind::Text:
            w = new TextField(parent);
            break;
        case ElementKind::Label: {
            auto* l = new QLabel(parent);
            l->setAutoFillBackground(false);  // transparent over the window's drawing
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(true);
            w = l;
            break;
        }
        case ElementKind::VScroll: {
            auto* s = new QScrollBar(Qt::Vertical, parent);
            s->setRange(0, 100);
            w = s;
            break;
        }
        case ElementKind::HScroll: {
            auto* s = new QScrollBar(Qt::Horizontal, parent);
            s->setRange(0, 100);
            w = s;
            break;
        }
        case ElementKind::Picture:
            w = new PictureBox(parent);
            break;
        case ElementKind::Image: {
            auto* l = new QLabel(parent);
            l->setScaledContents(true);
            w = l;
            break;
        }
        case ElementKind::List:
        case ElementKind::Combo:
            w = makeListWidget(r.kind, parent);
            break;
    }
    w->setFont(elementFont());
    return w;
}

int QtWindowSystem::createElement(int w, ElementKind kind) {
    DisplayWindow* win = window(w);
    if (!win) return 0;
    const int id = nextId_++;
    ElementRecord& r = elements_[id];
    r.id = id;
    r.window = w;
    r.kind = kind;
    r.widget = makeWidget(r, win);
    r.autoSize = kind == ElementKind::Label;
    elementOrder_.push_back(id);
    const QSize hint = r.widget->sizeHint();
    r.rect = {0, 0, pxToMmX(std::max(hint.width(), 1)), pxToMmY(std::max(hint.height(), 1))};
    placeElement(r);
    r.widget->show();
    notifyCreated(w, id);
    return id;
}

void QtWindowSystem::deleteElement(int e) {
    auto it = elements_.find(e);
    if (it == elements_.end()) return;
    const int w = it->second.window;
    // Elements inside a deleted picture box go with it.
    std::vector<int> inside;
    for (auto& [id, r] : elements_)
        if (r.container == e) inside.push_back(id);
    for (int id : inside) deleteElement(id);
    it = elements_.find(e);
    if (it == elements_.end()) return;
    notifyDeleted(w, e);
    if (it->second.widget) {
        it->second.widget->hide();
        it->second.widget->deleteLater();
    }
    elements_.erase(it);
    elementOrder_.erase(std::remove(elementOrder_.begin(), elementOrder_.end(), e),
                        elementOrder_.end());
}

int QtWindowSystem::windowOf(int e) const {
    const ElementRecord* r = element(e);
    return r ? r->window : 0;
}

ElementKind QtWindowSystem::kind(int e) const {
    const ElementRecord* r = element(e);
    return r ? r->kind : ElementKind::Button;
}

std::string QtWindowSystem::tag(int e) const {
    const ElementRecord* r = element(e);
    return r ? r->tag : std::string();
}

void QtWindowSystem::setTag(int e, std::string_view tag) {
    ElementRecord* r = element(e);
    if (!r) return;
    r->tag = std::string(tag);
    if (auto* t = qobject_cast<TextField*>(r->widget.data())) {
        // The marks after each character 255: Z digits only, M multi-line, N select all.
        bool digits = false, multi = false, all = false;
        for (std::size_t i = tag.find('\xFF'); i != std::string_view::npos && i + 1 < tag.size();
             i = tag.find('\xFF', i + 1)) {
            const char m = tag[i + 1];
            digits = digits || m == 'Z';
            multi = multi || m == 'M';
            all = all || m == 'N';
        }
        t->setMarks(digits, multi, all);
    }
}

MmRect QtWindowSystem::elementRect(int e) const {
    const ElementRecord* r = element(e);
    return r ? r->rect : MmRect{};
}

void QtWindowSystem::placeElement(ElementRecord& r) {
    if (!r.widget) return;
    const double maxMm = pxToMmX(kMaxSidePx);
    r.rect.w = std::clamp(r.rect.w, 0.0, maxMm);
    r.rect.h = std::clamp(r.rect.h, 0.0, pxToMmY(kMaxSidePx));
    // Elements of the window itself sit in its inner area, below a menu bar.
    const DisplayWindow* win = r.container == 0 ? window(r.window) : nullptr;
    const int top = win ? win->topInset() : 0;
    r.widget->setGeometry(
        clampPos(roundPixels(mmToPxX(r.rect.x))), clampPos(roundPixels(mmToPxY(r.rect.y)) + top),
        std::max(roundPixels(mmToPxX(r.rect.w)), 1), std::max(roundPixels(mmToPxY(r.rect.h)), 1));
}

void QtWindowSystem::setElementRect(int e, MmRect rect) {
    ElementRecord* r = element(e);
    if (!r) return;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.w) ||
        !std::isfinite(rect.h))
        return;
    r->rect = rect;
    placeElement(*r);
}

int QtWindowSystem::focusedElement(int w) const {
    DisplayWindow* win = window(w);
    if (!win) return 0;
    QWidget* f = win->focusWidget();
    if (!f) return 0;
    const ElementRecord* r = elementOfWidget(f);
    return r && r->window == w ? r->id : 0;
}

void QtWindowSystem::focusElement(int e) {
    if (ElementRecord* r = element(e)) r->widget->setFocus(Qt::OtherFocusReason);
}

void QtWindowSystem::raiseElement(int e) {
    if (ElementRecord* r = element(e)) r->widget->raise();
}

void QtWindowSystem::setContainer(int e, int container) {
    ElementRecord* r = element(e);
    if (!r) return;
    QWidget* target = nullptr;
    if (container) {
        const ElementRecord* c = element(container);
        if (!c || c->kind != ElementKind::Picture || c->id == e || c->window != r->window) return;
        target = c->widget.data();
    } else {
        target = window(r->window);
    }
    if (!target || r->widget->parentWidget() == target) return;
    r->container = container;
    const bool visible = !r->widget->isHidden();
    r->widget->setParent(target);
    placeElement(*r);
    r->widget->setVisible(visible);
}

void QtWindowSystem::moveToWindow(int e, int w) {
    ElementRecord* r = element(e);
    DisplayWindow* win = window(w);
    if (!r || !win || r->window == w) return;
    const bool visible = !r->widget->isHidden();
    notifyDeleted(r->window, e);
    r->window = w;
    r->container = 0;
    r->widget->setParent(win);
    placeElement(*r);
    r->widget->setVisible(visible);
    notifyCreated(w, e);
}

bool QtWindowSystem::setPicture(int e, std::string_view file) {
    ElementRecord* r = element(e);
    if (!r) return false;
    QImage img;
    int type = kPictureBitmap;
    if (!file.empty()) {
        QImageReader reader(QString::fromStdString(std::string(file)));
        reader.setAutoTransform(true);
        img = reader.read();
        const QByteArray format = reader.format();
        if (format == "ico" || format == "cur") type = kPictureIcon;
    }
    return setPictureImage(e, img, type);
}

bool QtWindowSystem::setPictureImage(int e, const QImage& img, int type) {
    ElementRecord* r = element(e);
    if (!r) return false;
    r->picture = img;
    r->pictureType = img.isNull() ? kPictureNone : type;
    if (auto* pb = qobject_cast<PictureBox*>(r->widget.data()))
        pb->setPicture(img);
    else if (auto* l = qobject_cast<QLabel*>(r->widget.data()))
        l->setPixmap(QPixmap::fromImage(img));
    else if (auto* b = qobject_cast<QAbstractButton*>(r->widget.data())) {
        b->setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
        if (!img.isNull()) b->setIconSize(img.size());
    }
    return !img.isNull();
}

PixelRect QtWindowSystem::pictureSize(int e) const {
    const ElementRecord* r = element(e);
    if (!r || r->picture.isNull()) return {};
    return {0, 0, r->picture.width(), r->picture.height()};
}

int QtWindowSystem::pictureType(int e) const {
    const ElementRecord* r = element(e);
    return r ? r->pictureType : kPictureNone;
}

void QtWindowSystem::caretPosition(int e, int& line, int& column) const {
    line = column = 0;
    const ElementRecord* r = element(e);
    if (!r) return;
    if (auto* t = qobject_cast<QPlainTextEdit*>(r->widget.data())) {
        const QTextCursor c = t->textCursor();
        line = c.blockNumber() + 1;
        column = c.positionInBlock() + 1;
    }
}

bool QtWindowSystem::setProperty(int obj, std::string_view name, const PropertyValue& value) {
    if (DisplayWindow* w = window(obj)) {
        if (name == "SizeLimits") {
            w->applySizeLimits(tppX_, tppY_);
            return true;
        }
        if (name == "Picture") return w->setPicture(value.text);
        if (name == "GradientV" || name == "GradientH") {
            w->paintGradient(name == "GradientH");
            return true;
        }
        if (name == "ShapeOutsideKey" || name == "ShapeInsideKey") {
            return w->shapeFromPicture(name == "ShapeInsideKey",
                                       static_cast<std::int32_t>(value.number), tppX_, tppY_);
        }
        if (name == "TilePicture") {
            w->tilePicture();
            return true;
        }
        return setWindowProperty(*this, *w, name, value);
    }
    if (ElementRecord* r = element(obj)) {
        if (name == "Style" && r->kind == ElementKind::Button) {
            setButtonStyle(*r, value.number != 0);
            return true;
        }
        if (name == "Graphical" && r->kind == ElementKind::Button) {
            r->graphical = value.number != 0;
            if (!r->graphical) r->widget->setPalette(QPalette());
            return true;
        }
        return setElementProperty(*this, *r, name, value);
    }
    return false;
}

void QtWindowSystem::setButtonStyle(ElementRecord& r, bool checkBox) {
    if (r.checkStyle == checkBox || !r.widget) return;
    QWidget* old = r.widget.data();
    r.checkStyle = checkBox;
    QWidget* parent = old->parentWidget();
    QWidget* fresh = makeWidget(r, parent);
    if (auto* from = qobject_cast<QAbstractButton*>(old))
        if (auto* to = qobject_cast<QAbstractButton*>(fresh)) to->setText(from->text());
    fresh->setToolTip(old->toolTip());
    fresh->setEnabled(old->isEnabled());
    fresh->setVisible(!old->isHidden());
    notifyDeleted(r.window, r.id);
    old->hide();
    old->deleteLater();
    r.widget = fresh;
    placeElement(r);
    notifyCreated(r.window, r.id);
}

std::optional<PropertyValue> QtWindowSystem::property(int obj, std::string_view name) const {
    if (DisplayWindow* w = window(obj)) {
        if (name == "IsActiveWindow") {
            // Headless, the one the runtime last showed, activated or saw activated: the
            // platform's activation reaches offscreen windows only later. On a display the
            // platform's active window when it has one.
            QWidget* active = QApplication::activeWindow();
            const bool is = active && !headlessPlatform() ? active == w : lastActive_ == w->id();
            return PropertyValue::num(is ? -1 : 0);
        }
        return windowProperty(*this, *w, name);
    }
    if (const ElementRecord* r = element(obj)) return elementProperty(*this, *r, name);
    return std::nullopt;
}

void QtWindowSystem::addObserver(ElementObserver* o) {
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void QtWindowSystem::removeObserver(ElementObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void QtWindowSystem::notifyCreated(int w, int e) {
    emit elementCreated(w, e);
    for (ElementObserver* o : std::vector<ElementObserver*>(observers_)) o->elementCreated(w, e);
}

void QtWindowSystem::notifyDeleted(int w, int e) {
    emit elementDeleted(w, e);
    for (ElementObserver* o : std::vector<ElementObserver*>(observers_)) o->elementDeleted(w, e);
}

ListSystem* QtWindowSystem::lists() {
    if (!lists_) lists_ = std::make_unique<QtListSystem>(*this);
    return lists_.get();
}

MenuSystem* QtWindowSystem::menus() {
    if (!menus_) menus_ = std::make_unique<QtMenuSystem>(*this);
    return menus_.get();
}

void QtWindowSystem::settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace orbek
