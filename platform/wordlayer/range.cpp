/*
 * Reads and edits a document by positions. DocumentData maps a position to its paragraph through
 * the paragraph index, and to its formatted piece through pieceAt. Range, Paragraphs and Font
 * build on those walks. A Range clamps its ends each time they are read, and emits
 * selectionChanged only when its ends are the document's selection. Fragment carries copied text
 * as runs of one format each, and paste writes a fragment back through DocumentData::replace.
 */
#include "platform/wordlayer/document.h"

#include "platform/wordlayer/internal/document_p.h"
#include "platform/wordlayer/internal/runprops.h"

#include <algorithm>

namespace wordlayer {

// --- Fragment -------------------------------------------------------------------------------------

QString Fragment::text() const
{
    QString out;
    for (const FragmentRun &run : runs) out += run.text;
    return out;
}

int Fragment::length() const
{
    int n = 0;
    for (const FragmentRun &run : runs) n += static_cast<int>(run.text.size());
    return n;
}

void Fragment::append(const QString &text, const CharFormat &format)
{
    // Empty text adds no run.
    if (text.isEmpty()) return;
    // Text of the same format as the last run extends that run, so consecutive appends of one
    // format give a single run.
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back({text, format});
}

CharFormat Fragment::formatAt(int i) const
{
    for (const FragmentRun &run : runs) {
        // i counts characters across all runs: with runs of lengths 3 and 2, i=4 is index 1 of the
        // second run.
        if (i >= 0 && i < run.text.size()) return run.format;
        i -= static_cast<int>(run.text.size());
    }
    // An i that is negative or past the last run gives a default CharFormat.
    return {};
}

// --- Reading formats ------------------------------------------------------------------------------

CharFormat DocumentData::formatAt(int pos) const
{
    if (paras.empty()) return {};
    pos = clamp(pos);
    const int i = index.find(pos);
    const Paragraph &p = paras[static_cast<size_t>(i)];
    const int local = pos - index.start(i);
    // A paragraph with no pieces takes its mark's format.
    if (p.pieces.empty()) return p.markFormat;
    // The piece that holds local, else the last one before it.
    const Piece &piece = p.pieces[pieceAt(i, local)];
    if (local >= piece.start && local < piece.start + piece.length) return piece.format;
    // In a gap between pieces, the piece before applies; a position before the piece pieceAt gave
    // takes the mark's format.
    return piece.start < local ? piece.format : p.markFormat;
}

bool DocumentData::eachFormat(int start, int end, const std::function<void(const CharFormat &)> &visit) const
{
    start = clamp(start);
    end = clamp(end);
    // An empty span visits nothing and returns false, which triState and underline use to fall
    // back to the format at the start.
    if (start >= end) return false;
    bool any = false;
    // end - 1 is the last character inside the span, so a span that ends exactly at a paragraph's
    // start does not pull that paragraph in.
    const int first = index.find(start), last = index.find(end - 1);
    for (int i = first; i <= last; ++i) {
        const Paragraph &p = paras[static_cast<size_t>(i)];
        const int ps = index.start(i);
        // a and b are local to paragraph i and may fall below 0 or past its length; the piece
        // tests below clip them.
        const int a = start - ps, b = end - ps;
        // Starts at the piece holding a, with a raised to 0 for later paragraphs, and stops at the
        // first piece that starts at or after b.
        for (size_t n = p.pieces.empty() ? 0 : pieceAt(i, std::max(a, 0)); n < p.pieces.size() && p.pieces[n].start < b;
             ++n) {
            const Piece &piece = p.pieces[n];
            // Skips a piece that ends at or before a, as pieceAt can return when a falls in a gap.
            if (piece.start + piece.length <= a) continue;
            visit(piece.format);
            any = true;
        }
    }
    return any;
}

void DocumentData::eachParagraphPart(int start, int end, const std::function<void(int, int, int)> &visit) const
{
    start = clamp(start);
    end = clamp(end);
    if (start >= end) return;
    const int first = index.find(start), last = index.find(end - 1);
    for (int i = first; i <= last; ++i) {
        const int ps = index.start(i);
        // Gives local bounds in each paragraph: a span 5..12 over a paragraph of length 8 at 0 and
        // one starting at 8 visits (0,5,8), then (1,0,4).
        visit(i, std::max(start, ps) - ps, std::min(end - ps, index.length(i)));
    }
}

// --- Range ----------------------------------------------------------------------------------------

int Range::start() const { return m_ends && m_doc ? m_doc->d->clamp(m_ends->start) : 0; }

// The end never reads as before the start, even when the stored end clamps below the stored start.
int Range::end() const { return m_ends && m_doc ? std::max(start(), m_doc->d->clamp(m_ends->end)) : 0; }

QString Range::text() const
{
    if (!m_doc) return {};
    const DocumentData &d = *m_doc->d;
    QString out;
    out.reserve(characterCount());
    d.eachParagraphPart(start(), end(), [&](int i, int a, int b) {
        // Raw text, with paragraph marks and control characters kept.
        out += QStringView(d.paras[static_cast<size_t>(i)].text).mid(a, b - a);
    });
    return out;
}

void Range::setRange(int start, int end)
{
    if (!m_doc) return;
    const int s = m_doc->d->clamp(start);
    const int e = std::max(s, m_doc->d->clamp(end));
    // The selection is recognised by the identity of its ends, not by their values.
    const bool isSelection = m_ends == m_doc->d->selection;
    if (m_ends->start == s && m_ends->end == e) return;
    m_ends->start = s;
    m_ends->end = e;
    // Only the document's selection emits; other ranges change silently.
    if (isSelection) emit m_doc->selectionChanged();
}

void Range::collapse(Direction direction)
{
    if (direction == Direction::Start)
        setRange(start(), start());
    else
        setRange(end(), end());
}

int Range::moveStart(int count)
{
    if (!m_doc) return 0;
    const int before = start();
    // With start 10, end 12 and count 5, both ends become 15 and 5 is returned; clamping at the
    // document's bounds can shorten the move.
    const int s = m_doc->d->clamp(before + count);
    // The end follows a start moved past it.
    setRange(s, std::max(s, end()));
    return start() - before;
}

int Range::moveEnd(int count)
{
    if (!m_doc) return 0;
    const int before = end();
    const int e = m_doc->d->clamp(before + count);
    // An end moved before the start collapses the range at the new end.
    if (e < start())
        setRange(e, e);
    else
        setRange(start(), e);
    return end() - before;
}

Paragraphs Range::paragraphs() const
{
    if (!m_doc || m_doc->paragraphCount() == 0) return Paragraphs(m_doc, 0, -1);
    const DocumentData &d = *m_doc->d;
    const int s = start(), e = end();
    const int first = d.index.find(s);
    // A collapsed range yields just the paragraph holding its position.
    const int last = e > s ? d.index.find(e - 1) : first;
    return Paragraphs(m_doc, first, last);
}

void Range::select() const
{
    if (!m_doc) return;
    m_doc->selection().setRange(start(), end());
}

Fragment Range::copy() const
{
    Fragment fragment;
    if (!m_doc) return fragment;
    const DocumentData &d = *m_doc->d;
    const int s = start(), e = end();
    if (s >= e) return fragment;
    const int first = d.index.find(s), last = d.index.find(e - 1);
    for (int i = first; i <= last; ++i) {
        const Paragraph &p = d.paras[static_cast<size_t>(i)];
        const int ps = d.index.start(i);
        // b stops at the paragraph's length, which counts its mark character.
        const int a = std::max(s, ps) - ps, b = std::min(e, ps + p.length()) - ps;
        for (size_t n = p.pieces.empty() ? 0 : d.pieceAt(i, a); n < p.pieces.size() && p.pieces[n].start < b; ++n) {
            const Piece &piece = p.pieces[n];
            const int from = std::max(a, piece.start), to = std::min(b, piece.start + piece.length);
            if (from < to) fragment.append(p.text.mid(from, to - from), piece.format);
        }
        // When the range reaches the paragraph's end, its last character, the mark, is copied with
        // the mark's format.
        if (b == p.length()) fragment.append(p.text.right(1), p.markFormat);
    }
    return fragment;
}

PasteStatus Range::paste(const Fragment &fragment)
{
    if (!m_doc || !m_doc->d->open) return PasteStatus::NoDocument;
    // The pair {0,-1} means no paragraph changed until replace fills it in.
    std::pair<int, int> changed{0, -1};
    const int s = start();
    bool selectionMoved = false;
    int insertedAt = s;
    // replace can place the insertion somewhere other than s, and reports that in insertedAt,
    // together with whether it moved the selection.
    const PasteStatus status = m_doc->d->replace(s, end(), fragment, changed, selectionMoved, insertedAt);
    if (status != PasteStatus::Ok) return status;
    // The replaced text is gone; this range now spans what came in.
    const bool isSelection = m_ends == m_doc->d->selection;
    const RangeEnds before = *m_ends;
    m_ends->start = insertedAt;
    m_ends->end = insertedAt + fragment.length();
    // The selection has also moved when this range is the selection and its ends differ from
    // before.
    if (isSelection && (before.start != m_ends->start || before.end != m_ends->end)) selectionMoved = true;
    if (changed.first <= changed.second) emit m_doc->paragraphsChanged(changed.first, changed.second);
    m_doc->setModified(true);
    // selectionChanged comes after paragraphsChanged, so listeners see the new text first.
    if (selectionMoved) emit m_doc->selectionChanged();
    return PasteStatus::Ok;
}

// --- Paragraphs -----------------------------------------------------------------------------------

Range Paragraphs::item(int n) const
{
    if (!m_doc) return {};
    // n counts from 1; an n out of range gives an empty range at position 0.
    if (n < 1 || n > count()) return m_doc->makeRange(0, 0);
    const int i = m_first + n - 1;
    const int s = m_doc->d->index.start(i);
    // The range spans the whole paragraph, its mark included.
    return m_doc->makeRange(s, s + m_doc->d->index.length(i));
}

// --- Font -----------------------------------------------------------------------------------------

Font::Font(const Range &range) : m_doc(range.document()), m_start(range.start()), m_end(range.end()) {}

namespace {

// Gives True, False or Mixed over the formats of every piece in the span; a span with no pieces,
// such as a collapsed one, takes the value at its start.
template <typename Get>
Tri triState(const DocumentData &d, int start, int end, Get get)
{
    bool seenTrue = false, seenFalse = false;
    if (!d.eachFormat(start, end, [&](const CharFormat &f) { (get(f) ? seenTrue : seenFalse) = true; }))
        return get(d.formatAt(start)) ? Tri::True : Tri::False;
    return seenTrue && seenFalse ? Tri::Mixed : seenTrue ? Tri::True : Tri::False;
}

}  // namespace

// Returns early without an open document, applies body to each run-properties node in the span
// through DocumentData::format, and signals and marks the document modified only when some
// paragraph changed.
#define WORDLAYER_APPLY(body)                                                                                          \
    do {                                                                                                               \
        if (!m_doc || !m_doc->d->open) return;                                                                         \
        DocumentData &d = *m_doc->d;                                                                                   \
        const WordNames &w = *d.w;                                                                                     \
        const auto changed = d.format(m_start, m_end, [&](pugi::xml_node rPr) { body; });                              \
        if (changed.first <= changed.second) {                                                                         \
            emit m_doc->paragraphsChanged(changed.first, changed.second);                                              \
            m_doc->setModified(true);                                                                                  \
        }                                                                                                              \
    } while (false)

void Font::setColorIndex(int index)
{
    // An index that is not a colour index changes nothing.
    if (!isColorIndex(index)) return;
    const std::optional<QRgb> color = colorOfIndex(index);
    WORDLAYER_APPLY(writeColor(rPr, w, color));
}

void Font::setColor(QRgb color) { WORDLAYER_APPLY(writeColor(rPr, w, color)); }

void Font::setUnderline(int code)
{
    if (!isUnderlineCode(code)) return;
    WORDLAYER_APPLY(writeUnderline(rPr, w, code));
}

void Font::setBold(bool on) { WORDLAYER_APPLY(writeBold(rPr, w, on)); }

void Font::setItalic(bool on) { WORDLAYER_APPLY(writeItalic(rPr, w, on)); }

#undef WORDLAYER_APPLY

Tri Font::bold() const
{
    if (!m_doc) return Tri::False;
    return triState(*m_doc->d, m_start, m_end, [](const CharFormat &f) { return f.bold; });
}

Tri Font::italic() const
{
    if (!m_doc) return Tri::False;
    return triState(*m_doc->d, m_start, m_end, [](const CharFormat &f) { return f.italic; });
}

std::optional<int> Font::underline() const
{
    if (!m_doc) return 0;
    const DocumentData &d = *m_doc->d;
    std::optional<int> code;
    bool mixed = false;
    const bool any = d.eachFormat(m_start, m_end, [&](const CharFormat &f) {
        // Any piece whose code differs from the one before marks the span mixed.
        if (code && *code != f.underline) mixed = true;
        code = f.underline;
    });
    if (!any) return d.formatAt(m_start).underline;
    // Mixed underline comes back as nullopt.
    if (mixed) return std::nullopt;
    return code;
}

}  // namespace wordlayer
