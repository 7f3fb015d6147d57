// List boxes and combo boxes on Qt.
#include "ui/qt/qt_lists.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "base/number_read.h"
#include "base/text.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window_system.h"

namespace orbek {

namespace {

// The item data number of an entry lives under this role.
constexpr int kDataRole = Qt::UserRole;

// Draws entries that hold tab characters with the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
  public:
    explicit TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // These are tab positions in pixels, set through ListBox::setTabStopsPx; while the list is
    // empty, default painting is used.
    QList<qreal> stops;

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        // Entries without a tab are painted the ordinary way.
        if (stops.isEmpty() || !o.text.contains(QLatin1Char('\t'))) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const QString text = o.text;
        // The text is cleared so the style draws the background, selection and focus without text;
        // the text is then drawn over them with the tab array.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        QTextOption to;
        to.setTabArray(stops);
        to.setWrapMode(QTextOption::NoWrap);
        p->save();
        p->setFont(o.font);
        p->setPen(o.palette.color((o.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                     : QPalette::Text));
        // The text is inset 2 px from the left edge and does not wrap.
        p->drawText(QRectF(o.rect.adjusted(2, 0, 0, 0)), text, to);
        p->restore();
    }
};

}  // namespace

QVariant ListEntries::data(const QModelIndex& index, int role) const {
    // An invalid index or a row past the end gives an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return text(index.row());
    // Item data numbers are served under kDataRole.
    if (role == kDataRole) return entryData(index.row());
    return {};
}

void ListEntries::setText(int i, const QString& t) {
    // There is no bounds check, so i must be a valid row; QtListSystem checks it before calling.
    texts_[static_cast<std::size_t>(i)] = t;
    const QModelIndex idx = index(i, 0);
    // Only the display role is reported as changed, because the data number stays the same.
    emit dataChanged(idx, idx, {Qt::DisplayRole});
}

void ListEntries::insert(int i, const QString& t) {
    beginInsertRows(QModelIndex(), i, i);
    texts_.insert(texts_.begin() + i, t);
    // data_ runs parallel to texts_, and a new entry's data number is 0.
    data_.insert(data_.begin() + i, 0);
    endInsertRows();
}

void ListEntries::remove(int i) {
    beginRemoveRows(QModelIndex(), i, i);
    texts_.erase(texts_.begin() + i);
    data_.erase(data_.begin() + i);
    endRemoveRows();
}

void ListEntries::clear() {
    beginResetModel();
    texts_.clear();
    data_.clear();
    endResetModel();
}

void ListEntries::replace(std::vector<QString> texts, std::vector<std::int32_t> data) {
    beginResetModel();
    texts_ = std::move(texts);
    data_ = std::move(data);
    // Keeps the two vectors the same length: missing data numbers become 0 and extra ones are
    // dropped.
    data_.resize(texts_.size());
    endResetModel();
}

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    // Every entry has one line of the list's font: the view need not measure 100,000 entries.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is parented to the list, and it starts with no tab stops.
    setItemDelegate(new TabStopDelegate(this));
}

void ListBox::setMultiChoice(bool on) {
    multi_ = on;
    // Changing the mode keeps the marks the list has.
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void ListBox::setTabStopsPx(const QList<qreal>& stops) {
    // Stops take effect only while the delegate is a TabStopDelegate; the viewport is repainted
    // either way.
    if (auto* d = dynamic_cast<TabStopDelegate*>(itemDelegate())) d->stops = stops;
    viewport()->update();
}

QWidget* makeListWidget(ElementKind kind, QWidget* parent) {
    if (kind == ElementKind::Combo) {
        auto* c = new QComboBox(parent);
        // The combo box is not editable, so its current text is always one of its entries.
        c->setEditable(false);  // the user chooses, cannot type
        return c;
    }
    return new ListBox(parent);
}

std::optional<PropertyValue> listElementProperty(const ElementRecord& r,
                                                 std::string_view upperName) {
    // Names arrive in upper case. Unknown names, and widgets that are neither kind, give nullopt.
    if (auto* c = qobject_cast<QComboBox*>(r.widget.data())) {
        if (upperName == "TEXT") return PropertyValue::str(fromQt(c->currentText()));
        if (upperName == "LISTINDEX") return PropertyValue::num(c->currentIndex());
        if (upperName == "LISTCOUNT") return PropertyValue::num(c->count());
    } else if (auto* l = qobject_cast<ListBox*>(r.widget.data())) {
        if (upperName == "TEXT") {
            // Without a current row the text is empty.
            const int row = l->currentRow();
            return PropertyValue::str(row >= 0 && row < l->count() ? fromQt(l->entries().text(row))
                                                                   : std::string());
        }
        if (upperName == "LISTINDEX") return PropertyValue::num(l->currentRow());
        if (upperName == "LISTCOUNT") return PropertyValue::num(l->count());
        if (upperName == "MULTISELECT") return PropertyValue::num(l->multiChoice() ? 1 : 0);
    }
    return std::nullopt;
}

bool setListElementProperty(ElementRecord& r, std::string_view upperName, const PropertyValue& v) {
    // A value that is not numeric is read from the leading number of its text. NaN or infinity
    // becomes -1, and the rest is clamped to -1..2e9 before truncation, so -7 becomes -1.
    const double n = v.numeric ? v.number : leadingNumberEitherMark(v.text);
    const int index = std::isfinite(n) ? static_cast<int>(std::clamp(n, -1.0, 2e9)) : -1;
    if (auto* c = qobject_cast<QComboBox*>(r.widget.data())) {
        if (upperName == "LISTINDEX") {
            // Out-of-range indices are ignored, but the property still counts as handled and
            // returns true.
            if (index >= -1 && index < c->count()) c->setCurrentIndex(index);
            return true;
        }
    } else if (auto* l = qobject_cast<ListBox*>(r.widget.data())) {
        if (upperName == "LISTINDEX") {
            // NoUpdate moves the current row without touching the marks; -1 gives an invalid
            // index, which clears the current row.
            if (index >= -1 && index < l->count())
                l->selectionModel()->setCurrentIndex(l->model()->index(index, 0),
                                                     QItemSelectionModel::NoUpdate);
            return true;
        }
    }
    return false;
}

// QtListSystem ----------------------------------------------------------------------------------

ListBox* QtListSystem::listBox(int e) const {
    // Null when the element does not exist or its widget is not a ListBox.
    const ElementRecord* r = ws_.element(e);
    return r ? qobject_cast<ListBox*>(r->widget.data()) : nullptr;
}

QComboBox* QtListSystem::combo(int e) const {
    const ElementRecord* r = ws_.element(e);
    return r ? qobject_cast<QComboBox*>(r->widget.data()) : nullptr;
}

bool QtListSystem::isList(int e) const { return listBox(e) || combo(e); }
bool QtListSystem::isCombo(int e) const { return combo(e) != nullptr; }

int QtListSystem::count(int e) const {
    if (ListBox* l = listBox(e)) return l->count();
    if (QComboBox* c = combo(e)) return c->count();
    return 0;
}

std::string QtListSystem::text(int e, int i) const {
    // Out-of-range indices, including those on elements that are not lists, give the empty text.
    if (i < 0 || i >= count(e)) return {};
    if (ListBox* l = listBox(e)) return fromQt(l->entries().text(i));
    if (QComboBox* c = combo(e)) return fromQt(c->itemText(i));
    return {};
}

std::vector<std::string> QtListSystem::texts(int e) const {
    std::vector<std::string> out;
    const int n = count(e);
    out.reserve(static_cast<std::size_t>(n));
    if (ListBox* l = listBox(e))
        for (int i = 0; i < n; ++i) out.push_back(fromQt(l->entries().text(i)));
    else if (QComboBox* c = combo(e))
        for (int i = 0; i < n; ++i) out.push_back(fromQt(c->itemText(i)));
    return out;
}

void QtListSystem::setText(int e, int i, std::string_view text) {
    if (i < 0 || i >= count(e)) return;
    if (ListBox* l = listBox(e))
        l->entries().setText(i, toQt(text));
    else if (QComboBox* c = combo(e))
        c->setItemText(i, toQt(text));
}

void QtListSystem::insert(int e, int i, std::string_view text) {
    const int n = count(e);
    // An index outside 0..count means appending: with 3 entries, -1 or 9 both insert at 3.
    if (i < 0 || i > n) i = n;
    if (ListBox* l = listBox(e)) {
        l->entries().insert(i, toQt(text));
    } else if (QComboBox* c = combo(e)) {
        // Blocks the combo's signals while the script changes it; the new entry gets data 0.
        const QSignalBlocker block(c);
        c->insertItem(i, toQt(text), 0);
    }
}

void QtListSystem::remove(int e, int i) {
    if (i < 0 || i >= count(e)) return;
    if (ListBox* l = listBox(e)) {
        l->entries().remove(i);
    } else if (QComboBox* c = combo(e)) {
        const QSignalBlocker block(c);
        c->removeItem(i);
    }
}

void QtListSystem::clear(int e) {
    if (ListBox* l = listBox(e)) {
        l->entries().clear();
    } else if (QComboBox* c = combo(e)) {
        const QSignalBlocker block(c);
        c->clear();
    }
}

void QtListSystem::replaceAll(int e, const std::vector<ListEntry>& entries, int current) {
    if (ListBox* l = listBox(e)) {
        std::vector<QString> texts;
        std::vector<std::int32_t> data;
        texts.reserve(entries.size());
        data.reserve(entries.size());
        QItemSelection marks;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            texts.push_back(toQt(entries[i].text));
            data.push_back(entries[i].data);
        }
        // The model is reset first, and the marks are built only afterwards, because model indices
        // exist only once the new rows are there.
        l->entries().replace(std::move(texts), std::move(data));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].selected) continue;
            const QModelIndex idx = l->model()->index(static_cast<int>(i), 0);
            marks.select(idx, idx);
        }
        if (!marks.isEmpty()) l->selectionModel()->select(marks, QItemSelectionModel::Select);
        // The current row is set without changing the marks; an out-of-range current leaves it
        // untouched.
        if (current >= 0 && current < l->count())
            l->selectionModel()->setCurrentIndex(l->model()->index(current, 0),
                                                 QItemSelectionModel::NoUpdate);
    } else if (QComboBox* c = combo(e)) {
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(entries.size()));
        for (const ListEntry& en : entries) texts.push_back(toQt(en.text));
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(texts);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].data != 0) c->setItemData(static_cast<int>(i), entries[i].data);
        // An out-of-range current index leaves the combo with no current entry.
        c->setCurrentIndex(current >= 0 && current < c->count() ? current : -1);
    }
}

std::vector<ListEntry> QtListSystem::entries(int e) const {
    std::vector<ListEntry> out;
    const int n = count(e);
    out.reserve(static_cast<std::size_t>(n));
    // Each field is read through the checked single-entry getters.
    for (int i = 0; i < n; ++i) out.push_back({text(e, i), data(e, i), selected(e, i)});
    return out;
}

std::int32_t QtListSystem::data(int e, int i) const {
    if (i < 0 || i >= count(e)) return 0;
    if (ListBox* l = listBox(e)) return l->entries().entryData(i);
    // Data that was never set converts to 0.
    if (QComboBox* c = combo(e)) return c->itemData(i).toInt();
    return 0;
}

void QtListSystem::setData(int e, int i, std::int32_t value) {
    if (i < 0 || i >= count(e)) return;
    if (ListBox* l = listBox(e))
        l->entries().setEntryData(i, value);
    else if (QComboBox* c = combo(e))
        c->setItemData(i, value);
}

bool QtListSystem::selected(int e, int i) const {
    if (i < 0 || i >= count(e)) return false;
    if (ListBox* l = listBox(e)) return l->selectionModel()->isSelected(l->model()->index(i, 0));
    // For a combo, "selected" means being the current entry.
    if (QComboBox* c = combo(e)) return c->currentIndex() == i;
    return false;
}

void QtListSystem::setSelected(int e, int i, bool on) {
    if (i < 0 || i >= count(e)) return;
    if (ListBox* l = listBox(e)) {
        // Through the selection model: the item's own setter would clear the other marks of a
        // single-choice list, and a script may mark several entries of any list.
        l->selectionModel()->select(l->model()->index(i, 0), on ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::Deselect);
    } else if (QComboBox* c = combo(e)) {
        const QSignalBlocker block(c);
        // Deselecting clears a combo's current entry only when it is that entry.
        if (on)
            c->setCurrentIndex(i);
        else if (c->currentIndex() == i)
            c->setCurrentIndex(-1);
    }
}

void QtListSystem::clearSelection(int e) {
    // Combos keep their current entry.
    if (ListBox* l = listBox(e)) l->selectionModel()->clearSelection();
}

int QtListSystem::current(int e) const {
    if (ListBox* l = listBox(e)) return l->currentRow();
    if (QComboBox* c = combo(e)) return c->currentIndex();
    return -1;
}

void QtListSystem::setCurrent(int e, int i) {
    // -1 is allowed and clears the current entry.
    if (i < -1 || i >= count(e)) return;
    if (ListBox* l = listBox(e)) {
        l->selectionModel()->setCurrentIndex(l->model()->index(i, 0),
                                             QItemSelectionModel::NoUpdate);
    } else if (QComboBox* c = combo(e)) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(i);
    }
}

std::string QtListSystem::currentText(int e) const {
    // Both paths give an empty text when there is no current entry.
    if (QComboBox* c = combo(e)) return fromQt(c->currentText());
    return text(e, current(e));
}

bool QtListSystem::setComboText(int e, std::string_view text) {
    QComboBox* c = combo(e);
    if (!c) return false;
    const std::vector<std::string> all = texts(e);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The first entry equal to the text, ignoring case, becomes current; no match, or an
        // element that is not a combo, returns false.
        if (equalsNoCase(all[i], text)) {
            const QSignalBlocker block(c);
            c->setCurrentIndex(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void QtListSystem::setMultiChoice(int e, bool on) {
    if (ListBox* l = listBox(e)) l->setMultiChoice(on);
}

void QtListSystem::setFlat(int e, bool on) {
    // Flat means no frame.
    if (ListBox* l = listBox(e))
        l->setFrameShape(on ? QFrame::NoFrame : QFrame::StyledPanel);
    else if (QComboBox* c = combo(e))
        c->setFrame(!on);
}

void QtListSystem::setTabStops(int e, const std::vector<int>& dialogUnits) {
    ListBox* l = listBox(e);
    if (!l) return;
    // A horizontal dialog unit is a quarter of the font's average character width.
    const qreal unit = l->fontMetrics().averageCharWidth() / 4.0;
    QList<qreal> stops;
    // Stops of zero or less are dropped.
    for (int du : dialogUnits)
        if (du > 0) stops.push_back(du * unit);
    l->setTabStopsPx(stops);
}

void QtListSystem::setScrollWidth(int e, int px) {
    if (px < 0) return;
    // A list only switches its horizontal scroll bar on when the width exceeds the viewport. A
    // combo widens its popup, capped at 5120 px.
    if (ListBox* l = listBox(e))
        l->setHorizontalScrollBarPolicy(px > l->viewport()->width() ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAsNeeded);
    else if (QComboBox* c = combo(e))
        c->view()->setMinimumWidth(std::min(px, 5120));
}

int QtListSystem::textWidthPx(int e, std::string_view text) const {
    const ElementRecord* r = ws_.element(e);
    if (!r || !r->widget) return 0;
    // Measured with the widget's own font; 0 for a missing element or widget.
    return r->widget->fontMetrics().horizontalAdvance(toQt(text));
}

int QtListSystem::widestEntryPx(int e) const {
    const ElementRecord* r = ws_.element(e);
    if (!r || !r->widget) return 0;
    const QFontMetrics fm = r->widget->fontMetrics();
    int widest = 0;
    // An empty list gives 0.
    for (const std::string& t : texts(e)) widest = std::max(widest, fm.horizontalAdvance(toQt(t)));
    return widest;
}

}  // namespace orbek
