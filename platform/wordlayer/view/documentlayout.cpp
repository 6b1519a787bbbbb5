#include "platform/wordlayer/internal/documentlayout.h"

#include <QFont>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace wordlayer {

namespace {

constexpr qreal kCellPadding = 4;
constexpr qreal kParagraphGap = 2;
constexpr int kDefaultHalfPoints = 21;  // 10.5 points
// A paragraph longer than kBlockChars and a half is laid out in blocks of about kBlockChars characters,
// each cut after a sentence or a space where one comes within kBlockSearch characters. A QTextLayout
// of a whole 300,000-character paragraph takes a few hundred milliseconds: once per change would make a
// run's marks in it cost the square of its length.
constexpr int kBlockChars = 2000;
constexpr int kBlockSearch = 200;
// Laying out what is shown can change heights, and so what is shown: rounds until that settles.
constexpr int kSettleRounds = 16;
constexpr qreal kMinWidth = 100;
// A rebuild in steps takes input after this many paragraphs or items of each pass, some milliseconds.
constexpr int kRebuildStep = 1024;

// The layout shows the paragraph without its mark; characters that stand for something else are
// replaced one for one, so that layout offsets stay document offsets.
QString displayText(const QString &text)
{
    QString out = text.left(text.size() - 1);
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'\v':
        case u'\f':
        case u'\x0e': c = QChar(QChar::LineSeparator); break;
        case u'\x01': c = QChar(0x25A3); break;  // a picture or object: a framed square stands in
        case u'\x1e': c = QChar(0x2011); break;
        case u'\x1f': c = QChar(0x00AD); break;
        default:
            if (c.unicode() < 0x20 && c != u'\t') c = QChar(0xFFFD);
        }
    }
    return out;
}

QTextCharFormat::UnderlineStyle underlineStyle(int code)
{
    switch (code) {
    case 0: return QTextCharFormat::NoUnderline;
    case 4:
    case 20: return QTextCharFormat::DotLine;
    case 7:
    case 23:
    case 39:
    case 55: return QTextCharFormat::DashUnderline;
    case 9:
    case 25: return QTextCharFormat::DashDotLine;
    case 10:
    case 26: return QTextCharFormat::DashDotDotLine;
    case 11:
    case 27:
    case 43: return QTextCharFormat::WaveUnderline;
    default: return QTextCharFormat::SingleUnderline;  // single, words, thick, double (second line painted)
    }
}

QFont fontOf(const CharFormat &f)
{
    QFont font;
    QStringList families;
    if (!f.fontNameFarEast.isEmpty()) families << f.fontNameFarEast;
    if (!f.fontName.isEmpty()) families << f.fontName;
    if (!families.isEmpty()) font.setFamilies(families);
    font.setPointSizeF((f.sizeHalfPoints > 0 ? f.sizeHalfPoints : kDefaultHalfPoints) / 2.0);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

QTextCharFormat charFormatOf(const CharFormat &f, bool object)
{
    QTextCharFormat format;
    format.setFont(fontOf(f));
    if (f.color)
        format.setForeground(QColor::fromRgb(*f.color));
    else if (object)
        format.setForeground(Qt::gray);
    format.setUnderlineStyle(underlineStyle(f.underline));
    if (f.vertAlign == VertAlign::Superscript || (f.vertAlign == VertAlign::Baseline && f.positionHalfPoints > 0))
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (f.vertAlign == VertAlign::Subscript || f.positionHalfPoints < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

}  // namespace

DocumentLayout::DocumentLayout(const Document &doc) : m_doc(&doc) { rebuild(); }

std::unique_ptr<DocumentLayout> DocumentLayout::inSteps(const Document &doc, qreal width,
                                                        const std::function<bool()> &between)
{
    std::unique_ptr<DocumentLayout> layout(new DocumentLayout(doc, Unbuilt{}));
    layout->m_width = std::max<qreal>(width, kMinWidth);
    if (!layout->rebuild(between)) return nullptr;
    return layout;
}

DocumentLayout::~DocumentLayout() = default;

std::vector<int> DocumentLayout::blockCuts(const QString &text)
{
    const int content = static_cast<int>(text.size()) - 1;
    if (content <= kBlockChars + kBlockChars / 2) return {std::max(content, 0)};
    std::vector<int> cuts;
    int start = 0;
    while (content - start > kBlockChars + kBlockChars / 2) {
        int end = start + kBlockChars;
        for (int i = end; i < end + kBlockSearch; ++i) {
            const char16_t c = text[i].unicode();
            if (c == u'。' || c == u'．' || c == u'.' || c == u' ' || c == u'　' || c == u'\v' || c == u'！' ||
                c == u'？') {
                end = i + 1;
                break;
            }
        }
        if (text[end].isLowSurrogate()) ++end;
        cuts.push_back(end);
        start = end;
    }
    cuts.push_back(content);
    return cuts;
}

int DocumentLayout::blockAt(int paragraph, int local) const
{
    // The last block starting at or before local: a block that shows no line starts where the next one does.
    const auto first = m_paras.begin() + m_firstBlock[static_cast<size_t>(paragraph)];
    const auto last = m_paras.begin() + m_firstBlock[static_cast<size_t>(paragraph) + 1];
    const auto after = std::upper_bound(first + 1, last, local, [](int v, const Para &p) { return v < p.offset; });
    return static_cast<int>(after - m_paras.begin()) - 1;
}

int DocumentLayout::laidOutBlockAt(int paragraph, int local)
{
    // Laying a block out can move the start of the next one before or after local: look again.
    for (;;) {
        const int index = blockAt(paragraph, local);
        const Para &p = m_paras[static_cast<size_t>(index)];
        if (p.laidOut && p.placed) return index;
        ensureLaidOut(index);
    }
}

int DocumentLayout::shownEnd(int index) const
{
    const Para &p = m_paras[static_cast<size_t>(index)];
    return p.last ? p.cut : m_paras[static_cast<size_t>(index) + 1].offset;
}

bool DocumentLayout::rebuild(const std::function<bool()> &between)
{
    // Each pass takes input after every kRebuildStep paragraphs or items.
    int done = 0;
    const auto step = [&] { return !between || ++done % kRebuildStep != 0 || between(); };
    m_paras.clear();
    m_items.clear();
    m_firstBlock.clear();
    const int count = m_doc->paragraphCount();
    m_paras.reserve(static_cast<size_t>(count));
    int lastTable = -1, lastRow = -1;
    for (int i = 0; i < count; ++i) {
        ParagraphView view = m_doc->paragraphView(i);
        const std::vector<int> cuts = blockCuts(view.text);
        view.text.clear();
        view.spans.clear();
        m_firstBlock.push_back(static_cast<int>(m_paras.size()));
        for (size_t n = 0; n < cuts.size(); ++n) {
            Para p;
            p.view = view;
            p.paragraph = i;
            // Until the block before is laid out, a block starts at that block's cut.
            p.offset = n == 0 ? 0 : cuts[n - 1];
            p.cut = cuts[n];
            p.placed = n == 0;
            p.last = n + 1 == cuts.size();
            if (view.table < 0) {
                m_items.push_back({});
                m_items.back().cells.resize(1);
                lastTable = lastRow = -1;
            } else if (view.table != lastTable || view.row != lastRow) {
                m_items.push_back({});
                m_items.back().row = true;
                lastTable = view.table;
                lastRow = view.row;
            }
            Item &item = m_items.back();
            p.item = static_cast<int>(m_items.size()) - 1;
            p.hidden = view.mark == ParagraphView::MarkKind::RowEnd;
            p.column = item.row ? std::max(0, view.column) : 0;
            if (item.cells.size() <= static_cast<size_t>(p.column))
                item.cells.resize(static_cast<size_t>(p.column) + 1);
            item.cells[static_cast<size_t>(p.column)].paras.push_back(static_cast<int>(m_paras.size()));
            m_paras.push_back(std::move(p));
        }
        if (!step()) return false;
    }
    m_firstBlock.push_back(static_cast<int>(m_paras.size()));
    for (int i = 0; i < static_cast<int>(m_paras.size()); ++i) {
        estimateParagraph(i);
        if (!step()) return false;
    }
    for (int k = 0; k < static_cast<int>(m_items.size()); ++k) {
        layoutItem(k);
        if (!step()) return false;
    }
    m_offsetsDirty = true;
    m_doc->setShownBytes(heldBytes());
    return true;
}

int64_t DocumentLayout::heldBytes() const
{
    // What the allocator adds to each block it hands out.
    constexpr int64_t kBlockBytes = 16;
    int64_t bytes = static_cast<int64_t>(m_paras.capacity() * sizeof(Para) + m_firstBlock.capacity() * sizeof(int) +
                                         m_items.capacity() * sizeof(Item));
    for (const Item &item : m_items) {
        bytes += kBlockBytes + static_cast<int64_t>(item.cells.capacity() * sizeof(Cell));
        for (const Cell &cell : item.cells)
            bytes += kBlockBytes + static_cast<int64_t>(cell.paras.capacity() * sizeof(int));
    }
    return bytes;
}

void DocumentLayout::setWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width)) return;
    m_width = std::max<qreal>(width, kMinWidth);
    // The blocks keep their starts: each is put right when the block before it is laid out again.
    for (int i = 0; i < static_cast<int>(m_paras.size()); ++i) estimateParagraph(i);
    for (int k = 0; k < static_cast<int>(m_items.size()); ++k) layoutItem(k);
    m_offsetsDirty = true;
}

void DocumentLayout::refresh(int first, int last)
{
    const int count = static_cast<int>(m_firstBlock.size()) - 1;
    if (count != m_doc->paragraphCount()) {
        rebuild();
        return;
    }
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    // Laid out again when next shown; the old height stands in until then. A format change keeps the
    // paragraph's length and so its blocks; only a paragraph whose length changed is cut again.
    for (int i = first; i <= last; ++i) {
        const int begin = m_firstBlock[static_cast<size_t>(i)], end = m_firstBlock[static_cast<size_t>(i) + 1];
        const int content = m_doc->paragraphLength(i) - 1;
        if (m_paras[static_cast<size_t>(end - 1)].cut != content) {
            const std::vector<int> cuts = end - begin == 1 && content <= kBlockChars + kBlockChars / 2
                                              ? std::vector<int>{content}
                                              : blockCuts(m_doc->paragraphText(i));
            if (static_cast<int>(cuts.size()) != end - begin) {
                rebuild();
                return;
            }
            // The cuts follow the text, so the change mostly lies elsewhere: a block keeps its start
            // as far before the cut as it was, until the block before it is laid out again.
            int oldCut = 0;
            for (int b = begin; b < end; ++b) {
                Para &p = m_paras[static_cast<size_t>(b)];
                if (b > begin) {
                    const int before = oldCut - p.offset;
                    int offset = cuts[static_cast<size_t>(b - begin - 1)] - before;
                    if (offset <= m_paras[static_cast<size_t>(b) - 1].offset) {
                        offset = cuts[static_cast<size_t>(b - begin - 1)];
                        p.placed = false;
                    }
                    p.offset = offset;
                }
                oldCut = p.cut;
                p.cut = cuts[static_cast<size_t>(b - begin)];
            }
        }
        for (int b = begin; b < end; ++b) {
            m_paras[static_cast<size_t>(b)].stale = true;
            m_paras[static_cast<size_t>(b)].laidOut = false;
        }
    }
}

void DocumentLayout::estimateParagraph(int index)
{
    Para &p = m_paras[static_cast<size_t>(index)];
    p.layout.reset();
    p.laidOut = false;
    p.shownLines = 0;
    if (p.hidden) {
        p.height = 0;
        return;
    }
    // Full-width characters one em wide, lines one and a half ems apart.
    const QFontMetricsF metrics(fontOf(p.view.markFormat));
    const qreal em = metrics.height();
    const bool inRow = p.view.table >= 0;
    const qreal width =
        std::max<qreal>(inRow ? cellWidth(m_items[static_cast<size_t>(p.item)]) - 2 * kCellPadding : m_width, 20);
    const qreal lines = std::max<qreal>(1, std::ceil(static_cast<qreal>(p.cut - p.offset + 1) * em / width));
    p.height = lines * metrics.lineSpacing() + (p.last ? kParagraphGap : 0);
}

bool DocumentLayout::ensureLaidOut(int index)
{
    // A block that was never given its start waits for the blocks before it.
    int from = index;
    while (!m_paras[static_cast<size_t>(from)].placed) --from;
    bool changed = false;
    for (int b = from; b <= index; ++b) {
        Para &p = m_paras[static_cast<size_t>(b)];
        if (p.laidOut && (b == index || m_paras[static_cast<size_t>(b) + 1].placed)) continue;
        const qreal before = p.height;
        layoutParagraph(b);
        if (qFuzzyCompare(before + 1, p.height + 1)) continue;
        layoutItem(p.item);
        changed = true;
    }
    return changed;
}

bool DocumentLayout::ensureItemLaidOut(int item)
{
    bool changed = false;
    for (const Cell &cell : m_items[static_cast<size_t>(item)].cells)
        for (int i : cell.paras) changed |= ensureLaidOut(i);
    return changed;
}

void DocumentLayout::settleAt(qreal y)
{
    for (int round = 0; round < kSettleRounds && ensureItemLaidOut(itemAt(y)); ++round) {
    }
}

qreal DocumentLayout::cellWidth(const Item &item) const
{
    if (!item.row) return m_width;
    return m_width / static_cast<qreal>(std::max<size_t>(1, item.cells.size()));
}

qreal DocumentLayout::cellX(const Item &item, int column) const { return item.row ? cellWidth(item) * column : 0; }

void DocumentLayout::layoutParagraph(int index)
{
    Para &p = m_paras[static_cast<size_t>(index)];
    if (p.stale) {
        p.view = m_doc->paragraphView(p.paragraph, p.offset, p.cut - p.offset);
        p.stale = false;
    }
    p.layout = std::make_unique<QTextLayout>(displayText(p.view.text), fontOf(p.view.markFormat));
    QList<QTextLayout::FormatRange> formats;
    for (const ParagraphView::Span &span : p.view.spans)
        formats.append({span.offset, span.length, charFormatOf(span.format, span.object)});
    p.layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.layout->setTextOption(option);
    const bool inRow = p.view.table >= 0;
    const qreal width = inRow ? cellWidth(m_items[static_cast<size_t>(p.item)]) - 2 * kCellPadding : m_width;
    p.layout->beginLayout();
    qreal y = 0, shownHeight = 0;
    for (QTextLine line = p.layout->createLine(); line.isValid(); line = p.layout->createLine()) {
        line.setLineWidth(std::max<qreal>(width, 20));
        line.setPosition(QPointF(0, y));
        shownHeight = y;
        y += line.height();
    }
    p.layout->endLayout();
    const int lines = p.layout->lineCount();
    p.shownLines = p.last ? lines : std::max(0, lines - 1);
    if (p.last) shownHeight = y;
    if (!p.last) {
        // The next block starts with the line that holds the cut, as the whole paragraph would break it.
        Para &next = m_paras[static_cast<size_t>(index) + 1];
        const int start = p.offset + (lines > 0 ? p.layout->lineAt(lines - 1).textStart() : 0);
        if (!next.placed || next.offset != start) {
            next.offset = start;
            next.placed = true;
            next.stale = true;
            next.laidOut = false;
        }
    }
    p.height = p.hidden ? 0 : shownHeight + (p.last ? kParagraphGap : 0);
    p.laidOut = true;
}

void DocumentLayout::layoutItem(int index)
{
    Item &item = m_items[static_cast<size_t>(index)];
    item.height = 0;
    for (Cell &cell : item.cells) {
        qreal y = item.row ? kCellPadding : 0;
        for (int i : cell.paras) {
            Para &p = m_paras[static_cast<size_t>(i)];
            p.y = y;
            y += p.height;
        }
        cell.height = y + (item.row ? kCellPadding : 0);
        item.height = std::max(item.height, cell.height);
    }
    m_offsetsDirty = true;
}

void DocumentLayout::updateOffsets() const
{
    if (!m_offsetsDirty) return;
    qreal y = 0;
    for (const Item &item : m_items) {
        const_cast<Item &>(item).y = y;
        y += item.height;
    }
    m_offsetsDirty = false;
}

qreal DocumentLayout::height() const
{
    updateOffsets();
    return m_items.empty() ? 0 : m_items.back().y + m_items.back().height;
}

QPointF DocumentLayout::origin(int paragraph) const
{
    updateOffsets();
    const Para &p = m_paras[static_cast<size_t>(paragraph)];
    const Item &item = m_items[static_cast<size_t>(p.item)];
    const qreal x = item.row ? cellX(item, p.column) + kCellPadding : 0;
    return {x, item.y + p.y};
}

int DocumentLayout::itemAt(qreal y) const
{
    updateOffsets();
    const auto it =
        std::upper_bound(m_items.begin(), m_items.end(), y, [](qreal v, const Item &item) { return v < item.y; });
    return std::max(0, static_cast<int>(it - m_items.begin()) - 1);
}

bool DocumentLayout::layOutBand(qreal top, qreal bottom)
{
    // Laying out what is shown can change heights and so what is shown: rounds until that settles. Top
    // down, so that a block is laid out after the one whose last line it starts with.
    bool any = false;
    for (int round = 0; round < kSettleRounds && !m_items.empty(); ++round) {
        updateOffsets();
        bool changed = false;
        for (int k = itemAt(top); k < static_cast<int>(m_items.size()); ++k) {
            if (m_items[static_cast<size_t>(k)].y > bottom) break;
            changed |= ensureItemLaidOut(k);
        }
        if (!changed) break;
        any = true;
    }
    return any;
}

void DocumentLayout::draw(QPainter &painter, const QRectF &clip, int selStart, int selEnd, const QColor &highlight,
                          const QColor &highlightedText, const QColor &text)
{
    if (m_items.empty()) return;
    layOutBand(clip.top(), clip.bottom());
    updateOffsets();
    painter.setPen(text);
    for (int k = itemAt(clip.top()); k < static_cast<int>(m_items.size()); ++k) {
        const Item &item = m_items[static_cast<size_t>(k)];
        if (item.y > clip.bottom()) break;
        if (item.row) {
            painter.setPen(QPen(Qt::gray, 1));
            for (int c = 0; c < static_cast<int>(item.cells.size()); ++c)
                painter.drawRect(QRectF(cellX(item, c), item.y, cellWidth(item), item.height));
        }
        for (const Cell &cell : item.cells)
            for (int i : cell.paras) {
                const Para &p = m_paras[static_cast<size_t>(i)];
                if (!p.hidden && p.layout && p.shownLines > 0)
                    drawParagraph(painter, i, selStart, selEnd, highlight, highlightedText, text);
            }
    }
}

void DocumentLayout::drawParagraph(QPainter &painter, int index, int selStart, int selEnd, const QColor &highlight,
                                   const QColor &highlightedText, const QColor &text) const
{
    const Para &p = m_paras[static_cast<size_t>(index)];
    const QPointF at = origin(index);
    // the cached view's start is stale after edits before it
    const int start = m_doc->paragraphStart(p.paragraph) + p.offset;
    const int shownLength = shownEnd(index) - p.offset;
    QList<QTextLayout::FormatRange> selections;
    const int a = std::max(selStart, start) - start, b = std::min(selEnd, start + shownLength) - start;
    if (a < b) {
        QTextCharFormat selected;
        selected.setBackground(highlight);
        selected.setForeground(highlightedText);
        selections.append({a, b - a, selected});
    }
    painter.setPen(text);
    const QTextLine lastShown = p.layout->lineAt(p.shownLines - 1);
    // The line after the shown ones belongs to the next block: the clip, which ends a hair above it,
    // leaves it out (the layout draws each line that begins inside the clip).
    const QRectF shown =
        p.last ? QRectF() : QRectF(at.x(), at.y(), m_width, lastShown.y() + lastShown.height() - 1.0 / 32);
    p.layout->draw(&painter, at, selections, shown);

    // Second line of double underlines, which the text layout does not draw.
    for (const ParagraphView::Span &span : p.view.spans) {
        if (span.format.underline != 3) continue;
        for (int l = 0; l < p.shownLines; ++l) {
            const QTextLine line = p.layout->lineAt(l);
            const int from = std::max(span.offset, line.textStart());
            const int to = std::min(span.offset + span.length, line.textStart() + line.textLength());
            if (from >= to) continue;
            const qreal y = at.y() + line.y() + line.ascent() + QFontMetricsF(fontOf(span.format)).underlinePos() + 2.5;
            painter.setPen(QPen(span.format.color ? QColor::fromRgb(*span.format.color) : text, 1));
            painter.drawLine(QPointF(at.x() + line.cursorToX(from), y), QPointF(at.x() + line.cursorToX(to), y));
        }
    }
    // A selected mark shows as a narrow block after the text.
    if (p.last && selStart <= start + shownLength && selEnd > start + shownLength) {
        const qreal x = at.x() + lastShown.cursorToX(shownLength);
        painter.fillRect(QRectF(x, at.y() + lastShown.y(), 5, lastShown.height()), highlight);
    }
}

int DocumentLayout::hitTest(const QPointF &point)
{
    if (m_items.empty()) return 0;
    settleAt(point.y());
    const Item &item = m_items[static_cast<size_t>(itemAt(point.y()))];
    int column = 0;
    if (item.row) {
        column = std::clamp(static_cast<int>(point.x() / cellWidth(item)), 0, static_cast<int>(item.cells.size()) - 1);
        while (column > 0 && item.cells[static_cast<size_t>(column)].paras.empty()) --column;
    }
    const Cell &cell = item.cells[static_cast<size_t>(column)];
    int chosen = -1;
    for (int i : cell.paras) {
        ensureLaidOut(i);
        const Para &p = m_paras[static_cast<size_t>(i)];
        if (p.hidden || p.shownLines == 0) continue;
        chosen = i;
        const QPointF at = origin(i);
        if (point.y() < at.y() + p.height) break;
    }
    if (chosen < 0) {
        if (cell.paras.empty()) return 0;
        const Para &front = m_paras[static_cast<size_t>(cell.paras.front())];
        return m_doc->paragraphStart(front.paragraph) + front.offset;
    }
    const Para &p = m_paras[static_cast<size_t>(chosen)];
    const qreal y = point.y() - origin(chosen).y();
    int line = 0;
    while (line + 1 < p.shownLines && y >= p.layout->lineAt(line).y() + p.layout->lineAt(line).height()) ++line;
    return positionOnLine(chosen, line, point.x());
}

int DocumentLayout::positionOnLine(int index, int line, qreal x)
{
    const Para &p = m_paras[static_cast<size_t>(index)];
    // Beyond the end of a line that wraps, the text layout answers the place before its last
    // character, so the caret stays on that line.
    const int offset = p.layout->lineAt(line).xToCursor(x - origin(index).x());
    return m_doc->paragraphStart(p.paragraph) + p.offset + std::clamp(offset, 0, shownEnd(index) - p.offset);
}

QRectF DocumentLayout::caretRect(int pos)
{
    if (m_paras.empty()) return {};
    const int paragraph = m_doc->paragraphAt(pos);
    const int paraStart = m_doc->paragraphStart(paragraph);
    const int index = laidOutBlockAt(paragraph, pos - paraStart);
    const Para &p = m_paras[static_cast<size_t>(index)];
    const QPointF at = origin(index);
    if (p.hidden || p.shownLines == 0) {
        const Item &item = m_items[static_cast<size_t>(p.item)];
        return QRectF(m_width - 2, item.y + kCellPadding, 1, std::max<qreal>(item.height - 2 * kCellPadding, 12));
    }
    const int local = std::clamp(pos - paraStart - p.offset, 0, shownEnd(index) - p.offset);
    QTextLine line = p.layout->lineForTextPosition(local);
    if (!line.isValid() || line.lineNumber() >= p.shownLines) line = p.layout->lineAt(p.shownLines - 1);
    return QRectF(at.x() + line.cursorToX(local), at.y() + line.y(), 1, line.height());
}

}  // namespace wordlayer
