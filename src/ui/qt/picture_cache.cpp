// The picture cache of menu pictures.
#include "ui/qt/picture_cache.h"

#include "base/text.h"
#include "interp/runtime.h"
#include "ui/get_picture.h"
#include "ui/graphics.h"
#include "ui/qt/qt_pictures.h"

namespace orbek {

QImage PictureCache::get(Runtime& rt, std::string_view spec) {
    // The key is upper-cased, so "a.bmp" and "A.BMP" share one entry.
    const std::string key = upper(spec);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    // GetPicture loads into the runtime's graphics buffer on white; failures are not cached, so
    // they are tried again on the next call.
    if (!GetPicture(rt, spec, kPictureWhite)) return {};
    const auto* buf = dynamic_cast<QtPictureBuffer*>(rt.graphics->buffer.get());
    if (!buf || buf->image().isNull()) return {};
    // Scaled to a 13×13 check-mark square, ignoring the aspect ratio.
    QImage scaled = buf->image().scaled(kCheckMarkSize, kCheckMarkSize, Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    pictures_.emplace(key, scaled);
    return scaled;
}

}  // namespace orbek
