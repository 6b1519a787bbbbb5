// Edits of the main part. They work on whole w:r elements: a run is split where an edit starts or
// ends, the runs in between are changed or removed, new runs are inserted beside the old ones, and
// runs left alike by the edit are joined again. Nothing else of document.xml is touched.

#include "platform/wordlayer/internal/document_p.h"
#include "platform/wordlayer/internal/joinlog.h"
#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/runprops.h"
#include "platform/wordlayer/internal/story.h"

#include <QScopeGuard>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace wordlayer {

namespace {

void preserveSpace(pugi::xml_node t)
{
    if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

enum class CharClass { Plain, Special, Mark, Object, Bad };

CharClass classify(char16_t c)
{
    switch (c) {
    case kTabChar:
    case kLineBreakChar:
    case kPageBreakChar:
    case kColumnBreakChar:
    case kNoBreakHyphenChar:
    case kSoftHyphenChar: return CharClass::Special;
    case kParagraphMarkChar:
    case kCellMarkChar:
    case u'\n': return CharClass::Mark;
    case kObjectChar: return CharClass::Object;
    case 0xFFFE:
    case 0xFFFF: return CharClass::Bad;
    default: return c < 0x20 ? CharClass::Bad : CharClass::Plain;
    }
}

PasteStatus checkFragment(const Fragment &fragment)
{
    for (const FragmentRun &run : fragment.runs) {
        const QString &t = run.text;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            // A lone surrogate cannot be written as UTF-8 and would change the text's length.
            if (QChar::isHighSurrogate(c)) {
                if (i + 1 >= t.size() || !t[i + 1].isLowSurrogate()) return PasteStatus::BadText;
                ++i;
                continue;
            }
            if (QChar::isLowSurrogate(c)) return PasteStatus::BadText;
            switch (classify(c)) {
            case CharClass::Mark: return PasteStatus::CrossesMark;
            case CharClass::Object: return PasteStatus::CrossesObject;
            case CharClass::Bad: return PasteStatus::BadText;
            default: break;
            }
        }
    }
    return PasteStatus::Ok;
}

std::string printed(const pugi::xml_node &n)
{
    if (!n) return {};
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

// Properties and the indentation of a pretty-printed file are not content of a run.
bool isContent(const pugi::xml_node &c, const WordNames &w)
{
    if (c.type() == pugi::node_element) return w.rPr != c.name();
    if (c.type() == pugi::node_pcdata) {
        for (const char *s = c.value(); *s; ++s)
            if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return true;
        return false;
    }
    return false;
}

// The byte length of the well-formed UTF-8 sequence at s (0 at the end or for anything else), and the
// UTF-16 units it stands for.
size_t utf8Step(const char *s, int &units)
{
    const auto c = static_cast<unsigned char>(s[0]);
    auto next = [&](size_t n) { return static_cast<unsigned char>(s[n]); };
    auto continuation = [&](size_t n) { return (next(n) & 0xC0) == 0x80; };
    units = 1;
    if (c == 0) return 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF && continuation(1)) return 2;
    if (c >= 0xE0 && c <= 0xEF && continuation(1) && continuation(2)) {
        if ((c == 0xE0 && next(1) < 0xA0) || (c == 0xED && next(1) >= 0xA0)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && continuation(1) && continuation(2) && continuation(3)) {
        if ((c == 0xF0 && next(1) < 0x90) || (c == 0xF4 && next(1) >= 0x90)) return 0;
        units = 2;
        return 4;
    }
    return 0;
}

pugi::xml_node previousElement(pugi::xml_node n)
{
    do n = n.previous_sibling();
    while (n && n.type() != pugi::node_element);
    return n;
}

pugi::xml_node nextElement(pugi::xml_node n)
{
    do n = n.next_sibling();
    while (n && n.type() != pugi::node_element);
    return n;
}

bool continues(const pugi::xml_node &t) { return static_cast<bool>(t.attribute(kContinuesText)); }

bool hasContentBefore(const pugi::xml_node &run, const pugi::xml_node &item, const WordNames &w)
{
    for (pugi::xml_node c = run.first_child(); c && c != item; c = c.next_sibling())
        if (isContent(c, w)) return true;
    return false;
}

// The ruby base that holds base's ruby, when rubies nest.
pugi::xml_node enclosingRubyBase(const pugi::xml_node &base, const WordNames &w)
{
    return rubyBaseOf(base.parent().parent(), w);
}

// Whether run stands in base, directly or in a ruby nested in it.
bool inRubyBase(const pugi::xml_node &run, const pugi::xml_node &base, const WordNames &w)
{
    for (pugi::xml_node b = rubyBaseOf(run, w); b; b = enclosingRubyBase(b, w))
        if (b == base) return true;
    return false;
}

}  // namespace

int DocumentData::alignToCodePoint(int paragraph, int local) const
{
    const QString &text = paras[static_cast<size_t>(paragraph)].text;
    if (local > 0 && local < text.size() && text[local - 1].isHighSurrogate() && text[local].isLowSurrogate())
        return local - 1;
    return local;
}

pugi::xml_node DocumentData::splitRunBefore(pugi::xml_node run, pugi::xml_node item)
{
    pugi::xml_node second = run.parent().insert_child_after(w->r.c_str(), run);
    for (pugi::xml_attribute a = run.first_attribute(); a; a = a.next_attribute())
        second.append_attribute(a.name()) = a.value();
    if (pugi::xml_node rPr = run.child(w->rPr.c_str())) second.append_copy(rPr);
    for (pugi::xml_node n = item; n;) {
        const pugi::xml_node next = n.next_sibling();
        second.append_move(n);
        n = next;
    }
    return second;
}

size_t DocumentData::pieceAt(int paragraph, int local) const
{
    const std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    const auto after = std::upper_bound(pieces.begin(), pieces.end(), local,
                                        [](int pos, const Piece &piece) { return pos < piece.start; });
    return after == pieces.begin() ? 0 : static_cast<size_t>(after - pieces.begin()) - 1;
}

std::pair<size_t, size_t> DocumentData::piecesWithin(int paragraph, int a, int b) const
{
    const std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    const auto first = std::lower_bound(pieces.begin(), pieces.end(), a,
                                        [](const Piece &piece, int pos) { return piece.start < pos; });
    const auto last =
        std::lower_bound(first, pieces.end(), b, [](const Piece &piece, int pos) { return piece.start < pos; });
    return {static_cast<size_t>(first - pieces.begin()), static_cast<size_t>(last - pieces.begin())};
}

bool DocumentData::headMovable(const pugi::xml_node &run, const pugi::xml_node &item) const
{
    // Only elements, the properties first: the two ways of cutting then write the same runs.
    for (pugi::xml_node c = run.first_child(); c && c != item; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) return false;
        if (w->rPr == c.name() && c != run.first_child()) return false;
    }
    return true;
}

bool DocumentData::headSmaller(const pugi::xml_node &run, const pugi::xml_node &item) const
{
    // Both halves are walked at once, so the walk ends within the smaller one.
    for (pugi::xml_node before = run.first_child(), after = item;;
         before = before.next_sibling(), after = after.next_sibling()) {
        if (before == item) return true;
        if (!after) return false;
    }
}

pugi::xml_node DocumentData::moveHead(pugi::xml_node run, pugi::xml_node item)
{
    pugi::xml_node first = run.parent().insert_child_before(w->r.c_str(), run);
    for (pugi::xml_attribute a = run.first_attribute(); a; a = a.next_attribute())
        first.append_attribute(a.name()) = a.value();
    const pugi::xml_node rPr = w->rPr == run.first_child().name() ? run.first_child() : pugi::xml_node();
    if (rPr) first.append_copy(rPr);
    for (pugi::xml_node n = run.first_child(); n && n != item;) {
        const pugi::xml_node next = n.next_sibling();
        if (n != rPr) first.append_move(n);
        n = next;
    }
    return first;
}

bool DocumentData::boundary(int paragraph, int local)
{
    Paragraph &para = paras[static_cast<size_t>(paragraph)];
    if (para.pieces.empty()) return false;
    const size_t k = pieceAt(paragraph, local);
    const Piece piece = para.pieces[k];
    if (local < piece.start || local >= piece.start + piece.length) return false;
    if (piece.run == piece.item) return false;  // an object directly in the paragraph is its own unit
    pugi::xml_node run = piece.run, cutItem = piece.item;
    size_t firstAfter = k;  // the first piece after the cut
    if (local > piece.start && piece.length > 2 * kChunkUnits && chunkText(paragraph, k))
        return boundary(paragraph, local);
    if (local > piece.start) {
        // Inside a w:t: cut its text in two and the run between the halves. The head goes into a new
        // w:t that takes over the attributes (kJoinedText holds for it, the last w:t of its half); the
        // w:t keeps the tail, in its own buffer where it fits.
        pugi::xml_node tail = piece.item;
        const int cut = local - piece.start;
        pugi::xml_node head = run.insert_child_before(w->t.c_str(), tail);
        for (pugi::xml_attribute a = tail.first_attribute(); a; a = a.next_attribute())
            head.append_attribute(a.name()) = a.value();
        while (tail.first_attribute()) tail.remove_attribute(tail.first_attribute());
        splitText(tail, head, cut);
        preserveSpace(head);
        preserveSpace(tail);
        Piece rest = piece;
        rest.start = local;
        rest.length = piece.length - cut;
        para.pieces[k].item = head;
        para.pieces[k].length = cut;
        para.pieces.insert(para.pieces.begin() + static_cast<std::ptrdiff_t>(k) + 1, rest);
        firstAfter = k + 1;
    } else if (hasContentBefore(piece.run, piece.item, *w)) {
        if (pugi::xml_node item = piece.item; continues(item)) {
            // The text that the chunks kept together is cut here: both halves stand on their own.
            item.remove_attribute(kContinuesText);
            preserveSpace(item);
            if (const pugi::xml_node before = previousElement(item); before && w->t == before.name())
                preserveSpace(before);
        }
    } else {
        return false;
    }
    // The smaller half of the run goes into a new run (the half before the cut only where that gives
    // the same XML): a text cut again and again from its start, or from its end, moves a few children
    // each time, not the rest of the text. The pieces of the moved half take the new run; the text is
    // as it was.
    if (headSmaller(run, cutItem) && headMovable(run, cutItem)) {
        const pugi::xml_node first = moveHead(run, cutItem);
        for (size_t n = firstAfter; n-- > 0 && para.pieces[n].run == run;) para.pieces[n].run = first;
    } else {
        const pugi::xml_node second = splitRunBefore(run, cutItem);
        for (size_t n = firstAfter; n < para.pieces.size() && para.pieces[n].run == run; ++n)
            para.pieces[n].run = second;
    }
    xmlDirty = true;
    return true;
}

void DocumentData::splitText(pugi::xml_node text, pugi::xml_node head, int cut)
{
    // The cut is found in the UTF-8 itself, so that the text is not converted as a whole at every cut;
    // anything the walk does not take for well-formed UTF-8 goes the way of the reader's decoding.
    const char *bytes = text.text().get();
    size_t at = 0;
    int units = 0;
    while (units < cut) {
        int step = 0;
        const size_t length = utf8Step(bytes + at, step);
        if (length == 0 || units + step > cut) break;
        at += length;
        units += step;
    }
    if (units == cut) {
        head.text().set(std::string(bytes, at).c_str());
        const std::string rest(bytes + at);
        text.text().set(rest.c_str());
        return;
    }
    const QString whole = QString::fromUtf8(bytes);
    head.text().set(whole.left(cut).toUtf8().constData());
    text.text().set(whole.mid(cut).toUtf8().constData());
}

bool DocumentData::chunkText(int paragraph, size_t k)
{
    std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    const Piece piece = pieces[k];
    const char *bytes = piece.item.text().get();
    // Chunk ends at code point boundaries, as byte offsets and unit counts.
    std::vector<std::pair<size_t, int>> ends;
    size_t at = 0, chunkStart = 0;
    int units = 0;
    while (bytes[at]) {
        int step = 0;
        const size_t length = utf8Step(bytes + at, step);
        if (length == 0) return false;
        at += length;
        units += step;
        if (at - chunkStart >= kChunkBytes) {
            ends.emplace_back(at, units);
            chunkStart = at;
        }
    }
    if (units != piece.length) return false;
    if (ends.empty() || ends.back().first != at) ends.emplace_back(at, units);
    if (ends.size() < 2) return false;

    std::vector<Piece> parts;
    pugi::xml_node previous = piece.item;
    size_t from = ends.front().first;
    int start = ends.front().second;
    for (size_t n = 1; n < ends.size(); ++n) {
        pugi::xml_node run = piece.run;
        pugi::xml_node t = run.insert_child_after(w->t.c_str(), previous);
        t.append_attribute(kContinuesText) = "";
        t.text().set(std::string(bytes + from, ends[n].first - from).c_str());
        Piece part = piece;
        part.item = t;
        part.start = piece.start + start;
        part.length = ends[n].second - start;
        parts.push_back(part);
        previous = t;
        from = ends[n].first;
        start = ends[n].second;
    }
    pieces[k].length = ends.front().second;
    piece.item.text().set(std::string(bytes, ends.front().first).c_str());
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(k) + 1, parts.begin(), parts.end());
    xmlDirty = true;
    chunked = true;
    return true;
}

std::vector<pugi::xml_node> DocumentData::isolate(int paragraph, int a, int b)
{
    boundary(paragraph, b);
    boundary(paragraph, a);
    // Objects get runs of their own, so that what changes the text around them never touches them.
    std::vector<int> objectEdges;
    {
        const auto [first, last] = piecesWithin(paragraph, a, b);
        for (size_t n = first; n < last; ++n) {
            const Piece &piece = paras[static_cast<size_t>(paragraph)].pieces[n];
            if (piece.kind == PieceKind::Object) {
                objectEdges.push_back(piece.start);
                objectEdges.push_back(piece.start + 1);
            }
        }
    }
    for (int edge : objectEdges) boundary(paragraph, edge);

    std::vector<pugi::xml_node> runs;
    const auto [first, last] = piecesWithin(paragraph, a, b);
    for (size_t n = first; n < last; ++n) {
        const Piece &piece = paras[static_cast<size_t>(paragraph)].pieces[n];
        if (piece.start + piece.length > b) continue;
        if (piece.kind == PieceKind::Object || piece.run == piece.item) continue;
        if (runs.empty() || runs.back() != piece.run) runs.push_back(piece.run);
    }
    return runs;
}

bool DocumentData::joinable(const pugi::xml_node &a, const pugi::xml_node &b, const StoryReader &reader,
                            std::string_view paraStyle) const
{
    if (!a || !b || w->r != a.name() || w->r != b.name()) return false;
    auto plain = [&](const pugi::xml_node &run) {
        for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !(w->rPr == c.name() || w->t == c.name())) return false;
            if (c.attribute(kJoinedText)) return true;  // the rest continues this text
        }
        return true;
    };
    if (printed(a.child(w->rPr.c_str())) != printed(b.child(w->rPr.c_str()))) {
        // LibreOffice puts a ruby's reading over the first run of its base only: runs of a base whose
        // characters look alike are one run, whatever their properties spell.
        const pugi::xml_node base = rubyBaseOf(a, *w);
        if (!base || base != rubyBaseOf(b, *w) || reader.runFormat(a, paraStyle) != reader.runFormat(b, paraStyle))
            return false;
    }
    return plain(a) && plain(b);
}

bool DocumentData::join(int paragraph, const std::vector<pugi::xml_node> &touched, size_t &first, size_t &last)
{
    bool merged = false;
    std::unordered_set<pugi::xml_node_struct *> alive;
    for (const pugi::xml_node &run : touched) alive.insert(run.internal_object());
    std::unordered_set<pugi::xml_node_struct *> edited = alive;
    JoinLog log(*w);
    const StoryReader reader(*w, styles);
    const std::string_view paraStyle = reader.paragraphStyle(paras[static_cast<size_t>(paragraph)].node);
    const auto joinable = [&](const pugi::xml_node &a, const pugi::xml_node &b) {
        return this->joinable(a, b, reader, paraStyle);
    };

    // Makes one run of into and from, its neighbour after it, and returns it. Runs that only look alike
    // keep the properties the document had, not those an edit wrote.
    auto absorb = [&](pugi::xml_node into, pugi::xml_node from) {
        const pugi::xml_node intoProps = into.child(w->rPr.c_str()), fromProps = from.child(w->rPr.c_str());
        const pugi::xml_node props = edited.count(into.internal_object()) && !edited.count(from.internal_object()) &&
                                             printed(intoProps) != printed(fromProps)
                                         ? fromProps
                                         : intoProps;
        pugi::xml_node kept = log.absorb(into, from);
        const pugi::xml_node gone = kept == into ? from : into;
        if (const pugi::xml_node keptProps = kept.child(w->rPr.c_str());
            keptProps != props && printed(keptProps) != printed(props)) {
            if (keptProps) kept.remove_child(keptProps);
            if (props) kept.prepend_copy(props);
        }
        if (alive.erase(gone.internal_object())) alive.insert(kept.internal_object());
        if (edited.count(gone.internal_object())) edited.insert(kept.internal_object());
        gone.parent().remove_child(gone);
        merged = true;
        return kept;
    };

    for (const pugi::xml_node &start : touched) {
        if (!alive.count(start.internal_object())) continue;
        pugi::xml_node run = start;
        if (const pugi::xml_node prev = previousElement(run); joinable(prev, run)) run = absorb(prev, run);
        for (pugi::xml_node next = nextElement(run); joinable(run, next); next = nextElement(run)) {
            const bool wasTouched = alive.count(next.internal_object()) > 0;
            run = absorb(run, next);
            if (!wasTouched) break;  // one untouched neighbour at most
        }
    }
    log.flushAll();
    chunked = chunked || log.madeChunks();
    if (!merged) return false;
    // The pieces that merging changes: those of the runs that went, and the piece beside them of each
    // run that stayed (text may have gone into its w:t); the other pieces of a run that stayed are as
    // they were, so that a run that grows at every join costs no more each time.
    std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    while (first > 0 && log.absorbed(pieces[first - 1].run)) --first;
    if (first > 0) --first;
    while (last < pieces.size() && log.absorbed(pieces[last].run)) ++last;
    if (last < pieces.size()) ++last;
    rejoinPieces(pieces, first, last, log);
    return true;
}

void DocumentData::refreshFormats(int paragraph, size_t first, size_t last)
{
    Paragraph &para = paras[static_cast<size_t>(paragraph)];
    const StoryReader reader(*w, styles);
    const std::string_view paraStyle = reader.paragraphStyle(para.node);
    pugi::xml_node run;
    CharFormat format;
    for (size_t n = first; n < last && n < para.pieces.size(); ++n) {
        Piece &piece = para.pieces[n];
        if (piece.kind == PieceKind::Object || piece.run == piece.item) continue;
        if (piece.run != run) {
            run = piece.run;
            format = reader.runFormat(run, paraStyle);
        }
        piece.format = format;
    }
}

int64_t DocumentData::roomOf(const Paragraph &para)
{
    return static_cast<int64_t>(para.pieces.capacity() * sizeof(Piece)) +
           static_cast<int64_t>(para.text.capacity()) * 2;
}

void DocumentData::accountRoom(int64_t bytes)
{
    budget.account(bytes);
    paragraphBytes += bytes;
}

std::pair<int, int> DocumentData::format(int start, int end, const std::function<void(pugi::xml_node)> &set)
{
    start = clamp(start);
    end = clamp(end);
    if (start >= end) return {0, -1};
    // What the edit adds to the tree, or frees, is counted against the document's memory.
    const ChargedParsing charged(budget, ChargedParsing::Past::Count);
    const int first = index.find(start), last = index.find(end - 1);
    int changedFirst = last + 1, changedLast = first - 1;
    for (int i = first; i <= last; ++i) {
        const int ps = index.start(i);
        const Paragraph &para = paras[static_cast<size_t>(i)];
        if (!para.node) continue;
        const int64_t room = roomOf(para);
        const auto accounted = qScopeGuard([&] { accountRoom(roomOf(para) - room); });
        int a = alignToCodePoint(i, std::max(start, ps) - ps);
        int b = alignToCodePoint(i, std::min(end - ps, para.contentLength()));
        if (a >= b) continue;
        std::tie(a, b) = wholeRubyBases(i, a, b);
        const std::vector<pugi::xml_node> runs = isolate(i, a, b);
        if (runs.empty()) continue;
        for (const pugi::xml_node &run : runs) set(ensureRunProperties(run, *w));
        xmlDirty = true;
        // A format change moves no text: only the pieces of the touched runs and those that join
        // merges with them change, so those are updated where they stand.
        auto [from, to] = piecesWithin(i, a, b);
        join(i, runs, from, to);
        refreshFormats(i, from, to);
        changedFirst = std::min(changedFirst, i);
        changedLast = std::max(changedLast, i);
    }
    return {changedFirst, changedLast};
}

void DocumentData::fillRun(pugi::xml_node run, const FragmentRun &part)
{
    writeFormat(run.append_child(w->rPr.c_str()), *w, part.format);
    QString plain;
    auto flush = [&]() {
        if (plain.isEmpty()) return;
        pugi::xml_node t = run.append_child(w->t.c_str());
        t.text().set(plain.toUtf8().constData());
        preserveSpace(t);
        plain.clear();
    };
    for (const QChar c : part.text) {
        if (classify(c.unicode()) != CharClass::Special) {
            plain += c;
            continue;
        }
        flush();
        switch (c.unicode()) {
        case kTabChar: run.append_child(w->tab.c_str()); break;
        case kLineBreakChar: run.append_child(w->br.c_str()); break;
        case kPageBreakChar: run.append_child(w->br.c_str()).append_attribute(w->type.c_str()) = "page"; break;
        case kColumnBreakChar: run.append_child(w->br.c_str()).append_attribute(w->type.c_str()) = "column"; break;
        case kNoBreakHyphenChar: run.append_child(w->noBreakHyphen.c_str()); break;
        default: run.append_child(w->softHyphen.c_str()); break;
        }
    }
    flush();
}

void DocumentData::insertRuns(int paragraph, int local, const Fragment &fragment, pugi::xml_node inside)
{
    boundary(paragraph, local);  // inside a w:t, the run is cut there first
    Paragraph &para = paras[static_cast<size_t>(paragraph)];
    std::vector<Piece> &pieces = para.pieces;
    // The pieces from local on, before which the new ones go.
    const size_t at = piecesWithin(paragraph, local, local).first;
    const auto within = [&](const Piece &piece) { return !inside || inRubyBase(piece.run, inside, *w); };
    // The run, and its child, that stand for piece where the new runs go: the piece's own, or the
    // ruby's when the piece is in a ruby base the new text stays out of.
    const auto standIn = [&](const Piece &piece) {
        pugi::xml_node run = piece.run, item = piece.item;
        for (pugi::xml_node base = rubyBaseOf(run, *w); base && base != inside; base = rubyBaseOf(run, *w)) {
            item = base.parent();
            run = item.parent();
        }
        return std::make_pair(run, item);
    };
    // Where the new runs go: after the run of the character before local, else before the run of the
    // character at local, else at the end of an empty paragraph or ruby base.
    pugi::xml_node parent, after, before;
    if (local > 0 && at > 0 && pieces[at - 1].start + pieces[at - 1].length == local && within(pieces[at - 1])) {
        const auto [run, item] = standIn(pieces[at - 1]);
        if (run != item && item.next_sibling()) {
            const pugi::xml_node second = splitRunBefore(run, item.next_sibling());
            for (size_t n = at; n < pieces.size() && pieces[n].run == run; ++n) pieces[n].run = second;
        }
        parent = run.parent();
        after = run;
    } else if (at < pieces.size() && within(pieces[at])) {
        const auto [run, item] = standIn(pieces[at]);
        before = run;
        if (run != item && hasContentBefore(run, item, *w)) {
            before = splitRunBefore(run, item);
            for (size_t n = at; n < pieces.size() && pieces[n].run == run; ++n) pieces[n].run = before;
        }
        parent = before.parent();
    } else {
        parent = inside ? inside : para.node;
    }

    std::vector<pugi::xml_node> added;
    for (const FragmentRun &part : fragment.runs) {
        if (part.text.isEmpty()) continue;
        pugi::xml_node run = after    ? parent.insert_child_after(w->r.c_str(), after)
                             : before ? parent.insert_child_before(w->r.c_str(), before)
                                      : parent.append_child(w->r.c_str());
        fillRun(run, part);
        after = run;
        before = {};
        added.push_back(run);
    }

    // The new runs' pieces, read from what fillRun wrote; the text moves on behind them.
    const StoryReader reader(*w, styles);
    const std::string_view paraStyle = reader.paragraphStyle(para.node);
    // A ruby's base keeps one format (see wholeRubyBases): new text of another look gives the base its
    // properties.
    std::vector<pugi::xml_node> touched = added;
    if (inside && !added.empty()) {
        const CharFormat look = reader.runFormat(added.front(), paraStyle);
        const pugi::xml_node props = added.front().child(w->rPr.c_str());
        for (pugi::xml_node run = inside.child(w->r.c_str()); run; run = run.next_sibling(w->r.c_str())) {
            if (std::find(added.begin(), added.end(), run) != added.end() || run.child(w->ruby.c_str()) ||
                reader.runFormat(run, paraStyle) == look)
                continue;
            if (const pugi::xml_node old = run.child(w->rPr.c_str())) run.remove_child(old);
            if (props) run.prepend_copy(props);
            touched.push_back(run);
        }
    }
    std::vector<Piece> fresh;
    int start = local;
    for (const pugi::xml_node &run : added) {
        const CharFormat format = reader.runFormat(run, paraStyle);
        for (pugi::xml_node item = run.first_child(); item; item = item.next_sibling()) {
            Piece piece;
            piece.run = run;
            piece.item = item;
            piece.start = start;
            piece.length = 1;
            piece.format = format;
            const std::string_view name = item.name();
            if (name == w->t) {
                piece.kind = PieceKind::Text;
                piece.length = static_cast<int>(QString::fromUtf8(item.text().get()).size());
            } else if (name == w->tab) {
                piece.kind = PieceKind::Tab;
            } else if (name == w->br) {
                piece.kind = PieceKind::Break;
            } else if (name == w->noBreakHyphen || name == w->softHyphen) {
                piece.kind = PieceKind::Char;
            } else {
                continue;  // the properties
            }
            start += piece.length;
            fresh.push_back(piece);
        }
    }
    const int inserted = start - local;
    for (size_t n = at; n < pieces.size(); ++n) pieces[n].start += inserted;
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(at), fresh.begin(), fresh.end());
    para.text.insert(local, fragment.text());
    index.setLength(paragraph, para.length());

    size_t from = at, to = at + fresh.size();
    if (inside) {
        while (from > 0 && inRubyBase(pieces[from - 1].run, inside, *w)) --from;
        while (to < pieces.size() && inRubyBase(pieces[to].run, inside, *w)) ++to;
    }
    join(paragraph, touched, from, to);
    refreshFormats(paragraph, from, to);
}

std::pair<int, int> DocumentData::wholeRubyBases(int paragraph, int a, int b) const
{
    const std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    if (pieces.empty()) return {a, b};
    const auto outermostBase = [&](const pugi::xml_node &run) {
        pugi::xml_node outer;
        for (pugi::xml_node base = rubyBaseOf(run, *w); base; base = enclosingRubyBase(base, *w)) outer = base;
        return outer;
    };
    const auto holds = [](const Piece &piece, int local) {
        return piece.start <= local && local < piece.start + piece.length;
    };
    size_t k = pieceAt(paragraph, a);
    if (const pugi::xml_node base = holds(pieces[k], a) ? outermostBase(pieces[k].run) : pugi::xml_node()) {
        while (k > 0 && inRubyBase(pieces[k - 1].run, base, *w)) --k;
        a = std::min(a, pieces[k].start);
    }
    k = pieceAt(paragraph, b - 1);
    if (const pugi::xml_node base = holds(pieces[k], b - 1) ? outermostBase(pieces[k].run) : pugi::xml_node()) {
        while (k + 1 < pieces.size() && inRubyBase(pieces[k + 1].run, base, *w)) ++k;
        b = std::max(b, pieces[k].start + pieces[k].length);
    }
    return {a, b};
}

pugi::xml_node DocumentData::rubyBaseAround(int paragraph, int a, int b) const
{
    const std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    if (pieces.empty()) return {};
    // The pieces that hold the characters concerned, as [first, last).
    size_t first = 0, last = 0;
    if (a < b) {
        first = pieceAt(paragraph, a);
        last = pieceAt(paragraph, b - 1) + 1;
    } else {
        if (a == 0) return {};
        first = pieceAt(paragraph, a - 1);
        last = pieceAt(paragraph, a) + 1;
        if (pieces[last - 1].start + pieces[last - 1].length <= a) return {};  // a is the paragraph's end
    }
    pugi::xml_node base = rubyBaseOf(pieces[first].run, *w);
    for (size_t n = first + 1; n < last && base; ++n)
        while (base && !inRubyBase(pieces[n].run, base, *w)) base = enclosingRubyBase(base, *w);
    return base;
}

void DocumentData::dropEmptiedRubies(int paragraph, size_t removedAt, std::vector<pugi::xml_node> bases,
                                     pugi::xml_node kept)
{
    const std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    // A base's pieces stand together, so one that keeps text keeps it beside the removed ones.
    const auto keepsText = [&](const pugi::xml_node &base) {
        return (removedAt > 0 && inRubyBase(pieces[removedAt - 1].run, base, *w)) ||
               (removedAt < pieces.size() && inRubyBase(pieces[removedAt].run, base, *w));
    };
    const auto depth = [&](const pugi::xml_node &base) {
        int n = 0;
        for (pugi::xml_node b = base; b; b = enclosingRubyBase(b, *w)) ++n;
        return n;
    };
    // Inner rubies first: an outer one takes the inner ones with it.
    std::vector<std::pair<int, pugi::xml_node>> byDepth;
    for (const pugi::xml_node &base : bases) byDepth.emplace_back(depth(base), base);
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    for (const auto &[level, base] : byDepth) {
        if (kept && (base == kept || inRubyBase(kept.parent().parent(), base, *w))) continue;
        if (keepsText(base)) continue;
        pugi::xml_node ruby = base.parent(), run = ruby.parent();
        run.remove_child(ruby);
        bool empty = true;
        for (pugi::xml_node c = run.first_child(); c && empty; c = c.next_sibling()) empty = !isContent(c, *w);
        if (empty) run.parent().remove_child(run);
    }
}

void DocumentData::joinAcrossCut(int paragraph, size_t at)
{
    std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    if (at == 0 || at >= pieces.size()) return;
    const pugi::xml_node base = rubyBaseOf(pieces[at - 1].run, *w);
    if (!base || base != rubyBaseOf(pieces[at].run, *w)) return;
    size_t from = at, to = at;
    while (from > 0 && inRubyBase(pieces[from - 1].run, base, *w)) --from;
    while (to < pieces.size() && inRubyBase(pieces[to].run, base, *w)) ++to;
    join(paragraph, {pieces[at - 1].run, pieces[at].run}, from, to);
    refreshFormats(paragraph, from, to);
}

PasteStatus DocumentData::replace(int start, int end, const Fragment &fragment, std::pair<int, int> &changed,
                                  bool &selectionMoved, int &insertedAt)
{
    changed = {0, -1};
    selectionMoved = false;
    insertedAt = start;
    if (const PasteStatus check = checkFragment(fragment); check != PasteStatus::Ok) return check;
    start = clamp(start);
    end = std::max(start, clamp(end));
    const int i = index.find(start);
    const int ps = index.start(i);
    Paragraph &para = paras[static_cast<size_t>(i)];
    if (!para.node || end - ps > para.contentLength()) return PasteStatus::CrossesMark;
    const int a = alignToCodePoint(i, start - ps);
    const int b = alignToCodePoint(i, end - ps);
    for (size_t n = para.pieces.empty() ? 0 : pieceAt(i, a); n < para.pieces.size() && para.pieces[n].start < b; ++n) {
        const Piece &piece = para.pieces[n];
        if (piece.kind == PieceKind::Object && piece.start < b && piece.start + piece.length > a)
            return PasteStatus::CrossesObject;
    }

    const ChargedParsing charged(budget, ChargedParsing::Past::Count);
    const int64_t room = roomOf(para);
    const auto accounted = qScopeGuard([&] { accountRoom(roomOf(para) - room); });

    // New text in a ruby base stays under its reading; a ruby whose base text goes as a whole goes
    // with it.
    const pugi::xml_node inside = fragment.length() > 0 ? rubyBaseAround(i, a, b) : pugi::xml_node();

    // The paragraph's pieces and text follow the edit where they stand: it is not read again.
    if (a < b) {
        const std::vector<pugi::xml_node> runs = isolate(i, a, b);
        const auto [first, last] = piecesWithin(i, a, b);
        std::vector<pugi::xml_node> bases;  // the ruby bases that lose text
        std::unordered_set<pugi::xml_node_struct *> seen;
        for (size_t n = first; n < last; ++n) {
            for (pugi::xml_node base = rubyBaseOf(para.pieces[n].run, *w); base; base = enclosingRubyBase(base, *w))
                if (seen.insert(base.internal_object()).second) bases.push_back(base);
            pugi::xml_node item = para.pieces[n].item;
            item.parent().remove_child(item);
        }
        for (const pugi::xml_node &run : runs) {
            bool empty = true;
            for (pugi::xml_node c = run.first_child(); c && empty; c = c.next_sibling()) empty = !isContent(c, *w);
            if (empty) run.parent().remove_child(run);
        }
        para.pieces.erase(para.pieces.begin() + static_cast<std::ptrdiff_t>(first),
                          para.pieces.begin() + static_cast<std::ptrdiff_t>(last));
        if (!bases.empty()) dropEmptiedRubies(i, first, std::move(bases), inside);
        for (size_t n = first; n < para.pieces.size(); ++n) para.pieces[n].start -= b - a;
        para.text.remove(a, b - a);
        index.setLength(i, para.length());
        xmlDirty = true;
        if (fragment.length() == 0) joinAcrossCut(i, first);
    }
    if (fragment.length() > 0) {
        insertRuns(i, a, fragment, inside);
        xmlDirty = true;
    }
    const int inserted = static_cast<int>(fragment.length());
    selectionMoved = moveLiveRanges(ps + a, ps + b, inserted);
    insertedAt = ps + a;
    changed = {i, i};
    return PasteStatus::Ok;
}

}  // namespace wordlayer
