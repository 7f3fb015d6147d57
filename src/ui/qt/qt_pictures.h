// The picture buffer on QImage, the drawing of its picture onto a layer (stretched, painted,
// transparent, alpha-blended, rotated, tiled), and the connection of both to the runtime.
#pragma once

#include <QImage>
#include <QPainterPath>

#include "ui/graphics.h"
#include "ui/window_system.h"

namespace orbek {

class Runtime;

class QtPictureBuffer : public PictureBuffer {
  public:
    const QImage& image() const { return image_; }
    // Takes `image` as the picture, drawn on the buffer's background where it is transparent.
    void setImage(const QImage& image);
    QColor backgroundColour() const { return background_; }
    // What kind of picture the buffer holds (kPictureBitmap, kPictureIcon …).
    int pictureType() const { return image_.isNull() ? kPictureNone : type_; }

    void reset(ColourNumber background) override;
    bool present() const override { return !image_.isNull(); }
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    ColourNumber pixel(int x, int y) const override;
    void crop(PxRect region) override;
    std::vector<std::uint32_t> pixels() const override;
    bool toClipboard() override;

    bool loadFile(const std::string& linuxPath) override;
    bool loadIconData(const std::string& icoBytes, int size) override;
    bool loadCard(int index, int mode) override;
    bool loadProgramIcon() override;
    bool loadClipboard() override;
    bool loadDesktop() override;
    bool loadFileIcon(const std::string& linuxPath, int size) override;
    bool loadLinuxProgramIcon(const std::string& linuxPath) override;
    bool loadSurface(DrawSurface& surface) override;
    void errorPicture(std::string_view spec) override;

    // Takes `image` as setImage does and records its kind; true when it holds a picture.
    bool take(const QImage& image, int type);

  private:
    QImage image_;
    QColor background_ = Qt::white;
    int type_ = kPictureNone;
};

// Draws `source` onto `target` as `how` says, inside `clip` when given.
void drawPicture(QImage& target, const QPainterPath* clip, const QImage& source,
                 const PictureDraw& how);

// The runtime's own icon, 32 × 32, and the error picture for a specification.
QImage programIcon();
QImage errorPictureFor(std::string_view spec);

// The drawing surfaces and pictures of display windows and their elements for the drawing
// commands and GetPicture (qt_window_graphics.cpp).
void connectWindowLookups(Runtime& rt);

// Gives the runtime its picture buffer, the window lookups and, on a desktop, the desktop's system
// colours. Needs a QGuiApplication.
void connectGraphics(Runtime& rt, bool desktop);

}  // namespace orbek
