#pragma once
// What the engine learns of a term at its first hit in a run, kept for the term's later hits: the
// candidate rows as the load (and sort) left them and the word endings of the first row. A document hits a few thousand
// terms a few hundred thousand times; the dictionary does not change while a run works, so every later hit of a term
// gets the same rows without reading the dictionary again.
//
// The cache belongs to one open dictionary: it empties itself when it is asked through a position
// block other than the one it was filled through (another open, or the file closed and opened again),
// and the engine empties it when a run begins.

#include "common/mdlApiMarkup.h"
#include "lib/dictdb/dllqv5.h"
#include "platform/grid/gridmodel.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct HitCachedTerm {
    // The candidate grid's rows 1..n, every cell; pasting a row shares its cells instead of writing them.
    std::vector<grid::RowCopy> rows;
    // The endings of the first row (only for a load that was sorted, which is what reads them).
    QStringList endings;

    // What the classification reads of a candidate row, worked out at the row's first classified hit.
    struct ClassInputs {
        bool known = false;
        QString je, zenHan;          // the language and width modes they were worked out in
        QString headword;            // in the run's width when the term is Japanese
        bool standard = false;       // a standard notation
        bool wholeNotation = false;  // row 1's kind is a whole notation
        QString markup;              // row 1's markup in the run's width (whole notations only)
        // The markup's rendered formats, taken at the first hit that compares them: looking them up by
        // the markup's text at every hit cost more than the comparison.
        mutable std::shared_ptr<const Api_CharFormats> formats;
    };
    // By row - 1; filled as rows are classified while the hit buffer holds these rows.
    mutable std::vector<ClassInputs> classInputs;

    // Copies the data rows of grid (all columns) into rows; grid's rows come to share them.
    void take(grid::GridModel &grid);
    // Makes grid hold exactly these rows (the captions and the columns stay).
    void putInto(grid::GridModel &grid) const;
};

class HitTermCache {
public:
    enum class Load { Sorted, AsRead };

    // The term of key (language flag je) loaded in that way, or null when it is not held. A position
    // block other than the one of the held terms empties the cache first.
    HitCachedTerm *find(const PosBlock &pos, QStringView je, QStringView key, Load load);
    // Keeps term for key and returns it.
    HitCachedTerm *store(const PosBlock &pos, const QString &je, const QString &key, Load load, HitCachedTerm term);
    void clear();
    qsizetype size() const { return static_cast<qsizetype>(held_); }
    // Changes whenever held terms are dropped, so that a term's address names it only together with
    // the generation it was held in.
    uint64_t generation() const { return generation_; }

private:
    // What names a held term, looked up at every hit: open addressing on a hash of the name's
    // characters, so that a look-up through views of the key copies no text and calls no library.
    struct Slot {
        uint64_t hash = 0;  // 0: free
        Load load = Load::Sorted;
        QString je, key;
        std::shared_ptr<HitCachedTerm> term;
    };
    static uint64_t hashOf(Load load, QStringView je, QStringView key);
    Slot &slotFor(uint64_t hash, Load load, QStringView je, QStringView key);  // its slot, or the free one
    void follow(const PosBlock &pos);

    std::optional<PosBlock> pos_;
    uint64_t generation_ = 0;
    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t held_ = 0;
};
