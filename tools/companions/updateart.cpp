// Drawing Kd4Update's pictures.

#include "tools/companions/updateart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Paints a rounded square shaded diagonally from the lighter green to the darker, with corners of
// a sixth of its height, and centres the two characters in bold white on it.
void drawMark(QPainter &painter, const QRectF &area)
{
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, QColor(0x2e, 0x7d, 0x5b));
    fill.setColorAt(1, QColor(0x14, 0x4d, 0x36));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const qreal radius = area.height() / 6;
    painter.drawRoundedRect(area, radius, radius);
    QFont font;
    font.setBold(true);
    // The text scales with the area: 140 pixels high gives 58-pixel glyphs. The floor of 1 keeps
    // the pixel size positive for tiny areas.
    font.setPixelSize(qMax(1, static_cast<int>(area.height() * 0.42)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, u"用語"_qs);
}

}  // namespace

QPixmap editionPicture()
{
    QPixmap pixmap(425, 321);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // (425 − 140) / 2 = 142.5, so the mark sits centred. The title follows at 175 and the subtitle
    // at 240.
    drawMark(painter, QRectF(142, 20, 140, 140));
    QFont font;
    font.setBold(true);
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(QColor(0x14, 0x4d, 0x36));
    painter.drawText(QRectF(0, 175, 425, 60), Qt::AlignCenter, u"Terma-QV5"_qs);
    font.setBold(false);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 240, 425, 40), Qt::AlignCenter, u"技術用語集エディション"_qs);
    return pixmap;
}

QPixmap editionMark(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel inset keeps the antialiased edges inside the pixmap: 32×32 gives a 30×30 mark at
    // (1, 1).
    drawMark(painter, QRectF(pixmap.rect()).adjusted(1, 1, -1, -1));
    return pixmap;
}
