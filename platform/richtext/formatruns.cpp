/*
 * Lists the stretches of document positions from..to that share one character format index,
 * merging neighbours of the same index. A paragraph end is counted under the next paragraph's
 * format. uniformIndex then tells whether one run covers a range, with a cursor into the runs that
 * only moves forward.
 */
#include "platform/richtext/internal/formatruns.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

FormatRuns::FormatRuns(const QTextDocument &doc, int from, int to)
{
    // Clips each piece to from..to and extends the last run when the piece follows it with the
    // same index.
    const auto add = [&](int start, int end, int index) {
        start = std::max(start, from);
        end = std::min(end, to);
        if (start >= end) return;
        if (!m_runs.empty() && m_runs.back().end == start && m_runs.back().index == index)
            m_runs.back().end = end;
        else
            m_runs.push_back({start, end, index});
    };
    for (QTextBlock b = doc.findBlock(from); b.isValid(); b = b.next()) {
        const int blockStart = b.position();
        if (blockStart >= to) break;
        const int textEnd = blockStart + b.length() - 1;
        // A paragraph's fragments follow each other: only the first one's position is looked up.
        int next = -1;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int position = next >= 0 ? next : f.position();
            next = position + f.length();
            if (position >= to) break;
            ++m_fragmentsRead;
            // The fragment is clamped to the paragraph's text, its end excluded, which is added on
            // its own below.
            add(std::max(position, blockStart), std::min(next, textEnd), f.charFormatIndex());
        }
        // The paragraph's end: Qt counts its format as the next paragraph's character format.
        const QTextBlock following = b.next();
        // The last paragraph has no following one, so the document's final end is never added.
        if (following.isValid()) add(textEnd, textEnd + 1, following.charFormatIndex());
    }
}

int FormatRuns::uniformIndex(int from, int to)
{
    while (m_at < m_runs.size() && m_runs[m_at].end <= from) ++m_at;
    // -1 means the range spans two formats or falls outside the runs. m_at never moves back, so
    // from must not decrease between calls.
    if (m_at == m_runs.size() || m_runs[m_at].start > from || m_runs[m_at].end < to) return -1;
    return m_runs[m_at].index;
}

}  // namespace richtext
