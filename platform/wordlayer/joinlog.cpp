#include "platform/wordlayer/internal/joinlog.h"

#include "platform/wordlayer/internal/document_p.h"

#include <cstring>
#include <tuple>

namespace wordlayer {

namespace {

bool continues(const pugi::xml_node &t) { return static_cast<bool>(t.attribute(kContinuesText)); }

void preserveSpace(pugi::xml_node t)
{
    if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

pugi::xml_node lastText(const pugi::xml_node &run, const WordNames &w)
{
    for (pugi::xml_node n = run.last_child(); n; n = n.previous_sibling())
        if (w.t == n.name()) return n;
    return {};
}

// Whether the texts of run's w:t elements come to at most kChunkBytes; reads no further than that.
bool shortText(const pugi::xml_node &run, const WordNames &w)
{
    size_t budget = kChunkBytes;
    for (pugi::xml_node t = run.child(w.t.c_str()); t; t = t.next_sibling(w.t.c_str())) {
        const size_t length = strnlen(t.text().get(), budget + 1);
        if (length > budget) return false;
        budget -= length;
    }
    return true;
}

}  // namespace

pugi::xml_node JoinLog::oneText(pugi::xml_node run)
{
    pugi::xml_node first = run.child(w.t.c_str());
    if (!first || first.attribute(kJoinedText)) return first;
    bool more = false;
    for (pugi::xml_node t = first.next_sibling(w.t.c_str()); t; t = t.next_sibling(w.t.c_str())) {
        if (!continues(t)) t.append_attribute(kContinuesText) = "";
        more = true;
    }
    if (more) {
        // It stays true: every w:t that a run takes later continues the one before it, and a cut
        // that takes the mark off a w:t ends the run there.
        first.append_attribute(kJoinedText) = "";
        m_madeChunks = true;
    }
    return first;
}

JoinLog::Gathered &JoinLog::gatheredFor(pugi::xml_node into)
{
    auto [entry, fresh] = m_gathered.try_emplace(into.internal_object());
    if (!fresh) return entry->second;
    pugi::xml_node first = oneText(into);
    const pugi::xml_node last = lastText(into, w);
    if (last && strnlen(last.text().get(), kChunkBytes + 1) <= kChunkBytes) {
        entry->second = {last, last.text().get()};
    } else {
        // A long text is not copied to take a few more characters: they go into a chunk of their own.
        pugi::xml_node t = into.append_child(w.t.c_str());
        if (first) {
            t.append_attribute(kContinuesText) = "";
            if (!first.attribute(kJoinedText)) first.append_attribute(kJoinedText) = "";
            m_madeChunks = true;
        }
        entry->second = {t, {}};
    }
    return entry->second;
}

void JoinLog::flush(pugi::xml_node run)
{
    const auto gathered = m_gathered.find(run.internal_object());
    if (gathered == m_gathered.end()) return;
    gathered->second.t.text().set(gathered->second.text.c_str());
    preserveSpace(gathered->second.t);
    preserveSpace(run.child(w.t.c_str()));
    m_gathered.erase(gathered);
}

void JoinLog::flushAll()
{
    while (!m_gathered.empty()) flush(pugi::xml_node(m_gathered.begin()->first));
}

pugi::xml_node JoinLog::absorb(pugi::xml_node into, pugi::xml_node from)
{
    flush(from);
    bool empty = true;
    for (pugi::xml_node t = from.child(w.t.c_str()); t && empty; t = t.next_sibling(w.t.c_str()))
        empty = !*t.text().get();
    if (empty && into.child(w.t.c_str())) {
        // Nothing to add: into's texts count as one from now on, as they would after taking text.
        oneText(into);
        preserveSpace(into.child(w.t.c_str()));
        m_went[from.internal_object()] = {into, {}};
        return into;
    }
    if (shortText(from, w)) {
        Gathered &gathered = gatheredFor(into);
        for (pugi::xml_node t = from.child(w.t.c_str()); t; t = t.next_sibling(w.t.c_str()))
            gathered.text += t.text().get();
        m_went[from.internal_object()] = {into, gathered.t};
        return into;
    }
    flush(into);
    if (shortText(into, w)) {
        // The long text stays where it is and takes the short one before it (marks set from right to
        // left grow a run at its start); the run takes into's attributes, so it is written as into.
        std::string text;
        for (pugi::xml_node t = into.child(w.t.c_str()); t; t = t.next_sibling(w.t.c_str())) text += t.text().get();
        const pugi::xml_node first = oneText(from);
        pugi::xml_node target;
        if (!text.empty() && strnlen(first.text().get(), kChunkBytes + 1) <= kChunkBytes) {
            target = first;
            first.text().set((text + first.text().get()).c_str());
        } else if (!text.empty()) {
            target = from.insert_child_before(w.t.c_str(), first);
            target.text().set(text.c_str());
            pugi::xml_node second = first;
            if (!continues(second)) second.append_attribute(kContinuesText) = "";
            second.remove_attribute(kJoinedText);
            target.append_attribute(kJoinedText) = "";
            m_madeChunks = true;
        }
        preserveSpace(from.child(w.t.c_str()));
        while (from.first_attribute()) from.remove_attribute(from.first_attribute());
        for (pugi::xml_attribute a = into.first_attribute(); a; a = a.next_attribute())
            from.append_attribute(a.name()) = a.value();
        m_went[into.internal_object()] = {from, target};
        return from;
    }
    // Two long texts: from's w:t elements move over as chunks, so that neither is copied.
    pugi::xml_node first = oneText(into);
    for (pugi::xml_node t = from.child(w.t.c_str()); t;) {
        const pugi::xml_node next = t.next_sibling(w.t.c_str());
        pugi::xml_node moved = into.append_move(t);
        moved.remove_attribute(kJoinedText);
        if (!first)
            first = moved;
        else if (!continues(moved))
            moved.append_attribute(kContinuesText) = "";
        t = next;
    }
    if (first != lastText(into, w) && !first.attribute(kJoinedText)) first.append_attribute(kJoinedText) = "";
    preserveSpace(first);
    m_madeChunks = true;
    m_went[from.internal_object()] = {into, {}};
    return into;
}

std::pair<pugi::xml_node, pugi::xml_node> JoinLog::placeOf(pugi::xml_node run) const
{
    pugi::xml_node text;
    for (auto went = m_went.find(run.internal_object()); went != m_went.end();
         went = m_went.find(run.internal_object())) {
        if (went->second.text) text = went->second.text;
        run = went->second.into;
    }
    return {run, text};
}

void rejoinPieces(std::vector<Piece> &pieces, size_t first, size_t &last, const JoinLog &log)
{
    size_t out = first;
    pugi::xml_node placedRun, holder, text;
    for (size_t n = first; n < last; ++n) {
        Piece piece = pieces[n];
        if (piece.run != placedRun) {
            placedRun = piece.run;
            std::tie(holder, text) = log.placeOf(piece.run);
        }
        piece.run = holder;
        if (text) {
            piece.item = text;
            piece.kind = PieceKind::Text;
        }
        if (out > first && piece.kind == PieceKind::Text && pieces[out - 1].item == piece.item) {
            Piece &merged = pieces[out - 1];
            merged.length = piece.start + piece.length - merged.start;
            continue;
        }
        pieces[out++] = piece;
    }
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(out), pieces.begin() + static_cast<std::ptrdiff_t>(last));
    last = out;
}

}  // namespace wordlayer
