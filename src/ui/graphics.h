// What the drawing commands and the picture service need of the window layer: surfaces to draw
// on, the picture buffer, and the hooks that find windows. The Qt side implements it; the
// commands themselves (option reading, units, the order of effects) stay plain C++.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/colors.h"
#include "ui/draw_state.h"

namespace orbek {

class Runtime;
class Printer;

struct PxRect {
    int x = 0, y = 0, w = 0, h = 0;
};
struct PxPoint {
    int x = 0, y = 0;
};

// How one picture of the buffer is put on a surface (Grafik B).
struct PictureDraw {
    PxRect source;                            // region of the buffer's picture
    PxRect target;                            // where it goes; w and h are the drawn size
    std::optional<ColourNumber> transparent;  // pixels of this colour are left out
    bool transparentFromCorner = false;       // the transparent colour is the top-left pixel
    bool painter = false;  // drawn by the picture painter (smooth scaling) instead of a copy
    int alpha = -1;        // 1 … 255 constant alpha; -1 none
    double angle = 0;      // degrees, clockwise; rotated about (x + source w/2, y + source h/2)
    bool tile = false;     // repeated in steps of the source size over the target box
};

// One piece of text output (Ausgabe) at the state's current position.
struct TextWrite {
    std::string text;          // cp1252, CR LF line breaks
    int angle = 0;             // degrees, clockwise
    double wrapWidth = 0;      // millimetres; 0 means no wrapping
    int align = 0;             // with wrapping: 0 left, 1 right, 2 centred
    bool clipOutline = false;  // the text becomes the clip outline instead of being painted
};

// A window, picture box or printer page with its drawing state.
class DrawSurface {
  public:
    virtual ~DrawSurface() = default;
    virtual DrawState& state() = 0;
    // The inner area in millimetres and the device's pixels per millimetre.
    virtual double widthMm() const = 0;
    virtual double heightMm() const = 0;
    virtual double pxPerMmX() const = 0;
    virtual double pxPerMmY() const = 0;
    virtual bool isPrinter() const { return false; }
    virtual ColourNumber background() const = 0;

    // Drawing in pixels with the state's pen, fill and mode. Angles in degrees, clockwise from
    // the top; both 0 draws the whole ellipse.
    virtual void ellipse(PxRect box, double startAngle, double endAngle, bool chord) = 0;
    virtual void rectangle(PxRect box, int cornerW, int cornerH) = 0;
    virtual void gradient(PxRect box, ColourNumber a, ColourNumber b, int flags, int steps) = 0;
    virtual void edge(PxRect box, int style) = 0;
    virtual void line(PxPoint from, PxPoint to) = 0;
    virtual void point(PxPoint at) = 0;
    virtual void polygon(const std::vector<PxPoint>& points) = 0;
    virtual void floodFill(PxPoint at) = 0;
    // Text on an opaque background in the state's colour and font; top left at `at`.
    virtual void opaqueText(PxPoint at, std::string_view text) = 0;
    virtual void clear() = 0;
    // Draws the picture buffer's picture.
    virtual void picture(const PictureDraw& how) = 0;
    // Shows what was drawn (a window repaints; a printer page does nothing).
    virtual void refresh() = 0;

    // Text output: sizes of a text in the state's font (millimetres; several lines: the widest
    // line and the height of all), and writing it.
    virtual double textWidthMm(std::string_view text) = 0;
    virtual double textHeightMm(std::string_view text) = 0;
    virtual void write(const TextWrite& text) = 0;
    // A text clip made by `write` with clipOutline: whether one is active, and removing it.
    virtual bool hasTextClip() const = 0;
    virtual void removeTextClip() = 0;
};

// The picture buffer that `GetPicture` fills: one picture in pixels with a background colour.
class PictureBuffer {
  public:
    virtual ~PictureBuffer() = default;
    virtual void reset(ColourNumber background) = 0;
    virtual bool present() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual ColourNumber pixel(int x, int y) const = 0;
    virtual void crop(PxRect region) = 0;
    // Top-down rows of 0x00RRGGBB pixels, for the bitmap writer.
    virtual std::vector<std::uint32_t> pixels() const = 0;
    virtual bool toClipboard() = 0;

    // The sources; each leaves a picture in the buffer or reports false.
    virtual bool loadFile(const std::string& linuxPath) = 0;
    virtual bool loadIconData(const std::string& icoBytes, int size) = 0;
    virtual bool loadCard(int index, int mode) = 0;
    virtual bool loadProgramIcon() = 0;
    virtual bool loadClipboard() = 0;
    virtual bool loadDesktop() = 0;
    virtual bool loadFileIcon(const std::string& linuxPath, int size) = 0;
    virtual bool loadLinuxProgramIcon(const std::string& linuxPath) = 0;
    virtual bool loadSurface(DrawSurface& surface) = 0;
    virtual void errorPicture(std::string_view spec) = 0;
};

// Window lookups the window layer offers to drawing and pictures. Until a window layer fills
// them, nothing is found.
struct WindowLookups {
    // The surface of a window (empty name: the current window) or of an element in it;
    // `create` makes a missing window. `windowFound` tells the two failures apart.
    std::function<DrawSurface*(Runtime&, std::string_view window, std::string_view element,
                               bool create, bool& windowFound)>
        surface;
    // Loads the picture of an image element of a window (empty: current) into the buffer.
    std::function<bool(Runtime&, std::string_view window, std::string_view element, PictureBuffer&)>
        elementPicture;
    // Loads a screenshot of the inner area of the window with that title (empty: foreground).
    std::function<bool(Runtime&, std::string_view title, PictureBuffer&)> windowShot;
};

// The video-capture devices behind "%WEBCAM(n)%", as the desktop layer offers them. The
// capture session stands in for the original's capture window.
struct CaptureDevices {
    // Makes the capture session; false when the platform has no capture layer.
    std::function<bool()> create;
    // Connects device `index` (the n-th video input); false when it cannot be opened.
    std::function<bool(int index)> bind;
    std::function<void()> unbind;
    // Takes one frame of the bound device into the buffer.
    std::function<bool(PictureBuffer&)> grab;
    // Closes the session and the device.
    std::function<void()> close;
};

struct GraphicsState {
    // The desktop's system colours; empty, or no answer, means the classic scheme.
    std::function<std::optional<ColourNumber>(int index)> desktopSystemColour;
    // The picture buffer; null until the Qt layer is connected.
    std::shared_ptr<PictureBuffer> buffer;
    // Called when a picture is first needed and there is no buffer yet: connects the layer
    // that makes it.
    std::function<void(Runtime&)> needBuffer;
    WindowLookups windows;
    // The printer page as a drawing surface (Grafik P); empty until printing exists. The second
    // hook gives the printer's physical margins in millimetres (Grafik A).
    std::function<DrawSurface*(Runtime&)> printerPage;
    std::function<bool(Runtime&, double& left, double& top)> printerMargins;
    // Gives the picture buffer's picture to a window (its background picture) or an element
    // (button, image or picture box) of the window layer; false when it cannot take it.
    std::function<bool(Runtime&, int object)> takeBufferPicture;
    // The program's printer page (ui/printer.h), made on first use; empty until printing is
    // connected.
    std::function<Printer*(Runtime&)> printer;

    // The webcam: the devices, whether the capture session exists, and the bound device
    // (its index + 1, 0 when none). Both stay from the first picture to the program end.
    CaptureDevices capture;
    bool captureCreated = false;
    int captureBound = 0;
};

}  // namespace orbek
