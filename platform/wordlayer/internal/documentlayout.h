#pragma once
// Geometry of a document for its view: one text layout per paragraph, or per block of a long one,
// paragraphs outside tables stacked, each top-level table row a band of cells side by side. Layout
// coordinates start at the top left of the document; the view scrolls over them. Blocks are laid out
// when they are first shown or asked about, and again after a change only then: until that, an
// estimate or the height they had stands in, so that opening a long document or marking thousands of
// hits costs no layout of text nobody looks at. A long paragraph is laid out in blocks of about
// kBlockChars characters, each beginning a line, so that a change in it lays out one block again,
// not the whole paragraph.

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
    struct Para {  // a block: a whole paragraph, or a part of a long one
        std::unique_ptr<QTextLayout> layout;
        // Its characters (then the paragraph's mark) and their formats, fetched when it is laid out;
        // until then only the paragraph's kind, place in a table and mark format hold. Its start goes
        // stale when an earlier paragraph changes: ask the document.
        ParagraphView view;
        int paragraph = 0;  // of the document
        int offset = 0;     // of its first character in the paragraph
        int length = 0;     // its characters, the mark not counted
        bool last = true;   // it ends with the paragraph's mark
        int item = 0;
        int column = -1;      // cell within a row item, -1 outside tables
        bool hidden = false;  // row ends take no room
        qreal y = 0;          // within its cell or item
        qreal height = 0;
        bool laidOut = false;
        bool stale = true;  // view to be fetched again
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

    // Block lengths of a paragraph of the given text (its mark included).
    static std::vector<int> blockLengths(const QString &text);
    int blockAt(int paragraph, int local) const;  // the block that shows that character
    void layoutParagraph(int index);
    void estimateParagraph(int index);
    bool ensureLaidOut(int index);  // true when its height changed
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
    std::vector<Para> m_paras;      // blocks, in document order
    std::vector<int> m_firstBlock;  // per paragraph its first block, then the number of blocks
    std::vector<Item> m_items;
    qreal m_width = 600;
    mutable bool m_offsetsDirty = true;
};

}  // namespace wordlayer
