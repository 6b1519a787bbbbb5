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

// True when a stretch of text, which has no sure break, holds limit characters between two break
// opportunities of the line-break rules. Looked at in slices of 8 × limit that overlap by limit, so
// that a megabyte without a break is found in its first slice.
bool hasLongGap(QStringView stretch, int limit)
{
    const qsizetype slice = qsizetype(limit) * 8;
    for (qsizetype start = 0; start < stretch.size(); start += slice - limit) {
        const QStringView part = stretch.mid(start, slice);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, part);
        qsizetype last = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            if (at - last >= limit) return true;
            last = at;
        }
        if (part.size() - last >= limit) return true;
        if (start + part.size() >= stretch.size()) break;
    }
    return false;
}

}  // namespace

bool hasLongStretch(QStringView text, int limit)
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
        if (i - start >= limit && hasLongGap(text.mid(start, i - start), limit)) return true;
        start = space ? i + 1 : i;
    }
    return false;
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

bool hasLongStretch(QTextDocument &doc, const StretchRange &range)
{
    // A paragraph end breaks: each paragraph is looked at alone, and only one that can hold a long
    // stretch has its text fetched.
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.findBlock(range.first); block.isValid() && block.position() < range.last;
         block = block.next()) {
        const int first = std::max(range.first, block.position());
        const int last = std::min(range.last, block.position() + block.length() - 1);
        if (last - first < kLongStretch) continue;
        cursor.setPosition(first);
        cursor.setPosition(last, QTextCursor::KeepAnchor);
        if (hasLongStretch(cursor.selectedText())) return true;
    }
    return false;
}

}  // namespace richtext
