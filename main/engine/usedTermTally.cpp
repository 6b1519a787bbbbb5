#include "main/engine/usedTermTally.h"

#include <algorithm>

namespace {

using L = ListColumn;

// The grid's comparison of one sort key (GridModel::sortRows): an integer column by number, empty and
// non-numbers first and among themselves by text; any other column by text.
int compareAsSorted(bool numeric, const QString &a, const QString &b)
{
    if (numeric) {
        bool na = false, nb = false;
        // Views: trimming copies nothing (two comparisons at every occurrence row).
        const qlonglong x = QStringView(a).trimmed().toLongLong(&na), y = QStringView(b).trimmed().toLongLong(&nb);
        if (na && nb)
            return x < y ? -1 : (x > y ? 1 : 0);
        if (na != nb)
            return na ? 1 : -1;
    }
    return QString::compare(a, b, Qt::CaseSensitive);
}

bool isNumeric(const grid::GridModel &grid, int32_t col)
{
    return grid.columnFormat(col).type == grid::CellType::Integer;
}

}  // namespace

void UsedTermTally::clear()
{
    terms_.clear();
    index_.clear();
    rowTerm_.clear();
    broken_ = false;
}

void UsedTermTally::add(const grid::GridModel &grid, const ListCols &c, int32_t row, DocWindow form)
{
    if (broken_)
        return;
    if (row != static_cast<int32_t>(rowTerm_.size()) + 1 || c[L::KaishiIchi] == 0 ||
        (form == DocWindow::Word && c[L::DanrakuNo] == 0)) {
        broken_ = true;
        return;
    }
    if (rowTerm_.empty()) {
        numericPara_ = isNumeric(grid, c[L::DanrakuNo]);
        numericStart_ = isNumeric(grid, c[L::KaishiIchi]);
    }
    std::pair<QString, QString> key{grid.value(c[L::HitYougo], row), grid.value(c[L::IrowakeId], row)};
    auto it = index_.find(key);
    if (it == index_.end()) {
        it = index_.insert(key, static_cast<int32_t>(terms_.size()));
        terms_.push_back(Term{std::move(key.first), std::move(key.second), 0, {}});
    }
    Term &term = terms_[static_cast<std::size_t>(*it)];
    const QString place[2] = {form == DocWindow::Word ? grid.value(c[L::DanrakuNo], row) : QString(),
                              grid.value(c[L::KaishiIchi], row)};
    if (term.count > 0) {
        // Within a term the rows must already stand in the order the sort would give them.
        const int byPara = compareAsSorted(numericPara_, place[0], term.lastPlace[0]);
        const int byStart = compareAsSorted(numericStart_, place[1], term.lastPlace[1]);
        if ((form == DocWindow::Word && byPara < 0) || ((form != DocWindow::Word || byPara == 0) && byStart < 0)) {
            broken_ = true;
            return;
        }
    }
    term.lastPlace[0] = place[0];
    term.lastPlace[1] = place[1];
    ++term.count;
    rowTerm_.push_back(*it);
}

std::optional<UsedTermTally::Order> UsedTermTally::occurrenceOrder(const grid::GridModel &grid, const ListCols &c,
                                                                 DocWindow form) const
{
    const int32_t rows = grid.maxRows();
    if (broken_ || rows != static_cast<int32_t>(rowTerm_.size()) || c[L::HitYougo] == 0 || c[L::IrowakeId] == 0 ||
        c[L::KaishiIchi] == 0 || (form == DocWindow::Word && c[L::DanrakuNo] == 0) ||
        (rows > 0 && (isNumeric(grid, c[L::DanrakuNo]) != numericPara_ ||
                      isNumeric(grid, c[L::KaishiIchi]) != numericStart_)))
        return std::nullopt;
    for (int32_t r = 1; r <= rows; ++r) {
        const Term &term = terms_[static_cast<std::size_t>(rowTerm_[r - 1])];
        if (grid.value(c[L::HitYougo], r) != term.hitYougo || grid.value(c[L::IrowakeId], r) != term.irowakeId)
            return std::nullopt;
    }
    const bool numericTerm = isNumeric(grid, c[L::HitYougo]), numericClass = isNumeric(grid, c[L::IrowakeId]);
    Order order;
    order.terms.resize(terms_.size());
    for (std::size_t i = 0; i < terms_.size(); ++i)
        order.terms[i] = static_cast<int32_t>(i);
    bool tie = false;
    std::sort(order.terms.begin(), order.terms.end(), [&](int32_t a, int32_t b) {
        const Term &x = terms_[static_cast<std::size_t>(a)], &y = terms_[static_cast<std::size_t>(b)];
        int cmp = compareAsSorted(numericTerm, x.hitYougo, y.hitYougo);
        if (cmp == 0)
            cmp = compareAsSorted(numericClass, x.irowakeId, y.irowakeId);
        if (cmp == 0 && a != b)
            tie = true;
        return cmp < 0;
    });
    // Two terms the sort cannot tell apart would interleave their rows.
    if (tie)
        return std::nullopt;
    std::vector<int32_t> next(terms_.size());
    int32_t at = 0;
    for (const int32_t t : order.terms) {
        next[static_cast<std::size_t>(t)] = at;
        at += terms_[static_cast<std::size_t>(t)].count;
    }
    order.rows.resize(static_cast<std::size_t>(rows));
    for (int32_t r = 1; r <= rows; ++r)
        order.rows[static_cast<std::size_t>(next[static_cast<std::size_t>(rowTerm_[r - 1])]++)] = r;
    return order;
}

void UsedTermTally::reordered(const Order &order)
{
    std::vector<int32_t> rowTerm(order.rows.size());
    for (std::size_t k = 0; k < order.rows.size(); ++k)
        rowTerm[k] = rowTerm_[static_cast<std::size_t>(order.rows[k] - 1)];
    rowTerm_.swap(rowTerm);
}
