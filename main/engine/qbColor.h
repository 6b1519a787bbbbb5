#pragma once
// The classic 16-colour palette in which the configuration stores the colours of the colour classes and
// of unified text (黒 0, 青 9, 黄緑 10, 水色 11, 赤 12, 明るい紫 13, ...), but for index 5, which the
// options call 茶色 and which is drawn brown.

#include <QColor>

#include <optional>

// The colour of palette index 0 to 15; nothing for any other index.
std::optional<QColor> QBColor(int index);
