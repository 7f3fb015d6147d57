// Properties and methods of windows and elements by their classic names, mapped onto Qt with
// the classic units: window Left/Top/Width/Height in twips, element geometry in millimetres
// (the windows' drawing scale), colours as colour numbers, yes/no as -1/0.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/number_read.h"
#include "base/number_text.h"
#include "base/text.h"
#include "ui/qt/display_window.h"
#include "ui/qt/picture_box.h"
#include "ui/qt/pointer_drag.h"
#include "ui/qt/qt_lists.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window_system.h"
#include "ui/qt/text_field.h"
#include "ui/units.h"

namespace orbek {

namespace {

using PV = PropertyValue;

// Numbers from a script can be anything; widget setters take int.
int toInt(double v) {
    // Non-finite input (NaN, infinity) becomes 0. Other values are rounded with nearbyint under
    // the current rounding mode, where halves go to the even neighbour by default, and then
    // clamped to the int range so the cast is defined. For example 2.5 gives 2, 3.5 gives 4 and
    // 1e12 gives 2147483647.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// A numeric value passes through unchanged; a text value is read for its leading number by
// leadingNumberEitherMark.
double numberOf(const PV& v) { return v.numeric ? v.number : leadingNumberEitherMark(v.text); }

// A number put into a text property reads as the script writes numbers (decimal comma).
std::string textOf(const PV& v) { return v.numeric ? formatNumber(v.number) : v.text; }

// The classic true is -1, not 1; callers that test truth compare with 0.
PV yesNo(bool b) { return PV::num(b ? -1 : 0); }

// Font properties shared by windows and elements.
bool setFontProperty(QWidget& w, std::string_view n, const PV& v) {
    // The font is copied, one attribute is changed and the copy is written back only when the name
    // matched. An unknown name returns false and leaves the widget untouched, so callers can use
    // this as the last link in a chain of handlers.
    QFont f = w.font();
    if (n == "FONTNAME")
        f.setFamily(toQt(textOf(v)));
    else if (n == "FONTSIZE") {
        const double s = numberOf(v);
        // The negated test also rejects NaN, because every comparison with NaN is false. A size
        // outside (0, 2000) leaves the font as it was and reports the property as not handled.
        if (!(s > 0 && s < 2000)) return false;
        f.setPointSizeF(s);
    } else if (n == "FONTBOLD")
        f.setBold(numberOf(v) != 0);
    else if (n == "FONTITALIC")
        f.setItalic(numberOf(v) != 0);
    else if (n == "FONTUNDERLINE")
        f.setUnderline(numberOf(v) != 0);
    else if (n == "FONTSTRIKETHRU")
        f.setStrikeOut(numberOf(v) != 0);
    else
        return false;
    w.setFont(f);
    return true;
}

// The reading side of setFontProperty; the size comes back as a fractional point size, and an
// unknown name gives nullopt so the caller can go on looking.
std::optional<PV> fontProperty(const QWidget& w, std::string_view n) {
    const QFont f = w.font();
    if (n == "FONTNAME") return PV::str(fromQt(f.family()));
    if (n == "FONTSIZE") return PV::num(f.pointSizeF());
    if (n == "FONTBOLD") return yesNo(f.bold());
    if (n == "FONTITALIC") return yesNo(f.italic());
    if (n == "FONTUNDERLINE") return yesNo(f.underline());
    if (n == "FONTSTRIKETHRU") return yesNo(f.strikeOut());
    return std::nullopt;
}

// palette() gives a copy to edit; the change takes effect only through setPalette.
void setColorRole(QWidget& w, QPalette::ColorRole role, QColor c) {
    QPalette p = w.palette();
    p.setColor(role, c);
    w.setPalette(p);
}

// The classic mouse pointer numbers that have a Qt shape.
Qt::CursorShape cursorShape(int n) {
    // Numbers without a case, 4 among them, and out-of-range numbers all fall back to the arrow. 5
    // and 15 share one shape, and 99 gives the pointing hand.
    switch (n) {
        case 1:
            return Qt::ArrowCursor;
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        case 15:
            return Qt::SizeAllCursor;
        case 99:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// Properties every widget has.
bool setCommon(QWidget& w, std::string_view n, const PV& v) {
    // Names that are not common widget properties go on to setFontProperty, so false means the
    // name is neither a common nor a font property.
    if (n == "VISIBLE")
        w.setVisible(numberOf(v) != 0);
    else if (n == "ENABLED")
        w.setEnabled(numberOf(v) != 0);
    else if (n == "TOOLTIPTEXT")
        w.setToolTip(toQt(textOf(v)));
    else if (n == "MOUSEPOINTER") {
        // 0 removes the widget's own cursor, so it shows its parent's cursor again.
        const int c = toInt(numberOf(v));
        if (c == 0)
            w.unsetCursor();
        else
            w.setCursor(cursorShape(c));
    } else if (n == "TABSTOP")
        w.setFocusPolicy(numberOf(v) != 0 ? Qt::StrongFocus : Qt::NoFocus);
    else if (n == "OLEDROPMODE")
        w.setAcceptDrops(numberOf(v) != 0);
    else
        return setFontProperty(w, n, v);
    return true;
}

std::optional<PV> common(const QWidget& w, std::string_view n) {
    // Reads true when the widget is shown or was never explicitly hidden, so an element of a
    // window that is not on screen yet still reports visible.
    if (n == "VISIBLE") return yesNo(w.isVisible() || !w.isHidden());
    if (n == "ENABLED") return yesNo(w.isEnabled());
    if (n == "TOOLTIPTEXT") return PV::str(fromQt(w.toolTip()));
    // winId gives the widget a native handle if it has none yet. The mask keeps the value
    // non-negative and within 31 bits, so it fits a script integer.
    if (n == "HWND") return PV::num(static_cast<double>(w.winId() & 0x7FFFFFFF));
    // Reads back only whether a cursor was set (99) or not (0), not the number that was set.
    if (n == "MOUSEPOINTER") return PV::num(w.testAttribute(Qt::WA_SetCursor) ? 99 : 0);
    if (n == "OLEDROPMODE") return PV::num(w.acceptDrops() ? 1 : 0);
    return fontProperty(w, n);
}

// Null when the element's widget is not a QPlainTextEdit or a subclass of it. Every text-field
// branch below tests this first.
QPlainTextEdit* textEdit(const ElementRecord& r) {
    return qobject_cast<QPlainTextEdit*>(r.widget.data());
}

// 1 means right, 2 centre and anything else left. Labels are also pinned to the top. Text edits
// take the alignment through the document's default text option, so existing and later text both
// follow it.
void applyAlignment(ElementRecord& r, int a) {
    const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto* l = qobject_cast<QLabel*>(r.widget.data())) l->setAlignment(h | Qt::AlignTop);
    if (auto* t = textEdit(r)) {
        QTextOption o = t->document()->defaultTextOption();
        o.setAlignment(h);
        t->document()->setDefaultTextOption(o);
    }
}

// The reverse of applyAlignment. Only the horizontal bits are tested, right before centre, so a
// label's AlignTop does not affect the result.
int alignmentOf(const ElementRecord& r) {
    Qt::Alignment a = Qt::AlignLeft;
    if (auto* l = qobject_cast<QLabel*>(r.widget.data())) a = l->alignment();
    if (auto* t = textEdit(r)) a = t->document()->defaultTextOption().alignment();
    return (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : 0;
}

// Text fields keep their text within MaxLength.
void setEditText(ElementRecord& r, const std::string& text) {
    // Precondition: the element is a text edit, because t is dereferenced without a check. The
    // limit counts QString (UTF-16) units. For example MaxLength 5 and "abcdefg" leave "abcde",
    // with the caret at the end.
    auto* t = textEdit(r);
    QString s = toQt(text);
    if (r.maxLength > 0 && s.size() > r.maxLength) s.truncate(r.maxLength);
    t->setPlainText(s);
    t->moveCursor(QTextCursor::End);
}

// Selection of a text field in characters.
bool setSelection(QPlainTextEdit& t, std::string_view n, const PV& v) {
    // Positions are in QString units of the plain text, and set values are clamped to 0..len.
    QTextCursor c = t.textCursor();
    const int len = static_cast<int>(t.toPlainText().size());
    if (n == "SELSTART") {
        // Setting SelStart collapses any selection to a bare caret at that position.
        c.setPosition(std::clamp(toInt(numberOf(v)), 0, len));
    } else if (n == "SELLENGTH") {
        // SelLength keeps the start of the current selection and extends from it. With start 4, a
        // value of 3 selects 4..7; a value of -10 selects backwards from 4 to 0 because of the
        // clamp.
        const int start = std::min(c.anchor(), c.position());
        c.setPosition(start);
        c.setPosition(std::clamp(start + toInt(numberOf(v)), 0, len), QTextCursor::KeepAnchor);
    } else if (n == "SELTEXT") {
        // insertText replaces the selected text, or inserts at the caret when nothing is selected.
        c.insertText(toQt(textOf(v)));
    } else {
        return false;
    }
    // The cursor is a copy, so without this step none of the changes above reach the widget.
    t.setTextCursor(c);
    return true;
}

// selectedText marks line breaks with U+2029, and the reading turns them into CR LF as scripts
// expect.
std::optional<PV> selection(const QPlainTextEdit& t, std::string_view n) {
    const QTextCursor c = t.textCursor();
    if (n == "SELSTART") return PV::num(c.selectionStart());
    if (n == "SELLENGTH") return PV::num(c.selectionEnd() - c.selectionStart());
    if (n == "SELTEXT") return PV::str(fromQt(c.selectedText().replace(QChar(0x2029), "\r\n")));
    return std::nullopt;
}

// Acts only on labels with AutoSize on. Word wrap is turned off so sizeHint gives the one-line
// natural size. That size is stored in millimetres in the record, and placeElement then moves the
// widget to match.
void applyLabelAutoSize(QtWindowSystem& ws, ElementRecord& r) {
    auto* l = qobject_cast<QLabel*>(r.widget.data());
    if (!l || !r.autoSize) return;
    l->setWordWrap(false);
    const QSize s = l->sizeHint();
    r.rect.w = ws.pxToMmX(s.width());
    r.rect.h = ws.pxToMmY(s.height());
    ws.placeElement(r);
}

}  // namespace

// Windows -------------------------------------------------------------------------------------

bool setWindowProperty(QtWindowSystem& ws, DisplayWindow& w, std::string_view name, const PV& v) {
    // Property names are matched case-insensitively by upper-casing them once here.
    const std::string n = upper(name);
    const int id = w.id();
    if (n == "CAPTION") {
        w.setWindowTitle(toQt(textOf(v)));
        return true;
    }
    // Only the named edge or size changes; the other three come from the current outer rectangle.
    // Twips become pixels with the X factor for Left/Width and the Y factor for Top/Height. For
    // example 1440 twips at 15 twips per pixel gives 96 pixels.
    if (n == "LEFT" || n == "TOP" || n == "WIDTH" || n == "HEIGHT") {
        PixelRect r = ws.outerRect(id);
        const double twips = numberOf(v);
        const int px = roundPixels(
            twips / (n == "LEFT" || n == "WIDTH" ? ws.twipsPerPixelX() : ws.twipsPerPixelY()));
        if (n == "LEFT")
            r.x = px;
        else if (n == "TOP")
            r.y = px;
        else if (n == "WIDTH")
            r.w = px;
        else
            r.h = px;
        ws.setOuterRect(id, r);
        return true;
    }
    if (n == "SCALEWIDTH" || n == "SCALEHEIGHT") {
        // The inner size in millimetres; the frame stays.
        PixelRect r = ws.outerRect(id);
        const PixelRect f = ws.frameSize(id);
        if (n == "SCALEWIDTH")
            r.w = roundPixels(ws.mmToPxX(numberOf(v))) + f.w;
        else
            r.h = roundPixels(ws.mmToPxY(numberOf(v))) + f.h;
        ws.setOuterRect(id, r);
        return true;
    }
    if (n == "BACKCOLOR") {
        // The script's colour number is cast to a 32-bit integer before colorFromNumber turns it
        // into a QColor.
        w.setBackColor(colorFromNumber(static_cast<std::int32_t>(numberOf(v))));
        return true;
    }
    if (n == "FORECOLOR") {
        w.setForeColor(colorFromNumber(static_cast<std::int32_t>(numberOf(v))));
        return true;
    }
    if (n == "WINDOWSTATE") {
        ws.setWindowState(id, toInt(numberOf(v)));
        return true;
    }
    if (n == "BORDERSTYLE") {
        const int b = toInt(numberOf(v));
        // All three border bits are cleared first. 1, 3 and 4 then add a title bar; 2 and 5 add a
        // title bar and sizing; 0 and any other value leave none of them.
        unsigned style = w.fields().style & ~(wstyle::TitleBar | wstyle::Sizing | wstyle::Border);
        if (b == 1 || b == 3 || b == 4) style |= wstyle::TitleBar;
        if (b == 2 || b == 5) style |= wstyle::TitleBar | wstyle::Sizing;
        ws.applyStyle(id, style);
        return true;
    }
    // Both are accepted and ignored, and their readings always give true.
    if (n == "KEYPREVIEW" || n == "AUTOREDRAW") return true;  // always on
    return setCommon(w, n, v);
}

std::optional<PV> windowProperty(const QtWindowSystem& ws, const DisplayWindow& w,
                                 std::string_view name) {
    const std::string n = upper(name);
    // outerRect and windowState are called on a non-const QtWindowSystem, so the reading goes
    // through a const_cast view of it.
    auto& sys = const_cast<QtWindowSystem&>(ws);
    const int id = w.id();
    if (n == "CAPTION") return PV::str(fromQt(w.windowTitle()));
    if (n == "LEFT" || n == "TOP" || n == "WIDTH" || n == "HEIGHT") {
        const PixelRect r = sys.outerRect(id);
        // Pixels times twips per pixel, the inverse of the setter, so a value read back can differ
        // from the one set by rounding to whole pixels.
        if (n == "LEFT") return PV::num(r.x * ws.twipsPerPixelX());
        if (n == "TOP") return PV::num(r.y * ws.twipsPerPixelY());
        if (n == "WIDTH") return PV::num(r.w * ws.twipsPerPixelX());
        return PV::num(r.h * ws.twipsPerPixelY());
    }
    if (n == "SCALEWIDTH") return PV::num(ws.pxToMmX(w.width()));
    if (n == "SCALEHEIGHT") return PV::num(ws.pxToMmY(w.innerSize().height()));
    if (n == "BACKCOLOR") return PV::num(numberFromColor(w.backColor()));
    if (n == "FORECOLOR") return PV::num(numberFromColor(w.foreColor()));
    if (n == "WINDOWSTATE") return PV::num(sys.windowState(id));
    if (n == "BORDERSTYLE") {
        const unsigned s = w.fields().style;
        // Reads 2 when sizing is on, 1 for a title bar alone and 0 otherwise, so the values 3, 4
        // and 5 read back as 1 or 2.
        return PV::num((s & wstyle::Sizing) ? 2 : (s & wstyle::TitleBar) ? 1 : 0);
    }
    if (n == "KEYPREVIEW" || n == "AUTOREDRAW") return yesNo(true);
    // NAME and TAG give the same field.
    if (n == "NAME" || n == "TAG") return PV::str(w.fields().name);
    return common(w, n);
}

// Elements --------------------------------------------------------------------------------------

bool setElementProperty(QtWindowSystem& ws, ElementRecord& r, std::string_view name, const PV& v) {
    // An element whose widget is null accepts no property.
    if (!r.widget) return false;
    QWidget& w = *r.widget;
    const std::string n = upper(name);
    // List elements get the first chance at every name, so their own meaning of a name such as
    // TEXT wins over the generic handling below.
    if (setListElementProperty(r, n, v)) return true;
    if (n == "LEFT" || n == "TOP" || n == "WIDTH" || n == "HEIGHT") {
        const double mm = numberOf(v);
        // Non-finite millimetres are rejected instead of becoming 0. Sizes are clamped at 0, while
        // negative positions are kept.
        if (!std::isfinite(mm)) return false;
        MmRect rect = r.rect;
        if (n == "LEFT")
            rect.x = mm;
        else if (n == "TOP")
            rect.y = mm;
        else if (n == "WIDTH")
            rect.w = std::max(mm, 0.0);
        else
            rect.h = std::max(mm, 0.0);
        // An explicit size ends auto-sizing, so a later caption change no longer resizes the
        // label.
        if (n == "WIDTH" || n == "HEIGHT") r.autoSize = false;
        ws.setElementRect(r.id, rect);
        return true;
    }
    if (n == "CAPTION" || n == "TEXT") {
        const std::string t = textOf(v);
        if (textEdit(r))
            setEditText(r, t);
        else if (auto* b = qobject_cast<QAbstractButton*>(&w))
            b->setText(toQt(t));
        else if (auto* l = qobject_cast<QLabel*>(&w)) {
            // Image elements are QLabels without a caption, so a caption is refused for them.
            if (r.kind == ElementKind::Image) return false;
            l->setText(toQt(t));
            // A new caption re-measures the label when AutoSize is on.
            applyLabelAutoSize(ws, r);
        } else
            return false;
        return true;
    }
    if (n == "VALUE") {
        const double d = numberOf(v);
        if (auto* s = qobject_cast<QScrollBar*>(&w))
            s->setValue(toInt(d));
        else if (auto* c = qobject_cast<QCheckBox*>(&w)) {
            // 0 unchecks and 2 shows the grey third state. Any other value, 1 or -1 alike, first
            // unchecks and then clicks, so the box ends checked and its click handlers run.
            if (d == 0 || d == 2) {
                c->setCheckState(d == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
            } else {
                // A true value presses the button: it becomes checked and its click runs.
                c->setCheckState(Qt::Unchecked);
                c->click();
            }
        } else if (auto* o = qobject_cast<QRadioButton*>(&w))
            o->setChecked(d != 0);
        else if (auto* b = qobject_cast<QPushButton*>(&w)) {
            // A non-zero value presses the button once; 0 does nothing.
            if (d != 0) b->click();
        } else
            return false;
        return true;
    }
    if (n == "MIN" || n == "MAX" || n == "SMALLCHANGE" || n == "LARGECHANGE") {
        auto* s = qobject_cast<QScrollBar*>(&w);
        if (!s) return false;
        // Values are clamped to the 16-bit range. Qt gets steps of at least 1, but the record
        // keeps the raw value, so LargeChange 0 pages by 1 yet reads back 0.
        const int i = std::clamp(toInt(numberOf(v)), -32768, 32767);
        if (n == "MIN")
            s->setMinimum(i);
        else if (n == "MAX")
            s->setMaximum(i);
        else if (n == "SMALLCHANGE")
            s->setSingleStep(std::max(i, 1));
        else
            s->setPageStep(std::max(i, 1));
        if (n == "LARGECHANGE") r.largeChange = i;
        if (n == "SMALLCHANGE") r.smallChange = i;
        return true;
    }
    if (n == "FORECOLOR") {
        // Text colour goes to three roles so labels, buttons and text fields all pick it up. The
        // reading side looks only at WindowText.
        const QColor c = colorFromNumber(static_cast<std::int32_t>(numberOf(v)));
        setColorRole(w, QPalette::WindowText, c);
        setColorRole(w, QPalette::ButtonText, c);
        setColorRole(w, QPalette::Text, c);
        return true;
    }
    if (n == "BACKCOLOR") {
        const QColor c = colorFromNumber(static_cast<std::int32_t>(numberOf(v)));
        // A PictureBox keeps its own back colour, which Cls also clears to.
        if (auto* pb = qobject_cast<PictureBox*>(&w)) {
            pb->setBackColor(c);
            return true;
        }
        setColorRole(w, QPalette::Window, c);
        setColorRole(w, QPalette::Button, c);
        setColorRole(w, QPalette::Base, c);
        // Without auto-fill the Window role is not painted behind the widget.
        w.setAutoFillBackground(true);
        return true;
    }
    // Only labels take BackStyle: 0 makes the background transparent and other values opaque. For
    // other kinds the name falls through and in the end is not handled.
    if (n == "BACKSTYLE" && r.kind == ElementKind::Label) {
        w.setAutoFillBackground(numberOf(v) != 0);
        return true;
    }
    if (n == "ALIGNMENT") {
        applyAlignment(r, toInt(numberOf(v)));
        return true;
    }
    if (n == "BORDERSTYLE") {
        const bool border = numberOf(v) != 0;
        // Any QFrame takes the setting as on/off only. A text edit then gets a styled panel
        // instead of the plain box set just before.
        if (auto* f = qobject_cast<QFrame*>(&w)) {
            f->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
            if (auto* t = textEdit(r))
                t->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
            return true;
        }
        return false;
    }
    // Turning AutoSize on sizes a label at once; for other kinds only the flag is stored.
    if (n == "AUTOSIZE") {
        r.autoSize = numberOf(v) != 0;
        applyLabelAutoSize(ws, r);
        return true;
    }
    if (n == "WORDWRAP") {
        if (auto* l = qobject_cast<QLabel*>(&w))
            l->setWordWrap(numberOf(v) != 0);
        else if (auto* t = textEdit(r))
            t->setLineWrapMode(numberOf(v) != 0 ? QPlainTextEdit::WidgetWidth
                                                : QPlainTextEdit::NoWrap);
        else
            return false;
        return true;
    }
    if (n == "STRETCH") {
        // Only images accept Stretch, and only the record's flag changes here.
        if (r.kind != ElementKind::Image) return false;
        r.stretch = numberOf(v) != 0;
        return true;
    }
    if (n == "DEFAULT" || n == "CANCEL") {
        auto* b = qobject_cast<QPushButton*>(&w);
        if (!b) return false;
        if (n == "DEFAULT")
            b->setDefault(numberOf(v) != 0);
        else
            b->setProperty("orbekCancel", numberOf(v) != 0);
        return true;
    }
    if (n == "TABINDEX") {
        // TabIndex is stored as a dynamic property only; the focus chain is not changed here.
        w.setProperty("orbekTabIndex", toInt(numberOf(v)));
        return true;
    }
    if (auto* t = textEdit(r)) {
        if (n == "LOCKED") {
            t->setReadOnly(numberOf(v) != 0);
            return true;
        }
        if (n == "MAXLENGTH") {
            // Negative values become 0, which means no limit, since setEditText truncates only
            // when the limit is positive. Text already too long is cut at once, and this also
            // moves the caret to the end.
            r.maxLength = std::max(0, toInt(numberOf(v)));
            if (auto* tf = qobject_cast<TextField*>(t)) tf->setMaxLength(r.maxLength);
            if (r.maxLength > 0 && t->toPlainText().size() > r.maxLength)
                setEditText(r, fromQt(t->toPlainText()));
            return true;
        }
        // Accepted without effect; the reading side asks the TextField.
        if (n == "MULTILINE") return true;  // a mark of the tag
        if (n == "SCROLLBARS") {
            // Bit 1 gives a horizontal bar as needed and bit 2 a vertical bar always shown, so 3
            // gives both and 0 gives neither.
            const int s = toInt(numberOf(v));
            t->setHorizontalScrollBarPolicy((s & 1) ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
            t->setVerticalScrollBarPolicy((s & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            return true;
        }
        // Selection names come last among the text-field names; anything else goes on to the
        // common and font properties.
        if (setSelection(*t, n, v)) return true;
    }
    return setCommon(w, n, v);
}

std::optional<PV> elementProperty(const QtWindowSystem& ws, const ElementRecord& r,
                                  std::string_view name) {
    (void)ws;
    if (!r.widget) return std::nullopt;
    const QWidget& w = *r.widget;
    const std::string n = upper(name);
    // List elements answer first, mirroring setElementProperty.
    if (auto l = listElementProperty(r, n)) return l;
    // Geometry comes from the record in millimetres, not from the widget, so it reads back exactly
    // what was set or what auto-size computed.
    if (n == "LEFT") return PV::num(r.rect.x);
    if (n == "TOP") return PV::num(r.rect.y);
    if (n == "WIDTH") return PV::num(r.rect.w);
    if (n == "HEIGHT") return PV::num(r.rect.h);
    // The contents rectangle excludes the frame, so this is the inner size in millimetres.
    if (n == "SCALEWIDTH") return PV::num(ws.pxToMmX(w.contentsRect().width()));
    if (n == "SCALEHEIGHT") return PV::num(ws.pxToMmY(w.contentsRect().height()));
    if (n == "CAPTION" || n == "TEXT") {
        if (auto* t = textEdit(r)) return PV::str(fromQt(t->toPlainText()));
        if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return PV::str(fromQt(b->text()));
        // Only Label elements report a caption; Image labels give nullopt.
        if (auto* l = qobject_cast<const QLabel*>(&w))
            if (r.kind == ElementKind::Label) return PV::str(fromQt(l->text()));
        return std::nullopt;
    }
    if (n == "VALUE") {
        if (auto* s = qobject_cast<const QScrollBar*>(&w)) return PV::num(s->value());
        // 1 means checked, 0 unchecked and 2 the grey third state, the same numbers the setter
        // takes.
        if (auto* c = qobject_cast<const QCheckBox*>(&w))
            return PV::num(c->checkState() == Qt::Checked     ? 1
                           : c->checkState() == Qt::Unchecked ? 0
                                                              : 2);
        if (auto* o = qobject_cast<const QRadioButton*>(&w)) return yesNo(o->isChecked());
        // A push button reads true only while it is held down.
        if (auto* b = qobject_cast<const QPushButton*>(&w)) return yesNo(b->isDown());
        return std::nullopt;
    }
    if (auto* s = qobject_cast<const QScrollBar*>(&w)) {
        if (n == "MIN") return PV::num(s->minimum());
        if (n == "MAX") return PV::num(s->maximum());
        // The steps are read from the record as they were set, not from Qt's clamped values.
        if (n == "SMALLCHANGE") return PV::num(r.smallChange);
        if (n == "LARGECHANGE") return PV::num(r.largeChange);
    }
    if (n == "FORECOLOR") return PV::num(numberFromColor(w.palette().color(QPalette::WindowText)));
    if (n == "BACKCOLOR") {
        if (auto* pb = qobject_cast<const PictureBox*>(&w))
            return PV::num(numberFromColor(pb->backColor()));
        // The role read matches the one that paints the kind: Base for text, Button for buttons
        // and Window for the rest.
        return PV::num(
            numberFromColor(w.palette().color(r.kind == ElementKind::Text     ? QPalette::Base
                                              : r.kind == ElementKind::Button ? QPalette::Button
                                                                              : QPalette::Window)));
    }
    if (n == "ALIGNMENT") return PV::num(alignmentOf(r));
    // Only frames answer; for other widgets the name falls through to the later checks and in the
    // end gives nullopt.
    if (n == "BORDERSTYLE")
        if (auto* f = qobject_cast<const QFrame*>(&w))
            return PV::num(f->frameShape() == QFrame::NoFrame ? 0 : 1);
    if (n == "AUTOSIZE") return yesNo(r.autoSize);
    if (n == "STRETCH") return yesNo(r.stretch);
    if (n == "WORDWRAP")
        if (auto* l = qobject_cast<const QLabel*>(&w)) return yesNo(l->wordWrap());
    // Reads 0 when TabIndex was never set, because an invalid QVariant converts to 0.
    if (n == "TABINDEX") return PV::num(w.property("orbekTabIndex").toInt());
    if (n == "TAG") return PV::str(r.tag);
    if (auto* b = qobject_cast<const QPushButton*>(&w)) {
        if (n == "DEFAULT") return yesNo(b->isDefault());
        if (n == "CANCEL") return yesNo(b->property("orbekCancel").toBool());
    }
    if (auto* t = textEdit(r)) {
        if (n == "LOCKED") return yesNo(t->isReadOnly());
        if (n == "MAXLENGTH") return PV::num(r.maxLength);
        // Only a TextField knows whether it is multi-line; other text edits fall through.
        if (n == "MULTILINE")
            if (auto* tf = qobject_cast<const TextField*>(t)) return yesNo(tf->multiLine());
        if (auto s = selection(*t, n)) return s;
    }
    return common(w, n);
}

// Methods ---------------------------------------------------------------------------------------

bool QtWindowSystem::callMethod(int obj, std::string_view name, std::string_view argument) {
    // The object number is looked up as a window first, then as an element.
    const std::string n = upper(name);
    QWidget* w = window(obj);
    if (!w) w = elementWidget(obj);
    if (!w) return false;
    if (n == "SETFOCUS") {
        // For a window, focus means activating it; an element just takes keyboard focus.
        if (window(obj))
            activate(obj);
        else
            w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (n == "ZORDER") {
        // The argument "1" sends the object to the back; anything else, the empty argument
        // included, brings it to the front.
        if (argument == "1")
            w->lower();
        else
            w->raise();
        return true;
    }
    if (n == "POINTERDRAG") {
        startPointerDrag(*this, obj);
        return true;
    }
    if (n == "REFRESH") {
        w->repaint();
        return true;
    }
    if (n == "CLS") {
        // Only objects with a drawing layer can be cleared, to the back colour of the window or
        // the picture box.
        if (DrawingLayer* l = drawingLayer(obj)) {
            if (DisplayWindow* win = window(obj))
                l->clear(win->backColor());
            else if (auto* pb = qobject_cast<PictureBox*>(w))
                l->clear(pb->backColor());
            w->update();
            return true;
        }
        return false;
    }
    if (n == "MOVE") {
        // Left[,Top[,Width[,Height]]] in the object's units.
        static const char* const kNames[] = {"Left", "Top", "Width", "Height"};
        // The argument is split at ';' if it holds one, otherwise at ','. Each part is set as text
        // in the object's own units (twips for windows, millimetres for elements), and numberOf
        // reads the number from it. For example "100,200" sets Left and Top and leaves Width and
        // Height as they were.
        std::string rest(argument);
        for (const char* pn : kNames) {
            if (rest.empty()) break;
            const std::size_t comma =
                rest.find(';') != std::string::npos ? rest.find(';') : rest.find(',');
            const std::string part = rest.substr(0, comma);
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
            setProperty(obj, pn, PropertyValue::str(part));
        }
        return true;
    }
    return false;
}

}  // namespace orbek
