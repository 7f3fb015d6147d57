// The list boxes and combo boxes of the window layer as the list command and the list values
// see them: entries with item data and selection marks, reached by element number, without Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// One entry of a list: its text (cp1252), its item data number and its selection mark.
struct ListEntry {
    std::string text;
    std::int32_t data = 0;
    bool selected = false;
};

// Positions are 0-based here; scripts count from 1. A call with an element that is no list,
// or with a position outside the list, does nothing and answers the empty value.
class ListSystem {
  public:
    virtual ~ListSystem() = default;

    virtual bool isList(int e) const = 0;  // a list box or a combo box
    virtual bool isCombo(int e) const = 0;
    virtual int count(int e) const = 0;
    virtual std::string text(int e, int i) const = 0;
    virtual std::vector<std::string> texts(int e) const = 0;
    virtual void setText(int e, int i, std::string_view text) = 0;
    // Inserts before position i; i at or past the end appends.
    virtual void insert(int e, int i, std::string_view text) = 0;
    virtual void remove(int e, int i) = 0;
    virtual void clear(int e) = 0;
    // Every entry at once, in order, with data and marks; `current` is the current entry
    // afterwards (-1 none). Much faster than single inserts for long lists.
    virtual void replaceAll(int e, const std::vector<ListEntry>& entries, int current) = 0;
    virtual std::vector<ListEntry> entries(int e) const = 0;

    virtual std::int32_t data(int e, int i) const = 0;
    virtual void setData(int e, int i, std::int32_t value) = 0;
    // Selection marks (list boxes; a combo box's only mark is its current entry).
    virtual bool selected(int e, int i) const = 0;
    virtual void setSelected(int e, int i, bool on) = 0;
    virtual void clearSelection(int e) = 0;
    // The current entry (-1 none); setting it does not touch the marks of a list box.
    virtual int current(int e) const = 0;
    virtual void setCurrent(int e, int i) = 0;
    // A combo box's text; a list box's current entry.
    virtual std::string currentText(int e) const = 0;
    // A combo box takes the entry of that text (letter case ignored); false when none has it.
    virtual bool setComboText(int e, std::string_view text) = 0;

    // Look: multiple choice (a click adds to the marks) or single choice (a click marks only
    // the entry clicked), flat without a border, tab stops in dialog units, horizontal scroll
    // width in pixels.
    virtual void setMultiChoice(int e, bool on) = 0;
    virtual void setFlat(int e, bool on) = 0;
    virtual void setTabStops(int e, const std::vector<int>& dialogUnits) = 0;
    virtual void setScrollWidth(int e, int px) = 0;
    // Width in pixels of a text in the list's font, and of its widest entry.
    virtual int textWidthPx(int e, std::string_view text) const = 0;
    virtual int widestEntryPx(int e) const = 0;
};

}  // namespace orbek
