// Colour numbers of scripts (red + 256 × green + 65536 × blue) and Qt colours.
#pragma once

#include <QColor>
#include <QRgb>

#include "ui/colors.h"

namespace orbek {

inline QColor toQColor(ColourNumber c) { return QColor(red(c), green(c), blue(c)); }
inline QRgb toQRgb(ColourNumber c) { return qRgb(red(c), green(c), blue(c)); }
inline ColourNumber fromQRgb(QRgb c) { return colourOf(qRed(c), qGreen(c), qBlue(c)); }
inline ColourNumber fromQColor(const QColor& c) { return colourOf(c.red(), c.green(), c.blue()); }

}  // namespace orbek
