#pragma once
// The classic 16-colour palette in which the configuration stores the colours of the colour classes and
// of unified text (黒 0, 青 9, 黄緑 10, 水色 11, 赤 12, 明るい紫 13, ...), but for index 5, which the
// options call 茶色 and which is drawn brown.

#include <QColor>

#include <cstdint>
#include <optional>

// The colour of palette index 0 to 15; nothing for any other index.
std::optional<QColor> QBColor(int index);

// The palette colour of an index 0 to 15; black for any other index.
QColor Comm_QbColor(int16_t index);

// The palette index 1 to 15 whose colour equals colour (tested in ascending order); 0 for black and for
// any colour outside the palette.
int16_t Comm_QbColorIndex(const QColor &colour);

// The word processor's colour index of a palette index: 1->9, 2->11, 3->10, 4->13, 5->12, 6->14,
// 7->16, 8->15, 9->2, 10->4, 11->3, 12->6, 13->5, 14->7, 15->8; any other index (0 included) gives 1.
int32_t Comm_WordColorIndex(int16_t paletteIndex);
