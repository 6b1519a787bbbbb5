#include "main/engine/qbColor.h"

#include <array>

std::optional<QColor> QBColor(int index)
{
    // Index 5 is the classic palette's dark magenta in name only: the options offer it as 茶色, and the
    // configuration keeps that number, so it draws brown.
    static constexpr std::array<std::array<int, 3>, 16> kPalette{{
        {0, 0, 0},
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {153, 51, 0},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    if (index < 0 || index >= static_cast<int>(kPalette.size())) return std::nullopt;
    const auto &rgb = kPalette[static_cast<std::size_t>(index)];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

namespace {

// The word processor's colour index of each palette index (0 has none: black).
constexpr std::array<int32_t, 16> kWordColour = {1, 9, 11, 10, 13, 12, 14, 16, 15, 2, 4, 3, 6, 5, 7, 8};

}  // namespace

QColor Comm_QbColor(int16_t index) { return QBColor(index).value_or(QColor(0, 0, 0)); }

int16_t Comm_QbColorIndex(const QColor &colour)
{
    if (!colour.isValid()) return 0;
    for (int16_t i = 1; i < 16; ++i) {
        if (QBColor(i)->rgb() == colour.rgb()) return i;
    }
    return 0;
}

int32_t Comm_WordColorIndex(int16_t paletteIndex)
{
    if (paletteIndex < 1 || paletteIndex >= static_cast<int16_t>(kWordColour.size())) return 1;
    return kWordColour[static_cast<std::size_t>(paletteIndex)];
}
