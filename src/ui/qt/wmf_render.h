// Drawing the shapes of a Windows metafile onto a picture.
#pragma once

#include <QImage>

#include "ui/wmf_reader.h"

namespace orbek {

// The picture at its pixel size on a white background. Text is drawn only where fonts can be
// used (a GUI application exists).
QImage renderWmf(const WmfPicture& picture);

}  // namespace orbek
