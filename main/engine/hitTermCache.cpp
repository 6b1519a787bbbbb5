#include "main/engine/hitTermCache.h"

#include "platform/grid/gridmodel.h"

#include <cstring>

void HitCachedTerm::take(const grid::GridModel &grid)
{
    const int32_t n = grid.maxRows(), cols = grid.maxCols();
    rows.assign(static_cast<std::size_t>(n), QStringList());
    for (int32_t row = 1; row <= n; ++row) {
        QStringList &values = rows[static_cast<std::size_t>(row - 1)];
        values.reserve(cols);
        for (int32_t col = 1; col <= cols; ++col)
            values << grid.value(col, row);
    }
}

void HitCachedTerm::putInto(grid::GridModel &grid) const
{
    // The rows the grid holds are written over rather than dropped and made again (a hit would cost a
    // row allocation each), and only the cells that differ: consecutive terms share most of their flags
    // and empty columns. The candidate grid holds plain values only.
    const auto n = static_cast<int32_t>(rows.size());
    if (!grid.setMaxRows(n))
        return;
    const int32_t cols = grid.maxCols();
    for (int32_t row = 1; row <= n; ++row) {
        const QStringList &values = rows[static_cast<std::size_t>(row - 1)];
        for (int32_t col = 1; col <= cols; ++col) {
            const QString &value = col <= values.size() ? values[col - 1] : QString();
            if (grid.value(col, row) != value)
                grid.setValue(col, row, value);
        }
    }
}

QString HitTermCache::name(const QString &je, const QString &key, Load load)
{
    return (load == Load::Sorted ? u'S' : u'R') + je + u'\t' + key;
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
    const auto it = terms_.constFind(name(je, key, load));
    return it == terms_.cend() ? nullptr : it->get();
}

HitCachedTerm *HitTermCache::store(const PosBlock &pos, const QString &je, const QString &key, Load load,
                                   HitCachedTerm term)
{
    follow(pos);
    auto held = std::make_shared<HitCachedTerm>(std::move(term));
    HitCachedTerm *raw = held.get();
    terms_.insert(name(je, key, load), std::move(held));
    return raw;
}

void HitTermCache::clear()
{
    terms_.clear();
    ++generation_;
    pos_.reset();
}
