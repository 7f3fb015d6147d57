// The status window on Qt.
#include "ui/qt/status_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <memory>

#include "interp/runtime.h"
#include "ui/qt/display_window.h"
#include "ui/qt/own_windows.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window_system.h"
#include "ui/status_command.h"
#include "ui/status_layout.h"
#include "ui/ui_state.h"
#include "ui/window_core.h"

namespace orbek {

using namespace statuslayout;

namespace {
// Alpha stays opaque; only the red, green and blue parts of the colour number are used.
QColor qtColour(ColourNumber c) { return QColor(red(c), green(c), blue(c)); }
}  // namespace

StatusBarArea::StatusBarArea(QWidget* parent) : QWidget(parent) {}

void StatusBarArea::paint(const std::vector<BarRect>& rects) {
    // Rectangles pile up on the kept picture across calls; it is only remade when its size differs
    // from the widget's, which drops what was drawn before.
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    {
        // The painter is scoped so it ends on the picture before update() schedules the repaint
        // that copies it to the screen.
        QPainter p(&image_);
        for (const BarRect& r : rects) p.fillRect(r.x, r.y, r.w, r.h, qtColour(r.colour));
    }
    update();
}

void StatusBarArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Draws the kept picture unscaled from the top-left corner; before the first paint() the
    // picture is null and nothing shows.
    p.drawImage(0, 0, image_);
}

void StatusBarArea::resizeEvent(QResizeEvent* event) {
    // The kept picture grows with the area; what was drawn stays.
    if (image_.isNull() || image_.size() == event->size()) return;
    QImage grown(event->size(), QImage::Format_RGB32);
    // Space beyond the old picture gets the window background colour; when the area shrinks, the
    // old picture is clipped to the new size.
    grown.fill(palette().color(QPalette::Window));
    {
        QPainter p(&grown);
        p.drawImage(0, 0, image_);
    }
    image_ = grown;
}

StatusForm::StatusForm()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(toQt(kStatusCaption.view()));
    text = new QLabel(this);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    status = new QLabel(this);
    bar = new StatusBarArea(this);
    // The leading & makes the first letter of the cancel text the button's mnemonic.
    cancel = new QPushButton(QStringLiteral("&") + toQt(answerText(answer::Cancel)), this);
    // 5535 twips at 15 twips per pixel.
    resize(kWidthTwips / 15, kHeightPx);
    layoutParts();
}

void StatusForm::resizeEvent(QResizeEvent*) { layoutParts(); }

void StatusForm::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc is handled here; Esc with any modifier, and every other key, goes to the
    // base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // One way for the button and the key: a disabled button ignores Esc as well.
        if (cancel->isEnabled() && cancel->isVisible()) cancel->click();
        // Esc is accepted even when the button is disabled or hidden, so it does not reach a
        // parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusForm::layoutParts() {
    // Every part spans the form's width less a margin on each side; with a margin of 10, a 369 px
    // form gives 349 px wide parts.
    const int w = width() - 2 * kMarginPx;
    text->setGeometry(kMarginPx, kTextTop, w, kTextHeight);
    status->setGeometry(kMarginPx, kStatusTop, w, kStatusHeight);
    bar->setGeometry(kMarginPx, kBarTop, w, kBarHeight);
    cancel->setGeometry(kMarginPx, kButtonTop, w, kButtonHeight);
}

QtStatusWindow::QtStatusWindow() : form_(new StatusForm) {
    // The connection's context is form_, so it ends when the form is deleted, not when this
    // wrapper is.
    QObject::connect(form_->cancel, &QPushButton::clicked, form_, [this] {
        // A copy: the routine may end the program, which closes and deletes this window.
        const std::function<void()> pressed = onCancel;
        if (pressed) pressed();
    });
}

QtStatusWindow::~QtStatusWindow() {
    if (form_) {
        form_->setProperty(kClosedWindowProperty, true);
        form_->hide();
        // The button's own click may have led here: the form goes once that has returned.
        form_->deleteLater();
    }
}

double QtStatusWindow::twipsPerPixel() const {
    // Twips per pixel come from the primary screen's logical DPI at 1440 twips per inch: 96 dpi
    // gives 15, 144 dpi gives 10; with no screen or a zero DPI it falls back to 15.
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

bool QtStatusWindow::isVisible() const { return form_ && form_->isVisible(); }

void QtStatusWindow::setText(std::string_view t) {
    if (form_) form_->text->setText(toQt(t));
}

void QtStatusWindow::setStatusLine(std::string_view t) {
    if (!form_) return;
    form_->status->setText(toQt(t));
    form_->status->setToolTip(toQt(t));
    form_->status->setAlignment(t.empty() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
}

void QtStatusWindow::setCaption(std::string_view t) {
    if (form_) form_->setWindowTitle(toQt(t));
}

void QtStatusWindow::center() {
    if (!form_) return;
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect screen = s->geometry();
    // Centring uses the frame size, title bar included: a 1920×1080 screen and a 385×160 frame
    // move the form to (767, 460).
    const QSize size = form_->frameGeometry().size();
    form_->move((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

void QtStatusWindow::setLeft(int twips) {
    // Twips become pixels by dividing and truncating: 1500 twips at 15 per pixel is 100 px.
    if (form_) form_->move(static_cast<int>(twips / twipsPerPixel()), form_->y());
}

void QtStatusWindow::setTop(int twips) {
    if (form_) form_->move(form_->x(), static_cast<int>(twips / twipsPerPixel()));
}

void QtStatusWindow::setWidth(int twips) {
    if (!form_) return;
    form_->resize(static_cast<int>(twips / twipsPerPixel()), form_->height());
    form_->layoutParts();
}

void QtStatusWindow::disableCancel() {
    if (form_) form_->cancel->setEnabled(false);
}

void QtStatusWindow::setTopmost(bool on) {
    if (!form_) return;
    const bool visible = form_->isVisible();
    // Changing a window flag hides a shown widget in Qt, so the form is shown again if it was
    // visible.
    form_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) form_->show();
}

void QtStatusWindow::show(int owner) {
    if (!form_) return;
    // The form is reparented only when an owner number and the lookup hook are both given and the
    // lookup finds a widget other than the present parent; the flags are kept so it stays a tool
    // window, and the position is restored afterwards.
    if (QWidget* o = owner && ownerWidget ? ownerWidget(owner) : nullptr;
        o && form_->parentWidget() != o) {
        const QPoint at = form_->pos();
        form_->setParent(o, form_->windowFlags());
        form_->move(at);
    }
    form_->show();
    form_->raise();
}

void QtStatusWindow::close() {
    if (form_) form_->hide();
}

void QtStatusWindow::barSize(int& width, int& height) const {
    // With the form gone the bar reports 0 × 0.
    width = form_ ? form_->bar->width() : 0;
    height = form_ ? form_->bar->height() : 0;
}

void QtStatusWindow::paintBar(const std::vector<BarRect>& rects) {
    if (form_) form_->bar->paint(rects);
}

void connectStatusWindow(Runtime& rt) {
    // Both hooks capture this one holder, so the getter and closeWindow see the same window.
    auto holder = std::make_shared<std::unique_ptr<QtStatusWindow>>();
    rt.ui->status.window = [holder](Runtime& r) -> StatusWindow* {
        // Only the first call makes the window; later calls return it.
        if (*holder) return holder->get();
        // The window layer brings the widget application with it.
        if (!windowSystem(r)) return nullptr;
        auto w = std::make_unique<QtStatusWindow>();
        w->onCancel = [&r] { statusCancelPressed(r); };
        w->ownerWidget = [&r](int n) -> QWidget* {
            auto* ws = dynamic_cast<QtWindowSystem*>(r.windows);
            return ws ? ws->window(n) : nullptr;
        };
        *holder = std::move(w);
        return holder->get();
    };
    rt.ui->status.closeWindow = [holder](Runtime& r) {
        // Destroying the wrapper hides the form and deletes it later; with the state reset, the
        // next getter call makes a fresh window.
        holder->reset();
        resetStatusState(r.ui->status);
    };
    rt.endSteps.push_back([](Runtime& r) {
        if (r.ui->status.closeWindow) r.ui->status.closeWindow(r);
    });
    connectStatusFileHooks(rt);
}

}  // namespace orbek
