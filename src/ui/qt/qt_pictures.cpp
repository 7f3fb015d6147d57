// The picture buffer and picture drawing on QImage.
#include "ui/qt/qt_pictures.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cmath>

#include "interp/runtime.h"
#include "ui/graphics.h"
#include "ui/qt/card_deck.h"
#include "ui/qt/layer_surface.h"
#include "ui/qt/qt_colour.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/wmf_render.h"
#include "ui/rotation.h"
#include "ui/wmf_reader.h"

namespace orbek {

namespace {

// Pictures larger than this many pixels are refused: a damaged or hostile file must not make
// the runtime allocate gigabytes (a 16384 × 16384 picture is 1 GiB of pixels already).
constexpr qint64 kMaxPicturePixels = qint64{8192} * 8192;
// Metafiles are lists of drawing records; one larger than this is no picture a script shows.
constexpr qint64 kMaxMetafileBytes = qint64{16} * 1024 * 1024;

// Flattens the image onto an opaque background. Transparent parts take the background colour, and
// the result is RGB32 with no alpha channel.
QImage onBackground(const QImage& img, const QColor& background) {
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

// False when there is no application or it is only a QCoreApplication. The clipboard, screens,
// icon themes and font drawing all need a QGuiApplication.
bool guiThere() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Converts to RGB32 and masks off the alpha byte, so each pixel becomes 0xRRGGBB, stored row by
// row.
PixelBlock toBlock(const QImage& img) {
    PixelBlock b;
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    b.width = rgb.width();
    b.height = rgb.height();
    b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
    for (int y = 0; y < b.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < b.width; ++x) b.at(x, y) = line[x] & 0xFFFFFFu;
    }
    return b;
}

// One copy of the source region `src` at `dst` (w × h), by the first way that applies.
void drawOne(QImage& target, const QPainterPath* clip, const QImage& source, QRect src, QRect dst,
             const PictureDraw& how, std::optional<QRgb> transparent) {
    // An empty or negative target size draws nothing at all.
    if (dst.width() <= 0 || dst.height() <= 0) return;
    const QImage part = source.copy(src);
    // Rotation scales the region to the target size and turns it into a d × d square of the
    // current target pixels, which is then painted back. This way rotateOnto draws over what is
    // already there. This path ignores the painter and alpha options.
    if (how.angle != 0) {
        const QImage scaled =
            part.scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const PixelBlock block = toBlock(scaled);
        const int d = rotationSquareSide(block.width, block.height);
        const int r = static_cast<int>(std::lround(d / 2.0));
        const int cx = dst.x() + src.width() / 2, cy = dst.y() + src.height() / 2;
        const int left = cx - r, top = cy - r;
        PixelBlock square;
        square.width = square.height = d;
        square.pixels.assign(static_cast<std::size_t>(d) * static_cast<std::size_t>(d), 0);
        // Square pixels that fall outside the target stay 0 (black). For example, with left = -3,
        // columns 0 to 2 of the square keep that value.
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x)
                if (target.rect().contains(left + x, top + y))
                    square.at(x, y) = target.pixel(left + x, top + y) & 0xFFFFFFu;
        std::optional<std::uint32_t> key;
        // The key colour is passed as 0xRRGGBB to match the pixel format of the blocks.
        if (transparent) key = *transparent & 0xFFFFFFu;
        rotateOnto(block, how.angle, square, key);
        QImage turned(d, d, QImage::Format_RGB32);
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) turned.setPixel(x, y, 0xFF000000u | square.at(x, y));
        QPainter p(&target);
        if (clip) p.setClipPath(*clip);
        p.drawImage(left, top, turned);
        return;
    }
    QPainter p(&target);
    if (clip) p.setClipPath(*clip);
    // A colour key wins over the painter and alpha options. After scaling, each pixel whose RGB
    // equals the key becomes fully transparent (0). The alpha byte is forced on both sides before
    // comparing, so source alpha never prevents a match.
    if (transparent) {
        QImage keyed = part.scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
        const QRgb k = *transparent | 0xFF000000u;
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] | 0xFF000000u) == k) line[x] = 0;
        }
        p.drawImage(dst.topLeft(), keyed);
    } else if (how.painter) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(dst, part);
    } else if (how.alpha >= 0) {
        p.setOpacity(how.alpha / 255.0);
        p.drawImage(dst, part);
    } else {
        p.drawImage(dst, part);
    }
}

}  // namespace

// Always marks the buffer as a bitmap, and take() overrides that afterwards. A null image, or one
// over 8192 × 8192 = 67,108,864 pixels, empties the buffer. A 10000 × 7000 image (70,000,000
// pixels) is refused this way.
void QtPictureBuffer::setImage(const QImage& image) {
    type_ = kPictureBitmap;
    if (image.isNull() || qint64{image.width()} * image.height() > kMaxPicturePixels) {
        image_ = QImage();
        return;
    }
    image_ = onBackground(image, background_);
}

// The type is set after setImage, because setImage always resets it to bitmap.
bool QtPictureBuffer::take(const QImage& image, int type) {
    setImage(image);
    type_ = type;
    return present();
}

// The new background applies to later loads. The current picture is dropped at once.
void QtPictureBuffer::reset(ColourNumber background) {
    image_ = QImage();
    background_ = toQColor(background);
}

// Coordinates outside the picture, or any coordinate of an empty buffer, give kBlack.
ColourNumber QtPictureBuffer::pixel(int x, int y) const {
    return image_.rect().contains(x, y) ? fromQRgb(image_.pixel(x, y)) : kBlack;
}

void QtPictureBuffer::crop(PxRect region) {
    if (image_.isNull()) return;
    // The region is clipped to the picture. On a 100 × 50 picture, region (90, 40, 20, 20) keeps
    // 10 × 10, and a region with no overlap empties the buffer.
    const QRect r = QRect(region.x, region.y, region.w, region.h).intersected(image_.rect());
    image_ = r.isEmpty() ? QImage() : image_.copy(r);
    type_ = kPictureBitmap;  // a piece of a picture is a bitmap
}

// Pixels are returned row by row as 0xRRGGBB, giving width × height entries, or none for an empty
// buffer.
std::vector<std::uint32_t> QtPictureBuffer::pixels() const {
    std::vector<std::uint32_t> out;
    if (image_.isNull()) return out;
    out.reserve(static_cast<std::size_t>(image_.width()) *
                static_cast<std::size_t>(image_.height()));
    for (int y = 0; y < image_.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        for (int x = 0; x < image_.width(); ++x) out.push_back(line[x] & 0xFFFFFFu);
    }
    return out;
}

bool QtPictureBuffer::toClipboard() {
    if (image_.isNull() || !guiThere()) return false;
    QGuiApplication::clipboard()->setImage(image_);
    return true;
}

bool QtPictureBuffer::loadFile(const std::string& linuxPath) {
    QFile file(QString::fromStdString(linuxPath));
    bool icon = false;
    if (file.open(QIODevice::ReadOnly)) {
        // peek reads without consuming, so the first 64 bytes both pick the metafile path and test
        // for an icon header.
        const QByteArray head = file.peek(64);
        if (looksLikeWmf(
                std::string_view(head.constData(), static_cast<std::size_t>(head.size())))) {
            // The size check comes before readAll, so an oversized metafile is never read into
            // memory.
            if (file.size() > kMaxMetafileBytes) return false;
            const QByteArray all = file.readAll();
            const auto wmf =
                readWmf(std::string_view(all.constData(), static_cast<std::size_t>(all.size())));
            // A metafile that cannot be parsed still goes through take, which empties the buffer
            // and returns what present() reports.
            return take(wmf ? renderWmf(*wmf) : QImage(), kPictureMetafile);
        }
        // Icon and cursor files begin with 0, 0, then the kind 1 or 2 as a 16-bit number.
        icon = head.size() >= 4 && head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) &&
               head[3] == 0;
    }
    // The reader opens the path itself and decides the format from content, not from the file
    // extension. When the header gives a size, the pixel limit is checked before any decoding. An
    // unknown size goes on to read().
    QImageReader reader(QString::fromStdString(linuxPath));
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() > kMaxPicturePixels) return false;
    return take(reader.read(), icon ? kPictureIcon : kPictureBitmap);
}

// The ICO data is drawn at the top left of a size × size transparent canvas, so a larger icon is
// cut. A 48-pixel icon with size 32 keeps only its top-left 32 × 32. take() then flattens the
// canvas onto the background.
bool QtPictureBuffer::loadIconData(const std::string& icoBytes, int size) {
    QImage img = QImage::fromData(reinterpret_cast<const uchar*>(icoBytes.data()),
                                  static_cast<int>(icoBytes.size()), "ICO");
    if (img.isNull()) return false;
    // Icons are drawn at 0, 0 on a buffer of the icon size.
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, img);
    }
    return take(canvas, kPictureIcon);
}

bool QtPictureBuffer::loadCard(int index, int mode) {
    if (!guiThere()) return false;  // the deck is drawn with fonts
    // The card is drawn on white, then flattened onto the buffer's background like any other
    // picture.
    setImage(drawCard(index, mode, Qt::white));
    return present();
}

bool QtPictureBuffer::loadProgramIcon() { return take(programIcon(), kPictureIcon); }

bool QtPictureBuffer::loadClipboard() {
    if (!guiThere()) return false;
    // A clipboard holding no image gives a null image, so the buffer is emptied and the load
    // fails.
    setImage(QGuiApplication::clipboard()->image());
    return present();
}

bool QtPictureBuffer::loadDesktop() {
    if (!guiThere()) return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    // Where the platform cannot grab the screen (Wayland without a portal) the grab is empty
    // and the picture fails like any other.
    setImage(screen->grabWindow(0).toImage());
    return present();
}

namespace {

// Without a desktop theme (the offscreen platform) Qt knows neither where icon themes live nor
// which one to use: they are looked up in the XDG data folders, with the freedesktop fallback
// theme, as a desktop would.
void useDesktopIconThemes() {
    // The static flag makes the setup run once per process. Later calls return at once, even if
    // the theme changes.
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList known = QIcon::themeSearchPaths();
    // A search path beginning with ':' is a Qt resource path. Only when every known path is one
    // are the XDG data folders and ~/.icons added, ahead of the known paths.
    const bool onDisk = std::any_of(known.begin(), known.end(), [](const QString& p) {
        return !p.startsWith(QLatin1Char(':'));
    });
    if (!onDisk) {
        QStringList paths;
        for (const QString& dir :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            paths << dir + QStringLiteral("/icons");
        paths << QDir::homePath() + QStringLiteral("/.icons");
        QIcon::setThemeSearchPaths(paths + known);
    }
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
}

}  // namespace

// The MIME type's specific icon name is tried first, then its generic one. It fails when the theme
// has neither.
bool QtPictureBuffer::loadFileIcon(const std::string& linuxPath, int size) {
    if (!guiThere()) return false;
    useDesktopIconThemes();
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QString::fromStdString(linuxPath));
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull()) return false;
    return take(icon.pixmap(size, size).toImage(), kPictureIcon);
}

bool QtPictureBuffer::loadLinuxProgramIcon(const std::string& linuxPath) {
    if (!guiThere()) return false;
    // The icon of the desktop entry whose command starts this program.
    const QString program = QFileInfo(QString::fromStdString(linuxPath)).fileName();
    for (const QString& dir : QStandardPaths::locateAll(
             QStandardPaths::ApplicationsLocation, QString(), QStandardPaths::LocateDirectory)) {
        for (const QFileInfo& entry :
             QDir(dir).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files)) {
            QFile f(entry.filePath());
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
            QString exec, iconName;
            QTextStream in(&f);
            while (!in.atEnd()) {
                const QString line = in.readLine();
                if (line.startsWith(QLatin1String("Exec=")))
                    exec = line.mid(5).section(QLatin1Char(' '), 0, 0);
                else if (line.startsWith(QLatin1String("Icon=")))
                    iconName = line.mid(5).trimmed();
            }
            if (exec.isEmpty() || iconName.isEmpty() || QFileInfo(exec).fileName() != program)
                continue;
            const QIcon icon =
                QFileInfo(iconName).isAbsolute() ? QIcon(iconName) : QIcon::fromTheme(iconName);
            if (icon.isNull()) continue;
            // The first matching entry whose icon gives a picture ends the search. Entries whose
            // icon fails are skipped.
            if (take(icon.pixmap(32, 32).toImage(), kPictureIcon)) return true;
        }
    }
    return false;
}

bool QtPictureBuffer::loadSurface(DrawSurface& surface) {
    // Only a LayerSurface that has a layer can be copied. Any other surface fails.
    auto* layer = dynamic_cast<LayerSurface*>(&surface);
    if (!layer || !layer->layer()) return false;
    setImage(layer->layer()->image());
    return present();
}

void QtPictureBuffer::errorPicture(std::string_view spec) {
    // Without a GUI the buffer is left as it was, because the error picture needs fonts.
    if (guiThere()) setImage(errorPictureFor(spec));
}

// A 32 × 32 rounded blue square with a white ring. Outside the rounded corners the image stays
// transparent.
QImage programIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 170));
    p.setPen(QPen(QColor(10, 40, 90), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8, 8, 16, 16));
    return img;
}

QImage errorPictureFor(std::string_view spec) {
    // A frame with a crossed-out picture symbol, the specification written below in Arial 6
    // point (8 pixels at 96 dots per inch).
    constexpr int kW = 96, kH = 64;
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, kW - 1, kH - 1);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawRect(36, 6, 24, 20);
    p.drawLine(36, 6, 60, 26);
    p.drawLine(60, 6, 36, 26);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(Qt::black);
    // TextWrapAnywhere breaks a long specification mid-word, so it stays inside the frame. The
    // text box starts at y = 30, below the symbol.
    p.drawText(QRect(3, 30, kW - 6, kH - 32),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, toQt(spec));
    return img;
}

void drawPicture(QImage& target, const QPainterPath* clip, const QImage& source,
                 const PictureDraw& how) {
    const QRect src = QRect(how.source.x, how.source.y, how.source.w, how.source.h);
    std::optional<QRgb> transparent;
    // The corner key uses pixel (0, 0) of the whole source, not of the source region. It takes
    // precedence over an explicit transparent colour.
    if (how.transparentFromCorner)
        transparent = source.pixel(0, 0) & 0xFFFFFFu;
    else if (how.transparent)
        transparent = toQRgb(*how.transparent) & 0xFFFFFFu;
    const QRect dst(how.target.x, how.target.y, how.target.w, how.target.h);
    if (!how.tile) {
        drawOne(target, clip, source, src, dst, how, transparent);
        return;
    }
    // Tiles in steps of the source size; the last column and row are cut to fit.
    for (int ty = 0; ty < dst.height(); ty += src.height())
        for (int tx = 0; tx < dst.width(); tx += src.width()) {
            const int w = std::min(src.width(), dst.width() - tx);
            const int h = std::min(src.height(), dst.height() - ty);
            drawOne(target, clip, source, QRect(src.x(), src.y(), w, h),
                    QRect(dst.x() + tx, dst.y() + ty, w, h), how, transparent);
        }
}

void connectGraphics(Runtime& rt, bool desktop) {
    // Each call gives the runtime a new, empty picture buffer.
    rt.graphics->buffer = std::make_shared<QtPictureBuffer>();
    connectWindowLookups(rt);
    if (!desktop) return;
    // The palette is read at each call, so theme changes show at once. Indices map to palette
    // roles in the Active group unless stated otherwise. Indices not listed, such as 1 or 25, give
    // no colour.
    rt.graphics->desktopSystemColour = [](int index) -> std::optional<ColourNumber> {
        const QPalette pal = QGuiApplication::palette();
        QPalette::ColorRole role;
        QPalette::ColorGroup group = QPalette::Active;
        switch (index) {
            case 5:
                role = QPalette::Base;
                break;
            case 8:
                role = QPalette::Text;
                break;
            case 0:
            case 4:
            case 15:
            case 22:
            case 30:
                role = QPalette::Button;
                break;
            case 10:
            case 11:
                role = QPalette::Window;
                break;
            case 7:
            case 18:
                role = QPalette::ButtonText;
                break;
            case 2:
            case 13:
            case 27:
            case 29:
                role = QPalette::Highlight;
                break;
            case 3:
            case 28:
                role = QPalette::Highlight;
                group = QPalette::Inactive;
                break;
            case 9:
            case 14:
                role = QPalette::HighlightedText;
                break;
            case 19:
                role = QPalette::HighlightedText;
                group = QPalette::Inactive;
                break;
            case 6:
            case 16:
                role = QPalette::Dark;
                break;
            case 12:
                role = QPalette::Mid;
                break;
            case 17:
                role = QPalette::Text;
                group = QPalette::Disabled;
                break;
            case 20:
                role = QPalette::Light;
                break;
            case 21:
                role = QPalette::Shadow;
                break;
            case 23:
                role = QPalette::ToolTipText;
                break;
            case 24:
                role = QPalette::ToolTipBase;
                break;
            case 26:
                role = QPalette::Link;
                break;
            default:
                return std::nullopt;
        }
        return fromQColor(pal.color(group, role));
    };
}

}  // namespace orbek
