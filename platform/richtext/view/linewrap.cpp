#include "platform/richtext/view/linewrap.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

namespace {

// Qt's search for a break stops at a space it may break at (not a no-break space).
bool isBreakingSpace(char16_t c)
{
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c) && QChar(c).decompositionTag() != QChar::NoBreak;
}

// Ideographs and the kana that are not small: the line-break rules allow a break between two of them.
bool isIdeographic(char16_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x3042 && c <= 0x3093 && c != 0x3043 && c != 0x3045 && c != 0x3047 && c != 0x3049 && c != 0x3063 &&
            c != 0x3083 && c != 0x3085 && c != 0x3087 && c != 0x308E) ||
           (c >= 0x30A2 && c <= 0x30F3 && c != 0x30A3 && c != 0x30A5 && c != 0x30A7 && c != 0x30A9 && c != 0x30C3 &&
            c != 0x30E3 && c != 0x30E5 && c != 0x30E7 && c != 0x30EE);
}

// The first stretch of limit characters between two break opportunities of the line-break rules in a
// stretch of text that has no sure break. Looked at in slices of 8 × limit that overlap by limit, so that
// a megabyte without a break is found in its first slice.
std::optional<Stretch> longGapIn(QStringView stretch, int limit)
{
    const qsizetype slice = qsizetype(limit) * 8;
    for (qsizetype start = 0; start < stretch.size(); start += slice - limit) {
        const QStringView part = stretch.mid(start, slice);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, part);
        qsizetype last = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            if (at - last >= limit) return Stretch{start + last, at - last};
            last = at;
        }
        if (part.size() - last >= limit) return Stretch{start + last, part.size() - last};
        if (start + part.size() >= stretch.size()) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Stretch> findLongStretch(QStringView text, int limit)
{
    // The line-break rules cost some 90 ns a character; the sure breaks (a space, two ideographs or kana
    // side by side) a few. Only a stretch of limit characters without a sure break is asked about.
    qsizetype start = 0;
    bool afterIdeograph = false;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        bool space = false;
        if (i < text.size()) {
            const char16_t c = text[i].unicode();
            const bool ideograph = isIdeographic(c);
            const bool pair = ideograph && afterIdeograph;
            afterIdeograph = ideograph;
            space = !ideograph && isBreakingSpace(c);
            if (!space && !pair) continue;
        }
        if (i - start >= limit) {
            if (const std::optional<Stretch> gap = longGapIn(text.mid(start, i - start), limit))
                return Stretch{start + gap->start, gap->length};
        }
        start = space ? i + 1 : i;
    }
    return std::nullopt;
}

StretchRange stretchRangeOf(QTextDocument &doc, int from, int added)
{
    // The last paragraph's end is no character of the text.
    const int end = std::max(doc.characterCount() - 1, 0);
    const int changeEnd = std::clamp(from + std::max(added, 0), 0, end);
    from = std::clamp(from, 0, end);
    const QTextBlock firstBlock = doc.findBlock(from);
    const QTextBlock lastBlock = doc.findBlock(changeEnd);
    const int first = std::max(from - kLongStretch, firstBlock.isValid() ? firstBlock.position() : 0);
    const int last =
        std::min(changeEnd + kLongStretch, lastBlock.isValid() ? lastBlock.position() + lastBlock.length() - 1 : end);
    return {first, std::max(last, first), first == 0 && last >= end};
}

void LongStretches::reset()
{
    m_held.clear();
    holdStretchesIn(0, std::max(m_doc.characterCount() - 1, 0));
}

void LongStretches::changed(int from, int added)
{
    const StretchRange range = stretchRangeOf(m_doc, from, added);
    if (range.wholeDocument) {
        reset();
        return;
    }
    // The document has moved the held stretches with the change; one it reached into has changed.
    const int changeEnd = from + std::max(added, 0);
    std::vector<int> reached;  // a position in each paragraph whose held stretch the change reached into
    for (auto it = m_held.begin(); it != m_held.end();) {
        const int start = it->selectionStart(), end = it->selectionEnd();
        if (end < from || start > changeEnd) {
            ++it;
            continue;
        }
        // Its characters either side of the change are as they were.
        const int before = std::max(from - start, 0), after = std::max(end - changeEnd, 0);
        if (std::max(before, after) >= kLongStretch) {
            it->setPosition(before >= after ? start : changeEnd);
            it->setPosition(before >= after ? from : end, QTextCursor::KeepAnchor);
            ++it;
            continue;
        }
        reached.push_back(start);
        it = m_held.erase(it);
    }
    holdStretchesIn(range.first, range.last);
    for (const int at : reached) {
        const QTextBlock block = m_doc.findBlock(at);
        if (block.isValid() && !holdsIn(block)) holdStretchesIn(block.position(), block.position() + block.length() - 1);
    }
}

bool LongStretches::holdsIn(const QTextBlock &block) const
{
    return std::any_of(m_held.begin(), m_held.end(),
                       [&](const QTextCursor &held) { return m_doc.findBlock(held.selectionStart()) == block; });
}

void LongStretches::holdStretchesIn(int first, int last)
{
    // A paragraph end breaks: each paragraph is looked at alone. Positions are counted along: asking a
    // paragraph for its own walks up the document's tree, a tenth of a second for a new document of
    // 500,000 short lines.
    const bool noneHeld = m_held.empty();
    QTextCursor cursor(&m_doc);
    QTextBlock block = m_doc.findBlock(first);
    for (int position = block.isValid() ? block.position() : last; block.isValid() && position < last;
         position += block.length(), block = block.next()) {
        const int from = std::max(first, position);
        const int to = std::min(last, position + block.length() - 1);
        if (to - from < kLongStretch || (!noneHeld && holdsIn(block))) continue;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        const std::optional<Stretch> stretch = findLongStretch(cursor.selectedText());
        if (!stretch) continue;
        QTextCursor held(&m_doc);
        held.setPosition(from + int(stretch->start));
        held.setPosition(from + int(stretch->start + stretch->length), QTextCursor::KeepAnchor);
        m_held.push_back(held);
    }
}

}  // namespace richtext
