#pragma once
// The text side of joining runs: where the text of each absorbed run goes, and the paragraph's pieces
// afterwards. A join of n runs costs time linear in their text, and a run that grows by one short run
// at a time (a check marking hit after hit of one class in one long paragraph) costs each join a
// bounded amount, not a copy of all it holds.

#include "platform/wordlayer/internal/story.h"
#include "platform/wordlayer/internal/wordnames.h"

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wordlayer {

class JoinLog {
public:
    explicit JoinLog(const WordNames &names) : w(names) {}

    // Makes one run of into and from, its neighbour after it, with into's text before from's; returns
    // the run that stays, which the caller keeps (with into's attributes) while it removes the other.
    // No long text is copied: a short from is appended to into's last w:t (or to a new w:t that
    // continues the others when that one is long already), written once at the end; a short into goes
    // before the first w:t of a long from, which stays; of two long texts, from's w:t elements move to
    // the end of into as continuing chunks.
    pugi::xml_node absorb(pugi::xml_node into, pugi::xml_node from);
    // Writes the gathered texts into their w:t elements.
    void flushAll();
    // Whether some run now holds w:t elements that continue another (the saved part joins them).
    bool madeChunks() const { return m_madeChunks; }

    // Whether run went into another.
    bool absorbed(const pugi::xml_node &run) const { return m_went.count(run.internal_object()) > 0; }
    // Where the pieces of run now belong: the run that holds them, and the w:t that holds their text
    // when it went into another w:t (else an empty node: each piece keeps its own).
    std::pair<pugi::xml_node, pugi::xml_node> placeOf(pugi::xml_node run) const;

private:
    struct Gathered {
        pugi::xml_node t;  // the w:t that takes the text
        std::string text;  // its text to be
    };
    struct Went {
        pugi::xml_node into;
        pugi::xml_node text;  // the w:t of into that took from's text; empty when from's w:t moved over
    };

    // Makes every w:t of run after the first continue it, once per run; returns the first (or none).
    pugi::xml_node oneText(pugi::xml_node run);
    Gathered &gatheredFor(pugi::xml_node into);
    void flush(pugi::xml_node run);

    const WordNames &w;
    std::unordered_map<pugi::xml_node_struct *, Gathered> m_gathered;
    std::unordered_map<pugi::xml_node_struct *, Went> m_went;
    bool m_madeChunks = false;
};

// The pieces first..last after a join: a piece of a run that went into another belongs to that run;
// pieces whose texts went into one w:t become one piece. One pass, one erase; last moves with them.
void rejoinPieces(std::vector<Piece> &pieces, size_t first, size_t &last, const JoinLog &log);

}  // namespace wordlayer
