#include "platform/wordlayer/document.h"

#include "platform/wordlayer/internal/document_p.h"

#include <algorithm>

namespace wordlayer {

namespace {

// What one character before a mark becomes; a null character when it is left out.
QChar plainChar(QChar c)
{
    switch (c.unicode()) {
    case kTabChar: return c;
    case kLineBreakChar:
    case kPageBreakChar:
    case kColumnBreakChar: return QChar(u'\n');
    case kNoBreakHyphenChar: return QChar(u'-');
    default: return c.category() == QChar::Other_Control ? QChar() : c;
    }
}

}  // namespace

QString Range::plainText() const
{
    if (!m_doc) return {};
    const DocumentData &d = *m_doc->d;
    QString out;
    out.reserve(characterCount());
    // A cell's tab is written only once something follows it in its row: the row's end takes its
    // place with LF, and the range's end drops it.
    bool cellTabPending = false;
    auto put = [&](QChar c) {
        if (cellTabPending) out += QChar(u'\t');
        cellTabPending = false;
        out += c;
    };
    d.eachParagraphPart(start(), end(), [&](int i, int a, int b) {
        const Paragraph &para = d.paras[static_cast<size_t>(i)];
        for (int k = a; k < std::min(b, para.contentLength()); ++k)
            if (const QChar c = plainChar(para.text[k]); !c.isNull()) put(c);
        if (b < para.length()) return;  // the range ends before the mark
        switch (para.mark) {
        case Mark::Paragraph: put(QChar(u'\n')); break;
        case Mark::Cell:
            if (cellTabPending) out += QChar(u'\t');  // after an empty cell
            cellTabPending = true;
            break;
        case Mark::RowEnd:
            cellTabPending = false;
            out += QChar(u'\n');
            break;
        }
    });
    return out;
}

}  // namespace wordlayer
