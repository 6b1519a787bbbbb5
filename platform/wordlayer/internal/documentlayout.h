#pragma once
// Geometry of a document for its view: one text layout per paragraph, paragraphs outside tables
// stacked, each top-level table row a band of cells side by side. Layout coordinates start at the
// top left of the document; the view scrolls over them. Paragraphs are laid out when they are first
// shown or asked about, and again after a change only then: until that, an estimate or the height
// they had stands in, so that opening a long document or marking thousands of hits costs no layout of
// text nobody looks at.

#include "platform/wordlayer/document.h"

#include <QColor>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

namespace wordlayer {

class DocumentLayout {
public:
    explicit DocumentLayout(const Document &doc);
    ~DocumentLayout();

    void setWidth(qreal width);  // lays everything out again
    void rebuild();              // after a document was opened
    void refresh(int first, int last);

    qreal height() const;
    // Paints what lies in clip (layout coordinates), selStart..selEnd highlighted.
    void draw(QPainter &painter, const QRectF &clip, int selStart, int selEnd, const QColor &highlight,
              const QColor &highlightedText, const QColor &text);
    int hitTest(const QPointF &point);  // the nearest document position
    QRectF caretRect(int pos);

private:
    struct Para {
        std::unique_ptr<QTextLayout> layout;
        ParagraphView view;  // its start goes stale when an earlier paragraph changes: ask the document
        int item = 0;
        int column = -1;  // cell within a row item, -1 outside tables
        bool hidden = false;  // row ends take no room
        qreal y = 0;          // within its cell or item
        qreal height = 0;
        bool laidOut = false;
    };
    struct Cell {
        std::vector<int> paras;
        qreal height = 0;
    };
    struct Item {
        std::vector<Cell> cells;  // one cell for a paragraph outside tables
        bool row = false;
        qreal y = 0;
        qreal height = 0;
    };

    void layoutParagraph(int index);
    void estimateParagraph(int index);
    bool ensureLaidOut(int index);          // true when its height changed
    bool ensureItemLaidOut(int item);
    void layoutItem(int item);
    void updateOffsets() const;
    qreal cellX(const Item &item, int column) const;
    qreal cellWidth(const Item &item) const;
    QPointF origin(int paragraph) const;  // top left of the paragraph's text
    int itemAt(qreal y) const;
    void drawParagraph(QPainter &painter, int index, int selStart, int selEnd, const QColor &highlight,
                       const QColor &highlightedText, const QColor &text) const;

    const Document &m_doc;
    std::vector<Para> m_paras;
    std::vector<Item> m_items;
    qreal m_width = 600;
    mutable bool m_offsetsDirty = true;
};

}  // namespace wordlayer
