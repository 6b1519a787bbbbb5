#include "main/engine/qbColor.h"

#include <array>

std::optional<QColor> QBColor(int index)
{
    // Index 5 is the classic palette's dark magenta in name only: the options offer it as 茶色, and the
    // configuration keeps that number, so it draws brown.
    static constexpr std::array<std::array<int, 3>, 16> kPalette{{
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {153, 51, 0},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    }};
    if (index < 0 || index >= static_cast<int>(kPalette.size()))
        return std::nullopt;
    const auto &rgb = kPalette[static_cast<std::size_t>(index)];
    return QColor(rgb[0], rgb[1], rgb[2]);
}
