// The pointer shapes of `Mauszeiger` as Qt cursors: for the whole program or one window, from
// the shape numbers or a cursor or icon file, and hiding the pointer.
#pragma once

#include <QCursor>
#include <QWidget>
#include <optional>
#include <string>

namespace orbek {

// The Qt cursor of a shape number (0 default … 15 size all).
QCursor cursorOfShape(int shape);

// A cursor from a .cur or .ico file (Linux path), with the file's hot spot; nothing when the
// file is no picture Qt can read.
std::optional<QCursor> cursorFromFile(const std::string& path);

class PointerShapes {
  public:
    ~PointerShapes();
    // The shape for `window`, or for every window of the program when `window` is null. With
    // `file` the cursor comes from that file. False when the file cannot be read.
    bool setShape(QWidget* window, int shape, const std::string& file);
    void setVisible(bool visible);

  private:
    void apply();
    std::optional<QCursor> screen_;  // nothing: the default pointer
    bool hidden_ = false;
    bool overriding_ = false;
};

}  // namespace orbek
