// The grid font with stand-ins, and measuring text with it.

#include "platform/grid/gridview.h"
#include "platform/grid/internal/fontmeasure.h"

#include <QFontDatabase>

#include <cmath>

namespace grid {

QFont resolveFont(const QString &family, double pointSize)
{
    QStringList families;
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) families << family;
    const bool mincho =
        family.contains(QStringLiteral("明朝")) || family.contains(QLatin1String("Mincho"), Qt::CaseInsensitive);
    // "Ｐ" marks a proportional face, as in the Windows font names the suite's grids name.
    const bool proportional = family.contains(QStringLiteral("Ｐ")) || family.contains(QStringLiteral("P"));
    if (mincho) {
        families << (proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho"))
                 << QStringLiteral("IPAMincho") << QStringLiteral("Noto Serif CJK JP");
    }
    families << (proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic"))
             << QStringLiteral("IPAPGothic") << QStringLiteral("Noto Sans CJK JP");
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize > 0 ? pointSize : kDefaultFontSize);
    font.setStyleHint(mincho ? QFont::Serif : QFont::SansSerif);
    return font;
}

FontMeasure::FontMeasure(const QFont &font, double dpi)
    : metrics_(font), dpi_(dpi > 0 ? dpi : 96), unit_(metrics_.horizontalAdvance(QLatin1Char('0')))
{
}

double FontMeasure::lineHeight() const { return (metrics_.lineSpacing() + 2 * kCellPadY) * 72.0 / dpi_; }

double FontMeasure::lineStep() const { return metrics_.lineSpacing() * 72.0 / dpi_; }

double unitPixels(const QFont &font) { return QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')); }

double FontMeasure::advance(char16_t c) const
{
    if (advances_.empty()) advances_.assign(0x10000, -1.0f);
    float &known = advances_[c];
    if (known < 0) known = static_cast<float>(metrics_.horizontalAdvance(QChar(c)));
    return known;
}

// Most cells hold one short line; adding up cached character widths tells those apart without laying
// the text out, which costs microseconds a cell and made fitting 50,000 rows take seconds.
int FontMeasure::lineCount(const QString &text, double widthChars) const
{
    const double width = std::max(1.0, widthChars * unit_);
    double sum = 0;
    bool simple = true;
    for (const QChar ch : text) {
        if (ch.isSurrogate() || ch == u'\n' || ch == u'\r') {
            simple = false;
            break;
        }
        sum += advance(ch.unicode());
        if (sum > width) {
            simple = false;
            break;
        }
    }
    if (simple) return 1;
    QHash<QString, int> &known = wrapped_[width];
    if (const auto found = known.constFind(text); found != known.cend()) return *found;
    const QRectF bounds =
        metrics_.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    const int lines = std::max(1, static_cast<int>(std::lround(bounds.height() / metrics_.lineSpacing())));
    if (++wrappedCount_ > 20'000) {
        wrapped_.clear();
        wrappedCount_ = 1;
    }
    wrapped_[width].insert(text, lines);
    return lines;
}

}  // namespace grid
