// Pointer shapes as Qt cursors.
#include "ui/qt/pointer_shapes.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <array>

#include "ui/pointer_options.h"

namespace orbek {

namespace {
// Shape numbers 0 … 15 in order. The icon pointer (4), a small square, has no Qt shape of
// its own; the drag-move pointer comes closest.
constexpr std::array<Qt::CursorShape, 16> kShapes{
    Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
    Qt::DragMoveCursor,  Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
    Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
    Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
}  // namespace

QCursor cursorOfShape(int shape) {
    // Out-of-range numbers, such as -1 or 16, give the arrow pointer.
    if (shape < 0 || shape >= static_cast<int>(kShapes.size())) return QCursor(Qt::ArrowCursor);
    return QCursor(kShapes[static_cast<std::size_t>(shape)]);
}

std::optional<QCursor> cursorFromFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    QPixmap pixmap;
    // Cursor files are icon files with a hot spot; Qt reads both with its icon reader.
    if (!pixmap.loadFromData(data, "ICO") && !pixmap.loadFromData(data)) return std::nullopt;
    if (pixmap.isNull()) return std::nullopt;
    // The hot spot is read from the raw file bytes; without one the cursor's hot spot is the
    // top-left corner.
    const auto hot = cursorFileHotSpot(
        std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (hot) return QCursor(pixmap, hot->x, hot->y);
    return QCursor(pixmap, 0, 0);
}

PointerShapes::~PointerShapes() {
    // apply() keeps at most one override cursor pushed, so one restore is enough to leave Qt's
    // override stack as it was.
    if (overriding_ && qApp) QApplication::restoreOverrideCursor();
}

bool PointerShapes::setShape(QWidget* window, int shape, const std::string& file) {
    std::optional<QCursor> cursor;
    // A file takes precedence over the shape number; an unreadable file changes nothing and
    // returns false.
    if (!file.empty()) {
        cursor = cursorFromFile(file);
        if (!cursor) return false;
    } else if (shape != pointershape::Default) {
        // The default shape leaves cursor empty, which unsets a window's cursor or removes the
        // program-wide override.
        cursor = cursorOfShape(shape);
    }
    if (window) {
        if (cursor)
            window->setCursor(*cursor);
        else
            window->unsetCursor();
        return true;
    }
    // The program-wide shape is stored so apply() can bring it back after the pointer has been
    // hidden.
    screen_ = cursor;
    apply();
    return true;
}

void PointerShapes::setVisible(bool visible) {
    hidden_ = !visible;
    apply();
}

void PointerShapes::apply() {
    // Without a widget application there is no cursor to set.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    std::optional<QCursor> wanted = screen_;
    // Hiding takes priority over any program-wide shape.
    if (hidden_) wanted = QCursor(Qt::BlankCursor);
    if (!wanted) {
        if (overriding_) QApplication::restoreOverrideCursor();
        overriding_ = false;
        return;
    }
    // An override already pushed is changed in place rather than pushed again, keeping the stack
    // depth at one.
    if (overriding_)
        QApplication::changeOverrideCursor(*wanted);
    else
        QApplication::setOverrideCursor(*wanted);
    overriding_ = true;
}

}  // namespace orbek
