#pragma once
// The character formats the layer reads and writes, with Word's numbering of colour indexes and
// underline kinds, and their spelling in a run's properties (w:rPr).

#include <QRgb>
#include <QString>

#include <optional>

namespace wordlayer {

enum class VertAlign { Baseline, Superscript, Subscript };

struct CharFormat {
    bool bold = false;
    bool italic = false;
    int underline = 0;          // Word underline code: 0 none, 1 single, 3 double, 7 dash, 11 wave, ...
    std::optional<QRgb> color;  // empty: automatic (the reader's default text colour)
    VertAlign vertAlign = VertAlign::Baseline;
    int positionHalfPoints = 0;  // raised (positive) or lowered (negative) from the base line
    QString fontName;            // Latin text; empty: what the styles give
    QString fontNameFarEast;     // East Asian text; empty: what the styles give
    int sizeHalfPoints = 0;      // 0: what the styles give

    bool operator==(const CharFormat &) const = default;
};

// Word's colour indexes 1..16 (1 black, 2 blue, ... 6 red, ... 16 grey 25 %); 0 is automatic.
constexpr int kColorIndexAuto = 0;
constexpr int kColorIndexCount = 17;
// The colour of an index, empty for 0 (automatic) and for an index outside 0..16.
std::optional<QRgb> colorOfIndex(int index);
bool isColorIndex(int index);

// Underline codes and the w:u values that spell them. A value the table lacks reads as single, so
// that it is still drawn; it is written back untouched unless the range's underline is set.
bool isUnderlineCode(int code);
const char *underlineValue(int code);    // nullptr for an unknown code
int underlineCodeOf(const char *value);  // 1 for an unknown value, 0 for "none"

}  // namespace wordlayer
