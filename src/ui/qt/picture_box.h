// A picture box element: a container widget with its own drawing layer and picture.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

#include "ui/qt/drawing_layer.h"

namespace orbek {

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    DrawingLayer& drawingLayer() { return layer_; }
    QColor backColor() const { return back_; }
    void setBackColor(QColor c);
    // The picture drawn at the top left under the drawing (a null image removes it).
    void setPicture(const QImage& img);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    DrawingLayer layer_;
    QColor back_{Qt::white};
    QImage picture_;
};

}  // namespace orbek
