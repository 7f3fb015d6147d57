// The picture cache of menus and drawing surfaces whose window is gone, on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "base/text.h"
#include "qt/qt_test_app.h"
#include "support/test_support.h"
#include "ui/bmp_writer.h"
#include "ui/graphics.h"
#include "ui/qt/layer_surface.h"
#include "ui/qt/picture_cache.h"
#include "ui/qt/qt_pictures.h"

namespace orbek {
namespace {

// Each test calls this first, so the offscreen application exists before any image or widget is
// made.
void app() { test::qtTestApp(); }

TEST(PictureCache, LoadsOnceScaledToACheckMarkAndForgetsOnDispose) {
    app();
    test::RuntimeFixture f;
    // The runtime is given a Qt picture buffer before the cache is asked for anything.
    f.rt->graphics->buffer = std::make_shared<QtPictureBuffer>();
    test::TempDir dir;
    const std::string file = dir.file("rot.bmp");
    // A 40 by 20 bitmap has 800 pixels, all of the same colour.
    test::writeFile(file, encodeBmp24(40, 20, std::vector<std::uint32_t>(800, 0xFF0000)));

    PictureCache cache;
    const QImage first = cache.get(*f.rt, file);
    ASSERT_FALSE(first.isNull());
    // The wide 40 by 20 picture comes back as a square of kCheckMarkSize on each side.
    EXPECT_EQ(first.size(), QSize(PictureCache::kCheckMarkSize, PictureCache::kCheckMarkSize));
    EXPECT_EQ(first.pixel(6, 6) & 0xFFFFFFu, 0xFF0000u);
    // A hit needs no file any more; the specification is compared in upper case.
    std::remove(file.c_str());
    // The file is already deleted, so this result can only come from the stored entry, found with
    // the name in upper case.
    EXPECT_FALSE(cache.get(*f.rt, upper(file)).isNull());
    EXPECT_EQ(cache.size(), 1u);
    // A failure is not cached.
    EXPECT_TRUE(cache.get(*f.rt, dir.file("fehlt.bmp")).isNull());
    // The failed load left the count at one entry.
    EXPECT_EQ(cache.size(), 1u);
    cache.dispose();
    // The file no longer exists, so a null image shows that dispose dropped the entry.
    EXPECT_TRUE(cache.get(*f.rt, file).isNull());
}

TEST(LayerSurface, DrawsNothingOnceItsLayerIsGone) {
    app();
    test::RuntimeFixture f;
    auto layer = std::make_unique<DrawingLayer>();
    layer->resize(QSize(50, 40), Qt::white);
    // The surface reads `current` through its lambda on every call, so setting it to null later
    // stands for a window that is gone.
    DrawingLayer* current = layer.get();
    LayerSurface s(
        *f.rt, [&current] { return current; }, [] { return QColor(Qt::white); }, {});
    // The state colour 0x0000FF reads back from the image as 0xFF0000, so red sits in the low byte
    // here.
    s.state().foreColour = 0x0000FF;
    s.state().fillStyle = kFillSolid;
    s.rectangle({5, 5, 10, 10}, 0, 0);
    EXPECT_EQ(layer->image().pixel(8, 8) & 0xFFFFFFu, 0xFF0000u);
    // The width in millimetres is the 50 pixel layer width times mmPerPixelX.
    EXPECT_DOUBLE_EQ(s.widthMm(), 50 * f.rt->eval.mmPerPixelX);

    current = nullptr;
    layer.reset();
    // Every call is harmless now.
    s.rectangle({5, 5, 10, 10}, 0, 0);
    s.floodFill({1, 1});
    s.write({"Text", 0, 0, 0, false});
    s.picture({});
    s.clear();
    // With no layer the width falls back to zero.
    EXPECT_EQ(s.widthMm(), 0.0);
    EXPECT_FALSE(s.hasTextClip());
}

TEST(FloodFill, StopsAtOtherColoursAndIgnoresPointsOutside) {
    app();
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Column 4 is black from top to bottom and splits the image into two white halves.
    for (int i = 0; i < 10; ++i) img.setPixel(4, i, qRgb(0, 0, 0));  // a wall
    // A fill from (1, 1) reaches (0, 9) on the left side but neither the wall nor the right half.
    EXPECT_TRUE(floodFillImage(img, QPoint(1, 1), qRgb(255, 0, 0)));
    EXPECT_EQ(img.pixel(0, 9) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(img.pixel(4, 5) & 0xFFFFFFu, 0u);
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);
    // The start pixel already has the fill colour, so nothing changes and the result is false.
    EXPECT_FALSE(floodFillImage(img, QPoint(1, 1), qRgb(255, 0, 0)));  // already that colour
    EXPECT_FALSE(floodFillImage(img, QPoint(-1, 3), qRgb(0, 255, 0)));
    // An x of 10 lies just past the last column of a 10 pixel wide image.
    EXPECT_FALSE(floodFillImage(img, QPoint(10, 3), qRgb(0, 255, 0)));
}

}  // namespace
}  // namespace orbek
