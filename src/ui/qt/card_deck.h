// Our own deck of playing cards, drawn with QPainter in the classic card size that card games
// lay out by: 52 faces, their highlighted form, and sixteen back designs.
#pragma once

#include <QImage>

namespace orbek {

inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;

// Card `index`: 0 … 51 a face (suit index % 4: clubs, diamonds, hearts, spades; rank index / 4:
// ace … king), 53 … 68 a back design. Mode 0 face, 1 back, 2 highlighted face, 3 the second
// back variant. A null image for an index outside the deck.
QImage drawCard(int index, int mode, QColor background = Qt::white);

}  // namespace orbek
