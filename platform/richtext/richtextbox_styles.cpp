// Styles merged over many ranges in one edit: the marks of a whole term check.
#include "platform/richtext/richtextbox.h"

#include "platform/richtext/internal/blockindex.h"
#include "platform/richtext/internal/formatruns.h"
#include "platform/richtext/internal/programedit.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace richtext {

namespace {

QTextCharFormat formatOf(const CharStyle &s)
{
    QTextCharFormat f;
    if (s.color && s.color->isValid()) f.setForeground(*s.color);
    if (s.underline) f.setFontUnderline(*s.underline);
    if (s.bold) f.setFontWeight(*s.bold ? QFont::Bold : QFont::Normal);
    if (s.italic) f.setFontItalic(*s.italic);
    return f;
}

struct DocumentRange {
    int start, end, style;
};

// What a range whose characters share one format becomes: that format merged with the style, worked
// out once for each pair. Setting it gives the document that merging the style gives, without a merge
// and a search of the document's formats for every range.
class MergedFormats {
public:
    MergedFormats(const QTextDocument &doc, const std::vector<QTextCharFormat> &styles)
        : m_styles(styles), m_formats(doc.allFormats())
    {
        const std::size_t pairs = static_cast<std::size_t>(m_formats.size()) * styles.size();
        m_merged.resize(pairs);
        m_state.resize(pairs, State::Unknown);
    }

    int64_t entries() const { return static_cast<int64_t>(m_merged.size()); }

    // Null when the range is to be merged: a format the collection did not hold when the batch began,
    // or one of an object, whose index Qt keeps apart when a format is set.
    const QTextCharFormat *of(int index, int style)
    {
        if (index < 0 || index >= m_formats.size()) return nullptr;
        const std::size_t at = static_cast<std::size_t>(index) * m_styles.size() + static_cast<std::size_t>(style);
        if (m_state[at] == State::Unknown) {
            QTextFormat f = m_formats.at(index);
            if (!f.isCharFormat() || f.hasProperty(QTextFormat::ObjectIndex)) {
                m_state[at] = State::Merge;
            } else {
                f.merge(m_styles[static_cast<std::size_t>(style)]);
                m_merged[at] = f.toCharFormat();
                // A comparison works out the format's hash and keeps it; the copies Qt makes of the
                // format for every range then start from it instead of hashing every property again.
                [[maybe_unused]] const bool same = m_merged[at] == m_formats.at(index);
                m_state[at] = State::Set;
            }
        }
        return m_state[at] == State::Set ? &m_merged[at] : nullptr;
    }

private:
    enum class State : unsigned char { Unknown, Set, Merge };
    const std::vector<QTextCharFormat> &m_styles;
    const QList<QTextFormat> m_formats;
    std::vector<QTextCharFormat> m_merged;  // by format index, then style
    std::vector<State> m_state;
};

}  // namespace

void RichTextBox::mergeStyles(std::span<const CharStyle> styles, std::span<const StyledRange> ranges,
                              const std::function<void()> &between)
{
    // About 15 ms of merging a slice, the pump's own interval.
    constexpr std::size_t kSlice = 8192;
    std::vector<QTextCharFormat> formats;
    for (const CharStyle &s : styles) formats.push_back(formatOf(s));

    for (std::size_t at = 0; at < ranges.size(); at += kSlice) {
        const std::span<const StyledRange> slice = ranges.subspan(at, std::min(kSlice, ranges.size() - at));
        // Box ranges to document ranges in one walk forward through the paragraphs (a format change does
        // not change them, so the index holds for the whole slice).
        const int length = TextLength();
        std::vector<DocumentRange> targets;
        targets.reserve(slice.size());
        BlockIndex::ForwardBox paragraphs(*m_index);
        bool inOrder = true;
        for (const StyledRange &r : slice) {
            if (r.style < 0 || static_cast<std::size_t>(r.style) >= formats.size() || r.start < 0 || r.length <= 0 ||
                r.start >= length)
                continue;
            const int end = r.length > length - r.start ? length : r.start + r.length;
            const int docStart = BlockIndex::docStartIn(paragraphs.find(r.start), r.start);
            const int docEnd = BlockIndex::docEndIn(paragraphs.find(end), end);
            if (!targets.empty() && docStart < targets.back().end) inOrder = false;
            targets.push_back({docStart, docEnd, r.style});
        }

        ProgramEdit edit(m_doc.get());
        // The formats the ranges meet, read before the first change: valid while the ranges go forward
        // without overlapping (each change then leaves the characters of the ranges after it as they were).
        std::optional<FormatRuns> runs;
        if (inOrder && !targets.empty()) runs.emplace(*m_doc, targets.front().start, targets.back().end);
        MergedFormats merged(*m_doc, formats);
        QTextCursor cursor(m_doc.get());
        // Inside the edit a cursor move costs no line layout, and a view lays the document out once at its
        // end.
        cursor.beginEditBlock();
        for (const DocumentRange &r : targets) {
            cursor.setPosition(r.start);
            cursor.setPosition(r.end, QTextCursor::KeepAnchor);
            const int index = runs && r.end > r.start ? runs->uniformIndex(r.start, r.end) : -1;
            if (const QTextCharFormat *whole = index >= 0 ? merged.of(index, r.style) : nullptr)
                cursor.setCharFormat(*whole);
            else
                cursor.mergeCharFormat(formats[static_cast<std::size_t>(r.style)]);
        }
        cursor.endEditBlock();
        if (runs) m_mergeWork.fragmentsRead += static_cast<int64_t>(runs->fragmentsRead());
        m_mergeWork.formatEntries += merged.entries();
        if (between) between();
    }
}

}  // namespace richtext
