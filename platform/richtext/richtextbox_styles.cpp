// Styles merged over many ranges in one edit: the marks of a whole term check.
#include "platform/richtext/richtextbox.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/internal/blockindex.h"
#include "platform/richtext/internal/formatruns.h"
#include "platform/richtext/internal/programedit.h"

#include <QTextBlock>
#include <QTextDocument>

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
    int block;    // the paragraph of the start
    int textEnd;  // the document position of that paragraph's end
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

// Characters that QTextCursor::insertText would turn into paragraph or frame ends.
bool holdsBreaks(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1) return true;
    }
    return false;
}

// The ranges at `first` that lie in one fragment reaching to the end of its paragraph are written anew:
// the fragment's text taken out once and put back piece by piece, each range in its merged format. Qt
// then adds each piece at the end of the paragraph instead of splitting the document's fragments twice
// a range, and joins neighbouring pieces of one format as setting the formats would (text put in is
// never joined with the fragment before it, so a first range that setting would join to it is left to
// the ranges' own path). Returns the range after those written, or `first` when none are.
std::size_t rewriteFragment(QTextDocument &doc, QTextCursor &cursor, const std::vector<DocumentRange> &targets,
                            std::size_t first, MergedFormats &merged)
{
    constexpr std::size_t kMinRanges = 2;  // below, taking the text out costs more than it saves
    const DocumentRange &head = targets[first];
    std::size_t last = first;
    while (last < targets.size() && targets[last].block == head.block && targets[last].end <= head.textEnd &&
           targets[last].end > targets[last].start)
        ++last;
    if (last - first < kMinRanges) return first;

    const QTextBlock block = doc.findBlockByNumber(head.block);
    if (block.position() + block.length() - 1 != head.textEnd) return first;
    QTextFragment before, fragment;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() + f.length() > head.start) {
            fragment = f;
            break;
        }
        before = f;
    }
    const int from = fragment.position();
    if (!fragment.isValid() || from > head.start || from + fragment.length() != head.textEnd) return first;
    const int index = fragment.charFormatIndex();
    for (std::size_t i = first; i < last; ++i)
        if (!merged.of(index, targets[i].style)) return first;
    if (head.start == from && before.isValid() && before.charFormat() == *merged.of(index, head.style)) return first;
    const QString text = fragment.text();
    if (holdsBreaks(text)) return first;

    const QTextCharFormat kept = fragment.charFormat();
    cursor.setPosition(from);
    cursor.setPosition(head.textEnd, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    int at = from;
    for (std::size_t i = first; i < last; ++i) {
        const DocumentRange &r = targets[i];
        if (r.start > at) cursor.insertText(text.mid(at - from, r.start - at), kept);
        cursor.insertText(text.mid(r.start - from, r.end - r.start), *merged.of(index, r.style));
        at = r.end;
    }
    if (head.textEnd > at) cursor.insertText(text.mid(at - from, head.textEnd - at), kept);
    return last;
}

}  // namespace

void RichTextBox::mergeStyles(std::span<const CharStyle> styles, std::span<const StyledRange> ranges)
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
        const BlockIndex::Hit startHit = paragraphs.find(r.start);
        const int docStart = BlockIndex::docStartIn(startHit, r.start);
        const int docEnd = BlockIndex::docEndIn(paragraphs.find(end), end);
        if (!targets.empty() && docStart < targets.back().end) inOrder = false;
        targets.push_back({docStart, docEnd, r.style, startHit.block, startHit.docStart + startHit.length - 1});
    }

    ProgramEdit edit(m_doc.get());
    // The formats the ranges meet, read before the first change: valid while the ranges go forward
    // without overlapping (each change then leaves the characters of the ranges after it as they were).
    std::optional<FormatRuns> runs;
    if (inOrder && !targets.empty()) runs.emplace(*m_doc, targets.front().start, targets.back().end);
    MergedFormats merged(*m_doc, formats);
    QTextCursor cursor(m_doc.get());
    // Text is written anew only where no view shows it; the box's own selection is put back after.
    const bool rewrite = runs && isModelDocument(*m_doc);
    const int anchor = m_cursor.anchor(), position = m_cursor.position();
    // Inside the edit a cursor move costs no line layout, and a view lays the document out once at its end.
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < targets.size();) {
        if (rewrite) {
            const std::size_t next = rewriteFragment(*m_doc, cursor, targets, i, merged);
            if (next != i) {
                i = next;
                continue;
            }
        }
        const DocumentRange &r = targets[i++];
        cursor.setPosition(r.start);
        cursor.setPosition(r.end, QTextCursor::KeepAnchor);
        const int index = runs && r.end > r.start ? runs->uniformIndex(r.start, r.end) : -1;
        if (const QTextCharFormat *whole = index >= 0 ? merged.of(index, r.style) : nullptr)
            cursor.setCharFormat(*whole);
        else
            cursor.mergeCharFormat(formats[static_cast<std::size_t>(r.style)]);
    }
    cursor.endEditBlock();
    if (rewrite && (m_cursor.anchor() != anchor || m_cursor.position() != position))
        placeCursor(m_cursor, anchor, position);
}

}  // namespace richtext
