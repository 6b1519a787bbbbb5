#pragma once
// Measuring cell text with the grid font, for a grid that a view shows.

#include "platform/grid/gridmodel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <map>
#include <vector>

namespace grid {

// Inner margins of a cell in pixels of the view (the item view's text margins).
inline constexpr int kCellPadX = 4;
inline constexpr int kCellPadY = 2;

class FontMeasure final : public TextMeasure {
public:
    FontMeasure(const QFont &font, double dpi);
    double lineHeight() const override;
    double lineStep() const override;
    int lineCount(const QString &text, double widthChars) const override;
    double unitPixels() const { return unit_; }

private:
    double advance(char16_t c) const;

    QFontMetricsF metrics_;
    double dpi_;
    double unit_;                          // one character unit in pixels
    mutable std::vector<float> advances_;  // by UTF-16 code unit, filled as characters come up
    // Line counts of wrapped texts by column width: lists repeat their long texts (messages, labels).
    mutable std::map<double, QHash<QString, int>> wrapped_;
    mutable int wrappedCount_ = 0;
};

// Pixels of one character unit of font on the screen.
double unitPixels(const QFont &font);

}  // namespace grid
