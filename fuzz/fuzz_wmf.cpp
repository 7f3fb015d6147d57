// Fuzz target: the metafile reader. Whatever the bytes, an accepted picture has a size within
// the limits, and every shape has the points its kind is drawn from (the painter indexes them
// without checks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/wmf_reader.h"

namespace {

std::size_t pointsNeeded(orbek::WmfShapeKind kind) {
    using K = orbek::WmfShapeKind;
    switch (kind) {
        case K::Text:
        case K::Pixel:
            return 1;
        case K::Line:
        case K::Rectangle:
        case K::Ellipse:
            return 2;
        case K::RoundRect:
            return 3;
        case K::Arc:
        case K::Pie:
        case K::Chord:
            return 4;
        default:
            return 1;  // at least one point for the poly shapes
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto pic = orbek::readWmf(bytes);
    if (!pic) return 0;
    if (!orbek::looksLikeWmf(bytes)) std::abort();
    if (pic->pixelWidth < 1 || pic->pixelWidth > orbek::kWmfMaxSide || pic->pixelHeight < 1 ||
        pic->pixelHeight > orbek::kWmfMaxSide || pic->windowWidth == 0 || pic->windowHeight == 0)
        std::abort();
    for (const orbek::WmfShape& s : pic->shapes) {
        const std::size_t need = pointsNeeded(s.kind);
        const bool exact = s.kind != orbek::WmfShapeKind::Polyline &&
                           s.kind != orbek::WmfShapeKind::Polygon &&
                           s.kind != orbek::WmfShapeKind::PolyPolygon;
        if (exact ? s.points.size() != need : s.points.size() < need) std::abort();
        if (s.kind == orbek::WmfShapeKind::PolyPolygon) {
            std::size_t total = 0;
            for (int n : s.counts) total += static_cast<std::size_t>(n);
            if (total != s.points.size()) std::abort();
        }
    }
    return 0;
}
