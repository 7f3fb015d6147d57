// A display window: a top-level QWidget with its script fields and its drawing layer.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <string>

#include "ui/qt/drawing_layer.h"
#include "ui/window_system.h"

namespace orbek {

class QtWindowSystem;

class DisplayWindow : public QWidget {
    Q_OBJECT
  public:
    DisplayWindow(QtWindowSystem& ws, int id);

    int id() const { return id_; }
    WindowFields& fields() { return fields_; }
    const WindowFields& fields() const { return fields_; }
    DrawingLayer& drawingLayer() { return layer_; }

    // The menu bar's height: the inner area (elements, drawing) starts this far below the top
    // of the widget, as the bar belongs to the window's frame.
    int topInset() const { return topInset_; }
    void setTopInset(int px);
    // The inner area in widget coordinates, and its size.
    QRect innerArea() const { return rect().adjusted(0, topInset_, 0, 0); }
    QSize innerSize() const { return innerArea().size(); }

    QColor backColor() const { return back_; }
    void setBackColor(QColor c);
    QColor foreColor() const { return fore_; }
    void setForeColor(QColor c) { fore_ = c; }

    // How the next close comes about (closeby); a close without it is the user's.
    void setCloseMode(int how) { closeMode_ = how; }
    bool closing() const { return closingNow_; }
    int rounding() const { return roundingPx_; }
    void setRounding(int px);
    // The background picture (a file; "" removes it); false when it cannot be read.
    bool setPicture(const std::string& file);
    // The same with a picture already loaded.
    bool setPictureImage(const QImage& picture);
    // Effects after showing: a gradient from the back to the fore colour over the inner area,
    // and the background picture tiled over it, both into the drawing.
    void paintGradient(bool horizontal);
    void tilePicture();
    // Shapes the window from its background picture: the runs of pixels that differ from the
    // key colour (or, with `keyColoured`, that have it) stay; the picture is removed as the
    // background and the window takes the picture's size less 30 twips. Key -1: the colour of
    // the top-left pixel. False without a picture.
    bool shapeFromPicture(bool keyColoured, std::int32_t key, double tppX, double tppY);
    // Applies the size limits of the fields to the widget.
    void applySizeLimits(double twipsPerPixelX, double twipsPerPixelY);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void refreshShape();

    QtWindowSystem& ws_;
    int id_;
    WindowFields fields_;
    DrawingLayer layer_;
    QColor back_;
    QColor fore_{Qt::black};
    int closeMode_ = closeby::User;
    bool closingNow_ = false;
    int roundingPx_ = 0;
    int topInset_ = 0;
    QImage picture_;
};

}  // namespace orbek
