#include "main/engine/hitTermCache.h"

#include "platform/grid/gridmodel.h"

#include <algorithm>
#include <cstring>

void HitCachedTerm::take(grid::GridModel &grid)
{
    const int32_t n = grid.maxRows();
    rows.clear();
    rows.reserve(static_cast<std::size_t>(n));
    for (int32_t row = 1; row <= n; ++row) rows.push_back(grid.copyRow(row));
}

void HitCachedTerm::putInto(grid::GridModel &grid) const
{
    // Every hit of a term puts its rows back: pasting shares the kept cells, so a hit writes no cell
    // (comparing and writing them was about a twelfth of the text window's check). The candidate grid
    // keeps the columns it was laid out with, so every copy fits it.
    const auto n = static_cast<int32_t>(rows.size());
    // A term hit again before any other holds the grid as it was left: nothing to paste.
    if (grid.maxRows() == n && std::all_of(rows.begin(), rows.end(), [&, row = 0](const grid::RowCopy &copy) mutable {
            return grid.holdsRow(++row, copy);
        }))
        return;
    if (!grid.setMaxRows(n)) return;
    for (int32_t row = 1; row <= n; ++row) grid.pasteRow(row, rows[static_cast<std::size_t>(row - 1)]);
}

void HitTermCache::follow(const PosBlock &pos)
{
    if (pos_ && std::memcmp(pos_->Bytes, pos.Bytes, sizeof pos.Bytes) == 0) return;
    clear();
    pos_ = pos;
}

uint64_t HitTermCache::hashOf(Load load, QStringView je, QStringView key)
{
    // FNV-1a over the units, the views' lengths keeping "ab" & "c" apart from "a" & "bc".
    uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint64_t>(load);
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    for (QStringView part : {je, key}) {
        mix(static_cast<uint64_t>(part.size()));
        for (QChar c : part) mix(c.unicode());
    }
    return h | 1;  // never the mark of a free slot
}

HitTermCache::Slot &HitTermCache::slotFor(uint64_t hash, Load load, QStringView je, QStringView key)
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash ^ (hash >> 29)) & mask;; i = (i + 1) & mask) {
        Slot &slot = slots_[i];
        if (slot.hash == 0 || (slot.hash == hash && slot.load == load && slot.key == key && slot.je == je)) return slot;
    }
}

HitCachedTerm *HitTermCache::find(const PosBlock &pos, QStringView je, QStringView key, Load load)
{
    follow(pos);
    if (held_ == 0) return nullptr;
    return slotFor(hashOf(load, je, key), load, je, key).term.get();
}

HitCachedTerm *HitTermCache::store(const PosBlock &pos, const QString &je, const QString &key, Load load,
                                   HitCachedTerm term)
{
    follow(pos);
    if (2 * (held_ + 1) > slots_.size()) {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (Slot &slot : old)
            if (slot.hash != 0) slotFor(slot.hash, slot.load, slot.je, slot.key) = std::move(slot);
    }
    const uint64_t hash = hashOf(load, je, key);
    Slot &slot = slotFor(hash, load, je, key);
    if (slot.hash == 0) ++held_;
    slot = Slot{hash, load, je, key, std::make_shared<HitCachedTerm>(std::move(term))};
    return slot.term.get();
}

void HitTermCache::clear()
{
    slots_.clear();
    held_ = 0;
    ++generation_;
    pos_.reset();
}
