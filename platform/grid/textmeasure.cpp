// Measuring text by character units, for grids that no view shows.

#include "platform/grid/gridmodel.h"

#include <algorithm>

namespace grid {

namespace {

// Half-width katakana are as narrow as ASCII; every other character beyond ASCII is drawn wide in the
// grid fonts, as its two bytes in code page 932 suggest.
int unitsOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) return 1;
    return 2;
}

class CharUnitMeasure final : public TextMeasure {
public:
    explicit CharUnitMeasure(double pointSize) : step_(pointSize * 1.25) {}
    double lineHeight() const override { return step_ + 2.0; }
    double lineStep() const override { return step_; }

    int lineCount(const QString &text, double widthChars) const override
    {
        const int perLine = std::max(1, static_cast<int>(widthChars));
        int lines = 1, used = 0;
        for (char32_t c : text.toUcs4()) {
            if (c == U'\r') continue;
            if (c == U'\n') {
                ++lines;
                used = 0;
                continue;
            }
            const int units = unitsOf(c);
            if (used > 0 && used + units > perLine) {
                ++lines;
                used = 0;
            }
            used += units;
        }
        return lines;
    }

private:
    double step_;
};

}  // namespace

std::shared_ptr<const TextMeasure> makeCharUnitMeasure(double pointSize)
{
    return std::make_shared<CharUnitMeasure>(pointSize);
}

}  // namespace grid
