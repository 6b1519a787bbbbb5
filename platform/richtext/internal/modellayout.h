#pragma once
// Inside the box only.

#include <QAbstractTextDocumentLayout>

namespace richtext {

// The layout of a document nobody sees. QTextDocument reports its changes (contentsChange, which the
// box's position index follows) only to a document that has a layout, and Qt's own layout would break
// lines and measure glyphs on every cursor move. This one lays nothing out.
class ModelLayout : public QAbstractTextDocumentLayout {
public:
    explicit ModelLayout(QTextDocument *doc) : QAbstractTextDocumentLayout(doc) {}

    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

}  // namespace richtext
