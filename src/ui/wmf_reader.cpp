// Reading the records of a Windows metafile into shapes.
#include "ui/wmf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbek {

namespace {

// Turns the bytes of a Windows metafile into a WmfPicture: its shapes, a logical window and a
// pixel size. readWmf checks the header, skips an optional placeable header, and walks the
// records. Each record is a 32-bit length in words, a 16-bit function and its parameters, and it
// reaches Reader::record through a Params view that checks bounds. Reader keeps a drawing State
// that each new shape copies, an object table that the Create records fill and SelectObject reads,
// and a SaveDC stack. The window held at the first shape, or otherwise the placeable box, gives
// the picture's coordinate frame.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
// The standard header is 9 words long, and looksLikeWmf checks that its second word says 9.
constexpr std::size_t kHeaderSize = 18;
// The object table of a file never needs more slots than this; a header asking for more is
// damaged (each slot is a pen, brush or font the file creates).
constexpr int kMaxObjects = 4096;

// Record functions.
namespace rec {
constexpr int Eof = 0x0000, SaveDC = 0x001E, RestoreDC = 0x0127;
constexpr int SetBkColor = 0x0201, SetBkMode = 0x0102, SetPolyFillMode = 0x0106;
constexpr int SetTextColor = 0x0209, SetTextAlign = 0x012E;
constexpr int SetWindowOrg = 0x020B, SetWindowExt = 0x020C;
constexpr int MoveTo = 0x0214, LineTo = 0x0213, SetPixel = 0x041F;
constexpr int Rectangle = 0x041B, RoundRect = 0x061C, Ellipse = 0x0418;
constexpr int Arc = 0x0817, Pie = 0x081A, Chord = 0x0830;
constexpr int Polygon = 0x0324, Polyline = 0x0325, PolyPolygon = 0x0538;
constexpr int TextOut = 0x0521, ExtTextOut = 0x0A32;
constexpr int CreatePen = 0x02FA, CreateBrush = 0x02FC, CreateFont = 0x02FB;
constexpr int SelectObject = 0x012D, DeleteObject = 0x01F0;
// Objects this reader does not draw with still take a slot in the table.
constexpr int CreatePalette = 0x00F7, CreatePatternBrush = 0x01F9;
constexpr int DibCreatePatternBrush = 0x0142, CreateRegion = 0x06FF;
}  // namespace rec

// The bytes of one record's parameters, read as little-endian words with bounds checks.
class Params {
  public:
    explicit Params(std::string_view bytes) : b_(bytes) {}
    std::size_t size() const { return b_.size(); }
    // Whether the words wordIndex to wordIndex+words-1 lie inside the bytes; has(1, 4), for
    // example, needs 10 bytes.
    bool has(std::size_t wordIndex, std::size_t words = 1) const {
        return (wordIndex + words) * 2 <= b_.size();
    }
    // No bounds check is made here, so each caller tests has() first.
    int u16(std::size_t i) const {
        return static_cast<unsigned char>(b_[2 * i]) |
               (static_cast<unsigned char>(b_[2 * i + 1]) << 8);
    }
    // Reinterprets the word as signed, so 0xFFFF gives -1.
    int s16(std::size_t i) const { return static_cast<std::int16_t>(u16(i)); }
    std::uint32_t u32(std::size_t i) const {
        return static_cast<std::uint32_t>(u16(i)) | (static_cast<std::uint32_t>(u16(i + 1)) << 16);
    }
    std::string_view bytesAt(std::size_t offset, std::size_t n) const {
        // The test is written as n > size - offset, so offset + n cannot overflow. Out-of-range
        // requests give an empty view.
        if (offset > b_.size() || n > b_.size() - offset) return {};
        return b_.substr(offset, n);
    }

  private:
    std::string_view b_;
};

std::uint32_t readU32(std::string_view b, std::size_t at) {
    // Callers make sure four bytes exist at `at`.
    return static_cast<std::uint32_t>(Params(b.substr(at, 4)).u32(0));
}

struct Object {
    // None marks a free slot. Other fills a slot without changing any state when it is selected.
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
};

struct State {
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
    // The defaults are black text on a white, opaque background.
    std::uint32_t textColour = 0, backgroundColour = 0xFFFFFF;
    bool opaque = true, winding = false;
    int textAlign = 0;
    WmfPoint position;
    int windowX = 0, windowY = 0, windowW = 0, windowH = 0;
};

class Reader {
  public:
    // The table has as many slots as the header declares, and all of them start as None.
    explicit Reader(int objectSlots) : objects_(static_cast<std::size_t>(objectSlots)) {}

    void record(int function, const Params& p);
    std::vector<WmfShape> shapes;
    State state;
    bool windowSet = false;
    // The window as it was when the first shape was drawn.
    std::optional<State> atFirstShape;

  private:
    WmfShape& add(WmfShapeKind kind) {
        // Stores the state once, at the first shape. Each shape copies the current pen, brush,
        // font, colours and modes, and the returned reference stays valid only until the next
        // shape is added.
        if (!atFirstShape) atFirstShape = state;
        WmfShape s;
        s.kind = kind;
        s.pen = state.pen;
        s.brush = state.brush;
        s.font = state.font;
        s.textColour = state.textColour;
        s.backgroundColour = state.backgroundColour;
        s.opaqueBackground = state.opaque;
        s.windingFill = state.winding;
        s.textAlign = state.textAlign;
        shapes.push_back(std::move(s));
        return shapes.back();
    }
    void create(const Object& o) {
        // Takes the lowest free slot, so SelectObject indices match the order of creation and
        // reuse. With every slot taken, the object is dropped.
        for (Object& slot : objects_)
            if (slot.kind == Object::None) {
                slot = o;
                return;
            }
    }
    // Rectangle-like records hold bottom, right, top, left from word `first` on.
    void box(WmfShapeKind kind, const Params& p, std::size_t first) {
        if (!p.has(first, 4)) return;
        WmfShape& s = add(kind);
        // The shape gets the points (left, top) and (right, bottom); words 10, 20, 0, 5 give (5,
        // 0) and (20, 10).
        s.points = {{p.s16(first + 3), p.s16(first + 2)}, {p.s16(first + 1), p.s16(first)}};
    }
    void points(WmfShapeKind kind, const Params& p) {
        if (!p.has(0)) return;
        // A count word comes first, then x, y pairs. A zero count or a short record adds no shape.
        const std::size_t n = static_cast<std::size_t>(p.u16(0));
        if (n == 0 || !p.has(1, 2 * n)) return;
        WmfShape& s = add(kind);
        s.points.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            s.points.push_back({p.s16(1 + 2 * i), p.s16(2 + 2 * i)});
    }
    void polyPolygon(const Params& p) {
        if (!p.has(0)) return;
        const std::size_t polygons = static_cast<std::size_t>(p.u16(0));
        // The per-polygon counts come first and all the points follow. counts keeps the split and
        // points holds the total, which is their sum.
        if (polygons == 0 || !p.has(1, polygons)) return;
        std::size_t total = 0;
        for (std::size_t i = 0; i < polygons; ++i) total += static_cast<std::size_t>(p.u16(1 + i));
        const std::size_t first = 1 + polygons;
        if (total == 0 || !p.has(first, 2 * total)) return;
        WmfShape& s = add(WmfShapeKind::PolyPolygon);
        for (std::size_t i = 0; i < polygons; ++i) s.counts.push_back(p.u16(1 + i));
        s.points.reserve(total);
        for (std::size_t i = 0; i < total; ++i)
            s.points.push_back({p.s16(first + 2 * i), p.s16(first + 1 + 2 * i)});
    }
    void text(std::string_view chars, int x, int y) {
        WmfShape& s = add(WmfShapeKind::Text);
        s.points = {{x, y}};
        s.text.assign(chars);
        // The text ends at the first NUL byte.
        if (const std::size_t nul = s.text.find('\0'); nul != std::string::npos) s.text.resize(nul);
    }

    std::vector<Object> objects_;
    std::vector<State> saved_;
};

void Reader::record(int function, const Params& p) {
    switch (function) {
        case rec::SaveDC:
            // At most 256 states are saved, and further SaveDC records are ignored. RestoreDC pops
            // exactly one level, whatever its parameter.
            if (saved_.size() < 256) saved_.push_back(state);
            break;
        case rec::RestoreDC:
            if (!saved_.empty()) {
                state = saved_.back();
                saved_.pop_back();
            }
            break;
        case rec::SetBkColor:
            if (p.has(0, 2)) state.backgroundColour = p.u32(0) & 0xFFFFFF;
            break;
        case rec::SetBkMode:
            // Only mode 2 gives an opaque background; every other value gives a transparent one.
            if (p.has(0)) state.opaque = p.u16(0) == 2;
            break;
        case rec::SetPolyFillMode:
            if (p.has(0)) state.winding = p.u16(0) == 2;
            break;
        case rec::SetTextColor:
            if (p.has(0, 2)) state.textColour = p.u32(0) & 0xFFFFFF;
            break;
        case rec::SetTextAlign:
            if (p.has(0)) state.textAlign = p.u16(0);
            break;
        case rec::SetWindowOrg:
            if (p.has(0, 2)) {
                // The parameters hold y before x. This order holds for every point record here.
                state.windowY = p.s16(0);
                state.windowX = p.s16(1);
            }
            break;
        case rec::SetWindowExt:
            if (p.has(0, 2)) {
                state.windowH = p.s16(0);
                state.windowW = p.s16(1);
                // Only an extent marks the window as set; an origin alone does not.
                windowSet = true;
            }
            break;
        case rec::MoveTo:
            if (p.has(0, 2)) state.position = {p.s16(1), p.s16(0)};
            break;
        case rec::LineTo:
            if (p.has(0, 2)) {
                const WmfPoint to{p.s16(1), p.s16(0)};
                // Draws from the current position, then moves the position to the line's end.
                add(WmfShapeKind::Line).points = {state.position, to};
                state.position = to;
            }
            break;
        case rec::SetPixel:
            if (p.has(0, 4)) {
                WmfShape& s = add(WmfShapeKind::Pixel);
                s.points = {{p.s16(3), p.s16(2)}};
                // The colour changes only this shape's copy of the pen, not the state.
                s.pen.colour = p.u32(0) & 0xFFFFFF;
            }
            break;
        case rec::Rectangle:
            box(WmfShapeKind::Rectangle, p, 0);
            break;
        case rec::Ellipse:
            box(WmfShapeKind::Ellipse, p, 0);
            break;
        case rec::RoundRect:
            if (p.has(0, 6)) {
                // The outer has() check ensures that box adds a shape, so shapes.back() is the
                // RoundRect. Words 1 and 0 become a third point.
                box(WmfShapeKind::RoundRect, p, 2);
                shapes.back().points.push_back({p.s16(1), p.s16(0)});
            }
            break;
        case rec::Arc:
        case rec::Pie:
        case rec::Chord:
            if (p.has(0, 8)) {
                box(function == rec::Arc   ? WmfShapeKind::Arc
                    : function == rec::Pie ? WmfShapeKind::Pie
                                           : WmfShapeKind::Chord,
                    p, 4);
                // Four points in all: the bounding box from word 4 on, then the start and the end.
                WmfShape& s = shapes.back();
                s.points.push_back({p.s16(3), p.s16(2)});  // start
                s.points.push_back({p.s16(1), p.s16(0)});  // end
            }
            break;
        case rec::Polygon:
            points(WmfShapeKind::Polygon, p);
            break;
        case rec::Polyline:
            points(WmfShapeKind::Polyline, p);
            break;
        case rec::PolyPolygon:
            polyPolygon(p);
            break;
        case rec::TextOut: {
            if (!p.has(0)) break;
            const std::size_t n = static_cast<std::size_t>(p.u16(0));
            // The string is padded to whole words. For n = 5, padded is 3: the characters take
            // bytes 2 to 6, y is word 4 and x is word 5.
            const std::size_t padded = (n + 1) / 2;
            if (!p.has(1 + padded, 2)) break;
            text(p.bytesAt(2, n), p.s16(2 + padded), p.s16(1 + padded));
            break;
        }
        case rec::ExtTextOut: {
            if (!p.has(0, 4)) break;
            // The characters start at byte 8, or at byte 16 when an option bit for the rectangle
            // is set. Text is added only when all n bytes are there.
            const int y = p.s16(0), x = p.s16(1);
            const std::size_t n = static_cast<std::size_t>(p.u16(2));
            const int options = p.u16(3);
            std::size_t offset = 8;
            if (options & 0x0006) offset += 8;  // the opaque or clipping rectangle
            const std::string_view chars = p.bytesAt(offset, n);
            if (chars.size() == n && n > 0) text(chars, x, y);
            break;
        }
        case rec::CreatePen: {
            if (!p.has(0, 5)) break;
            Object o;
            o.kind = Object::Pen;
            // The style keeps its low four bits and the width is made positive. The colour comes
            // from words 3 and 4.
            o.pen.style = p.u16(0) & 0x0F;
            o.pen.width = std::abs(p.s16(1));
            o.pen.colour = p.u32(3) & 0xFFFFFF;
            create(o);
            break;
        }
        case rec::CreateBrush: {
            if (!p.has(0, 4)) break;
            Object o;
            o.kind = Object::Brush;
            o.brush.style = p.u16(0);
            o.brush.colour = p.u32(1) & 0xFFFFFF;
            o.brush.hatch = p.u16(3);
            create(o);
            break;
        }
        case rec::CreateFont: {
            // Nine words, 18 bytes, cover height, escapement, weight and the three flag bytes at
            // 10..12. The face name is at most 32 bytes from byte 18, cut at the first NUL, and
            // may be empty.
            if (!p.has(0, 9)) break;
            Object o;
            o.kind = Object::Font;
            o.font.height = p.s16(0);
            o.font.escapement = p.s16(2);
            o.font.weight = p.s16(4);
            const std::string_view flags = p.bytesAt(10, 3);
            o.font.italic = flags.size() == 3 && flags[0] != 0;
            o.font.underline = flags.size() == 3 && flags[1] != 0;
            o.font.strikeOut = flags.size() == 3 && flags[2] != 0;
            std::string_view face =
                p.bytesAt(18, std::min<std::size_t>(32, p.size() > 18 ? p.size() - 18 : 0));
            face = face.substr(0, face.find('\0'));
            o.font.face.assign(face);
            create(o);
            break;
        }
        case rec::CreatePalette:
        case rec::CreatePatternBrush:
        case rec::DibCreatePatternBrush:
        case rec::CreateRegion: {
            Object o;
            o.kind = Object::Other;
            // Palettes and regions still take an Other slot, so the indices of later objects stay
            // aligned.
            if (function != rec::CreatePalette && function != rec::CreateRegion) {
                // A pattern brush: drawn as a solid grey, so that filled areas stay visible.
                o.kind = Object::Brush;
                o.brush.colour = 0x808080;
            }
            create(o);
            break;
        }
        case rec::SelectObject:
            if (p.has(0)) {
                const std::size_t i = static_cast<std::size_t>(p.u16(0));
                // An index outside the table is ignored. Selecting a free or Other slot leaves the
                // state unchanged.
                if (i >= objects_.size()) break;
                const Object& o = objects_[i];
                if (o.kind == Object::Pen) state.pen = o.pen;
                if (o.kind == Object::Brush) state.brush = o.brush;
                if (o.kind == Object::Font) state.font = o.font;
            }
            break;
        case rec::DeleteObject:
            // The freed slot is the next one create() fills.
            if (p.has(0) && static_cast<std::size_t>(p.u16(0)) < objects_.size())
                objects_[static_cast<std::size_t>(p.u16(0))] = Object{};
            break;
        default:
            break;  // bitmaps, clipping, palettes and escapes are not drawn
    }
}

// Fits w × h into the largest side, keeping the proportions; at least 1 × 1.
void fitSize(double w, double h, int& outW, int& outH) {
    // The scale only shrinks, never enlarges. A picture whose larger side is twice kWmfMaxSide has
    // both sides halved, and rounding can never give less than 1.
    const double scale = std::min(1.0, kWmfMaxSide / std::max(w, h));
    outW = std::clamp(static_cast<int>(std::lround(w * scale)), 1, kWmfMaxSide);
    outH = std::clamp(static_cast<int>(std::lround(h * scale)), 1, kWmfMaxSide);
}

}  // namespace

bool looksLikeWmf(std::string_view bytes) {
    // Either the placeable key in the first four bytes of a file of at least 22 bytes, or a
    // standard header: first word 1 or 2, header size 9 and one of two accepted version words.
    if (bytes.size() >= kPlaceableSize && readU32(bytes, 0) == kPlaceableKey) return true;
    if (bytes.size() < kHeaderSize) return false;
    const Params h(bytes.substr(0, kHeaderSize));
    return (h.u16(0) == 1 || h.u16(0) == 2) && h.u16(1) == 9 &&
           (h.u16(2) == 0x0100 || h.u16(2) == 0x0300);
}

std::optional<WmfPicture> readWmf(std::string_view bytes) {
    if (!looksLikeWmf(bytes)) return std::nullopt;
    bool placeable = false;
    int boxLeft = 0, boxTop = 0, boxW = 0, boxH = 0, inch = 1440;
    // Words 3 to 6 hold left, top, right and bottom, and word 7 the units per inch, where 0 keeps
    // 1440. A standard header must follow at byte 22.
    if (readU32(bytes, 0) == kPlaceableKey) {
        const Params ph(bytes.substr(0, kPlaceableSize));
        boxLeft = ph.s16(3);
        boxTop = ph.s16(4);
        boxW = ph.s16(5) - boxLeft;
        boxH = ph.s16(6) - boxTop;
        if (ph.u16(7) != 0) inch = ph.u16(7);
        placeable = boxW != 0 && boxH != 0;
        bytes.remove_prefix(kPlaceableSize);
        if (!looksLikeWmf(bytes)) return std::nullopt;
    }
    const Params header(bytes.substr(0, kHeaderSize));
    const int slots = header.u16(5);
    // A declared table larger than kMaxObjects rejects the whole file.
    if (slots > kMaxObjects) return std::nullopt;
    Reader r(slots);
    std::size_t at = kHeaderSize;
    while (at + 6 <= bytes.size()) {
        const std::uint64_t words = readU32(bytes, at);
        const int function = Params(bytes.substr(at + 4, 2)).u16(0);
        // The 64-bit word count keeps words * 2 from overflowing. An Eof record, a length under 3
        // words or a record running past the end stops the loop, and the shapes read so far are
        // kept.
        if (function == rec::Eof || words < 3 || words * 2 > bytes.size() - at) break;
        r.record(function, Params(bytes.substr(at + 6, static_cast<std::size_t>(words * 2 - 6))));
        at += static_cast<std::size_t>(words * 2);
    }
    // The window in force at the first shape is preferred, so a window set after drawing has begun
    // does not move the frame.
    const State& window = r.atFirstShape ? *r.atFirstShape : r.state;
    WmfPicture pic;
    if (window.windowW != 0 && window.windowH != 0) {
        pic.windowX = window.windowX;
        pic.windowY = window.windowY;
        pic.windowWidth = window.windowW;
        pic.windowHeight = window.windowH;
    } else if (placeable) {
        pic.windowX = boxLeft;
        pic.windowY = boxTop;
        pic.windowWidth = boxW;
        pic.windowHeight = boxH;
    } else {
        return std::nullopt;  // no size anywhere in the file
    }
    // A placeable file knows its size in inches, shown at 96 pixels per inch; otherwise the
    // window's logical units are taken as pixels.
    if (placeable)
        fitSize(std::abs(boxW) * 96.0 / inch, std::abs(boxH) * 96.0 / inch, pic.pixelWidth,
                pic.pixelHeight);
    else
        fitSize(std::abs(pic.windowWidth), std::abs(pic.windowHeight), pic.pixelWidth,
                pic.pixelHeight);
    pic.shapes = std::move(r.shapes);
    return pic;
}

}  // namespace orbek
