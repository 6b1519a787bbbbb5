#include "platform/richtext/view/linewrap.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

bool hasLongStretch(QStringView text, int limit)
{
    if (text.size() < limit) return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last >= limit) return true;
        last = at;
    }
    return text.size() - last >= limit;
}

StretchLook lookForLongStretch(QTextDocument &doc, int from, int added)
{
    // The last paragraph's end is no character of the text.
    const int end = std::max(doc.characterCount() - 1, 0);
    const int first = std::clamp(from - kLongStretch, 0, end);
    const int last = std::clamp(from + std::max(added, 0) + kLongStretch, first, end);
    QTextCursor range(&doc);
    range.setPosition(first);
    range.setPosition(last, QTextCursor::KeepAnchor);
    // Paragraph ends come as U+2029, a break like any other. A stretch cut off at either side of the
    // range still shows kLongStretch of its characters when it reaches into the change.
    return {hasLongStretch(range.selectedText()), first == 0 && last == end};
}

}  // namespace richtext
