// List boxes and combo boxes on Qt: the list widget with single and multiple choice and tab
// stops, and the list interface of the window layer over the elements of the window system.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <optional>
#include <vector>

#include "ui/list_system.h"
#include "ui/window_system.h"

namespace orbek {

class QtWindowSystem;
struct ElementRecord;

// The entries of a list box: texts and item data numbers in two plain arrays, so that a list
// of 100,000 entries costs two allocations per entry rather than an item object each.
class ListEntries : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;

    const QString& text(int i) const { return texts_[static_cast<std::size_t>(i)]; }
    std::int32_t entryData(int i) const { return data_[static_cast<std::size_t>(i)]; }
    void setText(int i, const QString& t);
    void setEntryData(int i, std::int32_t v) { data_[static_cast<std::size_t>(i)] = v; }
    void insert(int i, const QString& t);
    void remove(int i);
    void clear();
    void replace(std::vector<QString> texts, std::vector<std::int32_t> data);

  private:
    std::vector<QString> texts_;
    std::vector<std::int32_t> data_;
};

// A list box. Single choice: a click marks only the entry clicked. Multiple choice: a click
// adds or removes the entry's mark. Marks set by the script are kept in either mode.
class ListBox : public QListView {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent);
    ListEntries& entries() { return model_; }
    const ListEntries& entries() const { return model_; }
    int count() const { return model_.rowCount(); }
    int currentRow() const { return currentIndex().row(); }
    void setMultiChoice(bool on);
    bool multiChoice() const { return multi_; }
    // Tab stops in pixels for entries that hold tab characters; empty: the default ones.
    void setTabStopsPx(const QList<qreal>& stops);

  private:
    ListEntries model_;
    bool multi_ = false;
};

// The widget of a new list element (a ListBox or a non-editable QComboBox).
QWidget* makeListWidget(ElementKind kind, QWidget* parent);

// List properties by their classic names (Text, ListIndex, ListCount); nothing for any other.
std::optional<PropertyValue> listElementProperty(const ElementRecord& r,
                                                 std::string_view upperName);
bool setListElementProperty(ElementRecord& r, std::string_view upperName, const PropertyValue& v);

class QtListSystem : public ListSystem {
  public:
    explicit QtListSystem(QtWindowSystem& ws) : ws_(ws) {}

    bool isList(int e) const override;
    bool isCombo(int e) const override;
    int count(int e) const override;
    std::string text(int e, int i) const override;
    std::vector<std::string> texts(int e) const override;
    void setText(int e, int i, std::string_view text) override;
    void insert(int e, int i, std::string_view text) override;
    void remove(int e, int i) override;
    void clear(int e) override;
    void replaceAll(int e, const std::vector<ListEntry>& entries, int current) override;
    std::vector<ListEntry> entries(int e) const override;
    std::int32_t data(int e, int i) const override;
    void setData(int e, int i, std::int32_t value) override;
    bool selected(int e, int i) const override;
    void setSelected(int e, int i, bool on) override;
    void clearSelection(int e) override;
    int current(int e) const override;
    void setCurrent(int e, int i) override;
    std::string currentText(int e) const override;
    bool setComboText(int e, std::string_view text) override;
    void setMultiChoice(int e, bool on) override;
    void setFlat(int e, bool on) override;
    void setTabStops(int e, const std::vector<int>& dialogUnits) override;
    void setScrollWidth(int e, int px) override;
    int textWidthPx(int e, std::string_view text) const override;
    int widestEntryPx(int e) const override;

  private:
    ListBox* listBox(int e) const;
    QComboBox* combo(int e) const;
    QtWindowSystem& ws_;
};

}  // namespace orbek
