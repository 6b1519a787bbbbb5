// Styles merged over many ranges in a few edits: the marks of a whole term check.
#include "platform/richtext/richtextbox.h"

#include "platform/richtext/internal/blockindex.h"
#include "platform/richtext/internal/formatruns.h"
#include "platform/richtext/internal/programedit.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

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
// out once for each pair the ranges of an edit meet. Setting it gives the document that merging the
// style gives, without a merge and a search of the document's formats for every range. Only the pairs
// met take room, so that a document of many fonts with a few hits in each costs its hits, not its
// formats times the styles; an edit's own table keeps that room to a few thousand pairs.
class MergedFormats {
public:
    MergedFormats(const QTextDocument &doc, const std::vector<QTextCharFormat> &styles) : m_doc(doc), m_styles(styles)
    {
    }

    int64_t entries() const { return static_cast<int64_t>(m_pairs.size()); }

    // Null when the range is to be merged: a format the collection does not hold, or one of an object,
    // whose index Qt keeps apart when a format is set.
    const QTextCharFormat *of(int index, int style)
    {
        const uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(index)) * m_styles.size() + static_cast<uint64_t>(style);
        const auto [at, added] = m_pairs.try_emplace(key);
        if (added) at->second = merge(index, style);
        return at->second ? &*at->second : nullptr;
    }

private:
    std::optional<QTextCharFormat> merge(int index, int style) const
    {
        // The collection's list is shared, not copied, and let go before the next change adds to it.
        const QList<QTextFormat> formats = m_doc.allFormats();
        if (index < 0 || index >= formats.size()) return std::nullopt;
        QTextFormat f = formats.at(index);
        if (!f.isCharFormat() || f.hasProperty(QTextFormat::ObjectIndex)) return std::nullopt;
        f.merge(m_styles[static_cast<std::size_t>(style)]);
        QTextCharFormat merged = f.toCharFormat();
        // A comparison works out the format's hash and keeps it; the copies Qt makes of the format for
        // every range then start from it instead of hashing every property again.
        [[maybe_unused]] const bool same = merged == formats.at(index);
        return merged;
    }

    const QTextDocument &m_doc;
    const std::vector<QTextCharFormat> &m_styles;
    // By format index and style; a node's value stays where it is while others are added.
    std::unordered_map<uint64_t, std::optional<QTextCharFormat>> m_pairs;
};

}  // namespace

void RichTextBox::mergeStyles(std::span<const CharStyle> styles, std::span<const StyledRange> ranges,
                              const std::function<void()> &between)
{
    std::vector<QTextCharFormat> formats;
    for (const CharStyle &s : styles) formats.push_back(formatOf(s));

    // Box ranges to document ranges in one walk forward through the paragraphs (a format change does not
    // change them, so the index holds for the whole batch).
    const int length = TextLength();
    std::vector<DocumentRange> targets;
    targets.reserve(ranges.size());
    BlockIndex::ForwardBox paragraphs(*m_index);
    bool inOrder = true;
    for (const StyledRange &r : ranges) {
        if (r.style < 0 || static_cast<std::size_t>(r.style) >= formats.size() || r.start < 0 || r.length <= 0 ||
            r.start >= length)
            continue;
        const int end = r.length > length - r.start ? length : r.start + r.length;
        const int docStart = BlockIndex::docStartIn(paragraphs.find(r.start), r.start);
        const int docEnd = BlockIndex::docEndIn(paragraphs.find(end), end);
        if (!targets.empty() && docStart < targets.back().end) inOrder = false;
        targets.push_back({docStart, docEnd, r.style});
    }

    // The formats the ranges meet, read once before the first change: valid while the ranges go forward
    // without overlapping (each change then leaves the characters of the ranges after it as they were),
    // through every edit of the batch. Read again for each edit, a long paragraph would be walked from
    // its start each time.
    std::optional<FormatRuns> runs;
    if (inOrder && !targets.empty()) runs.emplace(*m_doc, targets.front().start, targets.back().end);
    // About 15 ms of merging an edit's ranges, the pump's own interval.
    constexpr std::size_t kSlice = 8192;
    const std::span<const DocumentRange> all(targets);
    for (std::size_t at = 0; at < all.size(); at += kSlice) {
        ProgramEdit edit(m_doc.get());
        MergedFormats merged(*m_doc, formats);
        QTextCursor cursor(m_doc.get());
        // Inside the edit a cursor move costs no line layout, and a view lays the document out once at its
        // end.
        cursor.beginEditBlock();
        for (const DocumentRange &r : all.subspan(at, std::min(kSlice, all.size() - at))) {
            cursor.setPosition(r.start);
            cursor.setPosition(r.end, QTextCursor::KeepAnchor);
            const int index = runs && r.end > r.start ? runs->uniformIndex(r.start, r.end) : -1;
            if (const QTextCharFormat *whole = index >= 0 ? merged.of(index, r.style) : nullptr)
                cursor.setCharFormat(*whole);
            else
                cursor.mergeCharFormat(formats[static_cast<std::size_t>(r.style)]);
        }
        cursor.endEditBlock();
        m_mergeWork.formatEntries += merged.entries();
        if (between) between();
    }
    if (runs) m_mergeWork.fragmentsRead += static_cast<int64_t>(runs->fragmentsRead());
}

}  // namespace richtext
