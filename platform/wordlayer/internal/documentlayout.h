#pragma once
// Geometry of a document for its view: one text layout per paragraph, or per block of a long one,
// paragraphs outside tables stacked, each top-level table row a band of cells side by side. Layout
// coordinates start at the top left of the document; the view scrolls over them. Blocks are laid out
// when they are first shown or asked about, and again after a change only then: until that, an
// estimate or the height they had stands in, so that opening a long document or marking thousands of
// hits costs no layout of text nobody looks at. A long paragraph is laid out in blocks of about
// kBlockChars characters, so that a change in it lays out one block again, not the whole paragraph.
// Its lines still break only where the width ends: a block does not show the line that holds its cut,
// and the next block starts with that line, so each block begins where a line of the whole paragraph
// begins. A block so needs the one before it laid out once; after a change, the start it was given
// stands in until the block before it is laid out again.

#include "platform/wordlayer/document.h"

#include <QColor>
#include <QRectF>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace wordlayer {

class DocumentLayout {
public:
    explicit DocumentLayout(const Document &doc);
    ~DocumentLayout();
    // doc's layout at width as the constructor and setWidth make it, built in steps: between is called
    // after each (some milliseconds) and answers whether to go on; null when it answered false.
    static std::unique_ptr<DocumentLayout> inSteps(const Document &doc, qreal width,
                                                   const std::function<bool()> &between);
    // The document this layout shows from now on: one that took the document it was laid out for.
    void setDocument(const Document &doc) { m_doc = &doc; }

    void setWidth(qreal width);  // lays everything out again
    // After a document was opened; in steps when between is given, false when it answered false (the
    // layout then is half built and must not be used).
    bool rebuild(const std::function<bool()> &between = {});
    void refresh(int first, int last);

    qreal height() const;
    // Lays out what lies between top and bottom (layout coordinates) until no height there changes, as
    // drawing it does; true when a height changed, and so the height of the whole.
    bool layOutBand(qreal top, qreal bottom);
    // Paints what lies in clip (layout coordinates), selStart..selEnd highlighted.
    void draw(QPainter &painter, const QRectF &clip, int selStart, int selEnd, const QColor &highlight,
              const QColor &highlightedText, const QColor &text);
    int hitTest(const QPointF &point);  // the nearest document position
    QRectF caretRect(int pos);
    // The position on the line above (direction -1) or below (+1) the one pos stands on, nearest to
    // goalX (layout coordinates): through the lines of a cell, from a cell's first or last line to the
    // cell of the row above or below that lies under goalX, into and out of tables. Empty when pos
    // stands on the document's first (last) line.
    std::optional<int> lineStep(int pos, int direction, qreal goalX);

private:
    struct Para {  // a block: a whole paragraph, or a part of a long one
        std::unique_ptr<QTextLayout> layout;
        // Its characters (then the paragraph's mark) and their formats, fetched when it is laid out;
        // until then only the paragraph's kind, place in a table and mark format hold. Its start goes
        // stale when an earlier paragraph changes: ask the document.
        ParagraphView view;
        int paragraph = 0;  // of the document
        int offset = 0;     // of its first character in the paragraph: where a line begins
        int cut = 0;        // end of its characters, the mark not counted
        bool last = true;   // it ends with the paragraph's mark
        // The start was set by laying out the block before (a paragraph's first block: always).
        bool placed = true;
        int shownLines = 0;  // all its lines, but for a block before the last the one holding its cut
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

    // What the blocks and items take beside their laid-out text: counted with the document's memory.
    int64_t heldBytes() const;
    // Where the blocks of a paragraph of the given text (its mark included) end.
    static std::vector<int> blockCuts(const QString &text);
    int blockAt(int paragraph, int local) const;   // the block that shows that character
    int laidOutBlockAt(int paragraph, int local);  // the same, laid out with the start it then has
    int shownEnd(int index) const;                 // in the paragraph, after its last shown character
    void layoutParagraph(int index);
    void estimateParagraph(int index);
    bool ensureLaidOut(int index);  // true when a height changed
    bool ensureItemLaidOut(int item);
    void settleAt(qreal y);  // lays out the item at y until no height changes
    void layoutItem(int item);
    void updateOffsets() const;
    qreal cellX(const Item &item, int column) const;
    qreal cellWidth(const Item &item) const;
    QPointF origin(int paragraph) const;  // top left of the paragraph's text
    int itemAt(qreal y) const;
    void drawParagraph(QPainter &painter, int index, int selStart, int selEnd, const QColor &highlight,
                       const QColor &highlightedText, const QColor &text) const;
    // The position nearest x (layout coordinates) on a shown line of a block.
    int positionOnLine(int index, int line, qreal x);
    // For lineStep: the position under goalX on the first (direction +1) or last (-1) line of an item, of
    // a cell, or of the first of blocks from blocks[from] on toward direction that shows a line; empty
    // when none shows one.
    std::optional<int> edgeLineOf(int item, int direction, qreal goalX);
    std::optional<int> edgeLineOfCell(const Cell &cell, int direction, qreal goalX);
    std::optional<int> edgeLineFrom(const std::vector<int> &blocks, int from, int direction, qreal goalX);

    struct Unbuilt {};
    DocumentLayout(const Document &doc, Unbuilt) : m_doc(&doc) {}

    const Document *m_doc;
    std::vector<Para> m_paras;      // blocks, in document order
    std::vector<int> m_firstBlock;  // per paragraph its first block, then the number of blocks
    std::vector<Item> m_items;
    qreal m_width = 600;
    mutable bool m_offsetsDirty = true;
};

}  // namespace wordlayer
