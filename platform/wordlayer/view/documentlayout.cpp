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
// A paragraph longer than kBlockChars and a half is shown in blocks of about kBlockChars characters,
// each ending after a sentence or a space where one comes within kBlockSearch characters.
constexpr int kBlockChars = 2000;
constexpr int kBlockSearch = 200;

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

DocumentLayout::DocumentLayout(const Document &doc) : m_doc(doc) { rebuild(); }

DocumentLayout::~DocumentLayout() = default;

std::vector<int> DocumentLayout::blockLengths(const QString &text)
{
    const int content = static_cast<int>(text.size()) - 1;
    if (content <= kBlockChars + kBlockChars / 2) return {std::max(content, 0)};
    std::vector<int> lengths;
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
        lengths.push_back(end - start);
        start = end;
    }
    lengths.push_back(content - start);
    return lengths;
}

int DocumentLayout::blockAt(int paragraph, int local) const
{
    const auto first = m_paras.begin() + m_firstBlock[static_cast<size_t>(paragraph)];
    const auto last = m_paras.begin() + m_firstBlock[static_cast<size_t>(paragraph) + 1];
    const auto after = std::upper_bound(first + 1, last, local, [](int v, const Para &p) { return v < p.offset; });
    return static_cast<int>(after - m_paras.begin()) - 1;
}

void DocumentLayout::rebuild()
{
    m_paras.clear();
    m_items.clear();
    m_firstBlock.clear();
    const int count = m_doc.paragraphCount();
    m_paras.reserve(static_cast<size_t>(count));
    int lastTable = -1, lastRow = -1;
    for (int i = 0; i < count; ++i) {
        ParagraphView view = m_doc.paragraphView(i);
        const std::vector<int> lengths = blockLengths(view.text);
        view.text.clear();
        view.spans.clear();
        m_firstBlock.push_back(static_cast<int>(m_paras.size()));
        int offset = 0;
        for (size_t n = 0; n < lengths.size(); ++n) {
            Para p;
            p.view = view;
            p.paragraph = i;
            p.offset = offset;
            p.length = lengths[n];
            p.last = n + 1 == lengths.size();
            offset += lengths[n];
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
    }
    m_firstBlock.push_back(static_cast<int>(m_paras.size()));
    for (int i = 0; i < static_cast<int>(m_paras.size()); ++i) estimateParagraph(i);
    for (int k = 0; k < static_cast<int>(m_items.size()); ++k) layoutItem(k);
    m_offsetsDirty = true;
}

void DocumentLayout::setWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width)) return;
    m_width = std::max<qreal>(width, 100);
    for (int i = 0; i < static_cast<int>(m_paras.size()); ++i) estimateParagraph(i);
    for (int k = 0; k < static_cast<int>(m_items.size()); ++k) layoutItem(k);
    m_offsetsDirty = true;
}

void DocumentLayout::refresh(int first, int last)
{
    const int count = static_cast<int>(m_firstBlock.size()) - 1;
    if (count != m_doc.paragraphCount()) {
        rebuild();
        return;
    }
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    // Laid out again when next shown; the old height stands in until then. A format change keeps the
    // paragraph's length and so its blocks; only a paragraph whose length changed is cut again.
    for (int i = first; i <= last; ++i) {
        const int begin = m_firstBlock[static_cast<size_t>(i)], end = m_firstBlock[static_cast<size_t>(i) + 1];
        const int content = m_doc.paragraphLength(i) - 1;
        const Para &lastBlock = m_paras[static_cast<size_t>(end - 1)];
        if (lastBlock.offset + lastBlock.length != content) {
            std::vector<int> lengths = end - begin == 1 && content <= kBlockChars + kBlockChars / 2
                                           ? std::vector<int>{content}
                                           : blockLengths(m_doc.paragraphText(i));
            if (static_cast<int>(lengths.size()) != end - begin) {
                rebuild();
                return;
            }
            int offset = 0;
            for (int b = begin; b < end; ++b) {
                m_paras[static_cast<size_t>(b)].offset = offset;
                m_paras[static_cast<size_t>(b)].length = lengths[static_cast<size_t>(b - begin)];
                offset += lengths[static_cast<size_t>(b - begin)];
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
    const qreal lines = std::max<qreal>(1, std::ceil(static_cast<qreal>(p.length + 1) * em / width));
    p.height = lines * metrics.lineSpacing() + kParagraphGap;
}

bool DocumentLayout::ensureLaidOut(int index)
{
    Para &p = m_paras[static_cast<size_t>(index)];
    if (p.laidOut) return false;
    const qreal before = p.height;
    layoutParagraph(index);
    if (qFuzzyCompare(before + 1, p.height + 1)) return false;
    layoutItem(p.item);
    return true;
}

bool DocumentLayout::ensureItemLaidOut(int item)
{
    bool changed = false;
    for (const Cell &cell : m_items[static_cast<size_t>(item)].cells)
        for (int i : cell.paras) changed |= ensureLaidOut(i);
    return changed;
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
        p.view = m_doc.paragraphView(p.paragraph, p.offset, p.length);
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
    qreal y = 0;
    for (QTextLine line = p.layout->createLine(); line.isValid(); line = p.layout->createLine()) {
        line.setLineWidth(std::max<qreal>(width, 20));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    p.layout->endLayout();
    p.height = p.hidden ? 0 : y + kParagraphGap;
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

void DocumentLayout::draw(QPainter &painter, const QRectF &clip, int selStart, int selEnd, const QColor &highlight,
                          const QColor &highlightedText, const QColor &text)
{
    if (m_items.empty()) return;
    // Laying out what is shown can change heights and so what is shown: settle that first.
    for (int round = 0; round < 4; ++round) {
        updateOffsets();
        bool changed = false;
        for (int k = itemAt(clip.top());
             k < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(k)].y <= clip.bottom(); ++k)
            changed |= ensureItemLaidOut(k);
        if (!changed) break;
    }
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
            for (int i : cell.paras)
                if (!m_paras[static_cast<size_t>(i)].hidden)
                    drawParagraph(painter, i, selStart, selEnd, highlight, highlightedText, text);
    }
}

void DocumentLayout::drawParagraph(QPainter &painter, int index, int selStart, int selEnd, const QColor &highlight,
                                   const QColor &highlightedText, const QColor &text) const
{
    const Para &p = m_paras[static_cast<size_t>(index)];
    const QPointF at = origin(index);
    // the cached view's start is stale after edits before it
    const int start = m_doc.paragraphStart(p.paragraph) + p.offset;
    const int contentLength = p.length;
    QList<QTextLayout::FormatRange> selections;
    const int a = std::max(selStart, start) - start, b = std::min(selEnd, start + contentLength) - start;
    if (a < b) {
        QTextCharFormat selected;
        selected.setBackground(highlight);
        selected.setForeground(highlightedText);
        selections.append({a, b - a, selected});
    }
    painter.setPen(text);
    p.layout->draw(&painter, at, selections);

    // Second line of double underlines, which the text layout does not draw.
    for (const ParagraphView::Span &span : p.view.spans) {
        if (span.format.underline != 3) continue;
        for (int l = 0; l < p.layout->lineCount(); ++l) {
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
    if (p.last && selStart <= start + contentLength && selEnd > start + contentLength && p.layout->lineCount() > 0) {
        const QTextLine last = p.layout->lineAt(p.layout->lineCount() - 1);
        const qreal x = at.x() + last.cursorToX(contentLength);
        painter.fillRect(QRectF(x, at.y() + last.y(), 5, last.height()), highlight);
    }
}

int DocumentLayout::hitTest(const QPointF &point)
{
    if (m_items.empty()) return 0;
    for (int round = 0; round < 4 && ensureItemLaidOut(itemAt(point.y())); ++round) {
    }
    const Item &item = m_items[static_cast<size_t>(itemAt(point.y()))];
    int column = 0;
    if (item.row) {
        column = std::clamp(static_cast<int>(point.x() / cellWidth(item)), 0, static_cast<int>(item.cells.size()) - 1);
        while (column > 0 && item.cells[static_cast<size_t>(column)].paras.empty()) --column;
    }
    const Cell &cell = item.cells[static_cast<size_t>(column)];
    int chosen = -1;
    for (int i : cell.paras) {
        if (m_paras[static_cast<size_t>(i)].hidden) continue;
        chosen = i;
        const QPointF at = origin(i);
        if (point.y() < at.y() + m_paras[static_cast<size_t>(i)].height) break;
    }
    if (chosen < 0) {
        if (cell.paras.empty()) return 0;
        const Para &front = m_paras[static_cast<size_t>(cell.paras.front())];
        return m_doc.paragraphStart(front.paragraph) + front.offset;
    }
    const Para &p = m_paras[static_cast<size_t>(chosen)];
    const QPointF local = point - origin(chosen);
    int offset = 0;
    for (int l = 0; l < p.layout->lineCount(); ++l) {
        const QTextLine line = p.layout->lineAt(l);
        if (local.y() < line.y() + line.height() || l == p.layout->lineCount() - 1) {
            offset = line.xToCursor(local.x());
            break;
        }
    }
    return m_doc.paragraphStart(p.paragraph) + p.offset + std::clamp(offset, 0, p.length);
}

QRectF DocumentLayout::caretRect(int pos)
{
    if (m_paras.empty()) return {};
    const int paragraph = m_doc.paragraphAt(pos);
    const int paraStart = m_doc.paragraphStart(paragraph);
    const int index = blockAt(paragraph, pos - paraStart);
    ensureLaidOut(index);
    const Para &p = m_paras[static_cast<size_t>(index)];
    const QPointF at = origin(index);
    if (p.hidden || p.layout->lineCount() == 0) {
        const Item &item = m_items[static_cast<size_t>(p.item)];
        return QRectF(m_width - 2, item.y + kCellPadding, 1, std::max<qreal>(item.height - 2 * kCellPadding, 12));
    }
    const int local = std::clamp(pos - paraStart - p.offset, 0, p.length);
    QTextLine line = p.layout->lineForTextPosition(local);
    if (!line.isValid()) line = p.layout->lineAt(p.layout->lineCount() - 1);
    return QRectF(at.x() + line.cursorToX(local), at.y() + line.y(), 1, line.height());
}

}  // namespace wordlayer
