#include "main/engine/hitTermCache.h"

#include "platform/grid/gridmodel.h"

#include <algorithm>
#include <cstring>

void HitCachedTerm::take(grid::GridModel &grid)
{
    const int32_t n = grid.maxRows();
    rows.clear();
    rows.reserve(static_cast<std::size_t>(n));
    for (int32_t row = 1; row <= n; ++row)
        rows.push_back(grid.copyRow(row));
}

void HitCachedTerm::putInto(grid::GridModel &grid) const
{
    // Every hit of a term puts its rows back: pasting shares the kept cells, so a hit writes no cell
    // (comparing and writing them was about a twelfth of the text window's check). The candidate grid
    // keeps the columns it was laid out with, so every copy fits it.
    const auto n = static_cast<int32_t>(rows.size());
    // A term hit again before any other holds the grid as it was left: nothing to paste.
    if (grid.maxRows() == n &&
        std::all_of(rows.begin(), rows.end(), [&, row = 0](const grid::RowCopy &copy) mutable {
            return grid.holdsRow(++row, copy);
        }))
        return;
    if (!grid.setMaxRows(n))
        return;
    for (int32_t row = 1; row <= n; ++row)
        grid.pasteRow(row, rows[static_cast<std::size_t>(row - 1)]);
}

void HitTermCache::follow(const PosBlock &pos)
{
    if (pos_ && std::memcmp(pos_->Bytes, pos.Bytes, sizeof pos.Bytes) == 0)
        return;
    terms_.clear();
    ++generation_;
    pos_ = pos;
}

HitCachedTerm *HitTermCache::find(const PosBlock &pos, const QString &je, const QString &key, Load load)
{
    follow(pos);
    const auto it = terms_.constFind(Name{load, je, key});
    return it == terms_.cend() ? nullptr : it->get();
}

HitCachedTerm *HitTermCache::store(const PosBlock &pos, const QString &je, const QString &key, Load load,
                                   HitCachedTerm term)
{
    follow(pos);
    auto held = std::make_shared<HitCachedTerm>(std::move(term));
    HitCachedTerm *raw = held.get();
    terms_.insert(Name{load, je, key}, std::move(held));
    return raw;
}

void HitTermCache::clear()
{
    terms_.clear();
    ++generation_;
    pos_.reset();
}
