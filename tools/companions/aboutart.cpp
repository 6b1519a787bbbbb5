// Drawing the About box's pictures.

#include "tools/companions/aboutart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Drawn at four times the size asked for, so the scaled label keeps smooth edges.
constexpr int kOversample = 4;

// The pixmap comes back at the oversampled size, so a request for 64×64 gives 256×256, and whoever
// shows it must scale it down.
QPixmap canvas(QSize size)
{
    QPixmap pixmap(size * kOversample);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap productMark(QSize size)
{
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel inset keeps the antialiased edge of the rounded rectangle inside the pixmap.
    const QRectF area(pixmap.rect().adjusted(2, 2, -2, -2));
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, QColor(0x1f, 0x4e, 0x9a));
    fill.setColorAt(1, QColor(0x0b, 0x2a, 0x5c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The corner radius is a sixth of the height: for a 64×64 request the area is 252 high, so the
    // radius is 42.
    const qreal radius = area.height() / 6;
    painter.drawRoundedRect(area, radius, radius);

    QFont font;
    font.setBold(true);
    // The text is half the area's height, truncated to whole pixels: 126 pixels in the 64×64 case.
    font.setPixelSize(static_cast<int>(area.height() * 0.5));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, u"QV5"_qs);
    return pixmap;
}

QPixmap storageMark(QSize size)
{
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(pixmap.rect().adjusted(4, 4, -4, -4));

    // Three stacked discs on the left, the word on the right.
    const qreal discWidth = area.height() * 0.9;
    const QRectF stack(area.left(), area.top(), discWidth, area.height());
    // Each disc is drawn as an ellipse one rim tall, and the rim is a sixth of the stack's height.
    const qreal rim = stack.height() / 6;
    QPainterPath body;
    // The body runs from the middle of the top ellipse to the middle of the bottom one, so the
    // ellipses cap it like a cylinder.
    body.addRect(stack.adjusted(0, rim / 2, 0, -rim / 2));
    // The pen is kOversample wide, so the outline is still about one pixel wide once the picture
    // is scaled down.
    painter.setPen(QPen(QColor(0x44, 0x44, 0x44), kOversample));
    painter.setBrush(QColor(0xd8, 0xe4, 0xf0));
    painter.drawPath(body);
    for (int disc = 0; disc < 3; ++disc) {
        // Disc tops are spaced by half of (height − rim): 0, (h − rim)/2 and h − rim, so the last
        // ellipse ends exactly at the stack's bottom.
        const qreal top = stack.top() + disc * (stack.height() - rim) / 2;
        painter.drawEllipse(QRectF(stack.left(), top, stack.width(), rim));
    }

    const QString word = u"Dictionary Storage"_qs;
    // The word starts after the discs plus a gap of a fifth of the area's height.
    const QRectF wordArea = area.adjusted(discWidth + area.height() * 0.2, 0, 0, 0);
    QFont font;
    // The size starts at 45% of the height and shrinks one pixel at a time until the word fits,
    // stopping at 4 pixels even if it still overflows.
    int pixels = static_cast<int>(area.height() * 0.45);
    font.setPixelSize(pixels);
    while (pixels > 4 && QFontMetricsF(font).horizontalAdvance(word) > wordArea.width()) font.setPixelSize(--pixels);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(wordArea, Qt::AlignLeft | Qt::AlignVCenter, word);
    return pixmap;
}
