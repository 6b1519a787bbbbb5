/*
 * Maps Word's colour indexes to RGB values, and underline codes to and from their w:u spellings,
 * by lookups in two fixed tables; nothing here holds state.
 */
#include "platform/wordlayer/charformat.h"

#include <array>
#include <cstring>

namespace wordlayer {

namespace {

// Indexed by the colour index itself, so entry 0 is only a placeholder that colorOfIndex never
// returns.
constexpr std::array<QRgb, kColorIndexCount> kIndexColours = {
    0,                       // automatic, never looked up
    qRgb(0x00, 0x00, 0x00),  // 1 black
    qRgb(0x00, 0x00, 0xFF),  // 2 blue
    qRgb(0x00, 0xFF, 0xFF),  // 3 turquoise
    qRgb(0x00, 0xFF, 0x00),  // 4 bright green
    qRgb(0xFF, 0x00, 0xFF),  // 5 pink
    qRgb(0xFF, 0x00, 0x00),  // 6 red
    qRgb(0xFF, 0xFF, 0x00),  // 7 yellow
    qRgb(0xFF, 0xFF, 0xFF),  // 8 white
    qRgb(0x00, 0x00, 0x80),  // 9 dark blue
    qRgb(0x00, 0x80, 0x80),  // 10 teal
    qRgb(0x00, 0x80, 0x00),  // 11 green
    qRgb(0x80, 0x00, 0x80),  // 12 violet
    qRgb(0x80, 0x00, 0x00),  // 13 dark red
    qRgb(0x80, 0x80, 0x00),  // 14 dark yellow
    qRgb(0x80, 0x80, 0x80),  // 15 grey 50 %
    qRgb(0xC0, 0xC0, 0xC0),  // 16 grey 25 %
};

struct UnderlineName {
    int code;
    const char *value;
};

// The codes have gaps (5, 8 and 12 are absent, for instance), so both lookups scan the whole table
// rather than index it.
constexpr UnderlineName kUnderlines[] = {
    {0, "none"},         {1, "single"},       {2, "words"},          {3, "double"},           {4, "dotted"},
    {6, "thick"},        {7, "dash"},         {9, "dotDash"},        {10, "dotDotDash"},      {11, "wave"},
    {20, "dottedHeavy"}, {23, "dashedHeavy"}, {25, "dashDotHeavy"},  {26, "dashDotDotHeavy"}, {27, "wavyHeavy"},
    {39, "dashLong"},    {43, "wavyDouble"},  {55, "dashLongHeavy"},
};

}  // namespace

bool isColorIndex(int index) { return index >= 0 && index < kColorIndexCount; }

std::optional<QRgb> colorOfIndex(int index)
{
    // Index 0 is refused here though isColorIndex accepts it: isColorIndex(0) is true while
    // colorOfIndex(0) is empty, and 17 gives empty from both.
    if (index <= kColorIndexAuto || index >= kColorIndexCount) return std::nullopt;
    return kIndexColours[static_cast<size_t>(index)];
}

bool isUnderlineCode(int code) { return underlineValue(code) != nullptr; }

const char *underlineValue(int code)
{
    for (const UnderlineName &u : kUnderlines)
        if (u.code == code) return u.value;
    return nullptr;
}

int underlineCodeOf(const char *value)
{
    for (const UnderlineName &u : kUnderlines)
        if (std::strcmp(u.value, value) == 0) return u.code;
    // A spelling the table lacks reads as single, so an unlisted value gives 1 rather than 0.
    return 1;
}

}  // namespace wordlayer
