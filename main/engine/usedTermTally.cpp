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
        if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
        if (na != nb) return na ? 1 : -1;
    }
    return QString::compare(a, b, Qt::CaseSensitive);
}

bool isNumeric(const grid::GridModel &grid, int32_t col)
{
    return grid.columnFormat(col).type == grid::CellType::Integer;
}

// compareAsSorted of two places.
int comparePlaces(bool numeric, const UsedTermTally::Place &a, const UsedTermTally::Place &b)
{
    if (numeric) {
        if (a.isNumber && b.isNumber) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        if (a.isNumber != b.isNumber) return a.isNumber ? 1 : -1;
    }
    return QString::compare(a.text, b.text, Qt::CaseSensitive);
}

// A cell's text in place, as a string that owns nothing: for look-ups only.
QString rawText(const grid::CellView &cell) { return QString::fromRawData(cell.text.data(), cell.text.size()); }

// Compares a column's values with texts, reading them in place (a copy of two values of every row was
// most of the check that the counts still describe the grid). A combo's value is its choice.
class ValueReader {
public:
    ValueReader(const grid::GridModel &grid, int32_t col)
        : grid_(grid), col_(col), columnCombo_(grid.columnFormat(col).type == grid::CellType::Combo)
    {
    }
    bool holds(int32_t row, const QString &text) const
    {
        const grid::CellView cell = grid_.viewCell(col_, row);
        const bool combo = cell.format ? cell.format->type == grid::CellType::Combo : columnCombo_;
        return combo ? grid_.value(col_, row) == text : cell.text == text;
    }

private:
    const grid::GridModel &grid_;
    int32_t col_;
    bool columnCombo_;
};

}  // namespace

UsedTermTally::PlaceColumn UsedTermTally::placeColumn(const grid::GridModel &grid, int32_t col)
{
    const grid::CellType type = grid.columnFormat(col).type;
    return {type == grid::CellType::Integer, type == grid::CellType::Combo};
}

UsedTermTally::Place UsedTermTally::placeOf(const grid::GridModel &grid, int32_t col, int32_t row,
                                            const PlaceColumn &column) const
{
    // Read in place: a copy of every row's texts was most of the counting. A combo's value is its
    // choice, not its text. A number the row holds as a number (開始位置) is taken as it is.
    if (const std::optional<int32_t> number = grid.heldNumber(col, row)) {
        Place place;
        if (column.numeric) {
            place.isNumber = true;
            place.number = *number;
        } else {
            place.text = QString::number(*number);
        }
        return place;
    }
    const grid::CellView cell = grid.viewCell(col, row);
    const bool combo = cell.format ? cell.format->type == grid::CellType::Combo : column.combo;
    const QString comboValue = combo ? grid.value(col, row) : QString();
    const QStringView value = combo ? QStringView(comboValue) : cell.text;
    Place place;
    if (column.numeric) place.number = value.trimmed().toLongLong(&place.isNumber);
    if (!place.isNumber) place.text = value.toString();
    return place;
}

void UsedTermTally::clear()
{
    terms_.clear();
    index_.clear();
    rowTerm_.clear();
    broken_ = false;
}

void UsedTermTally::add(const grid::GridModel &grid, const ListCols &c, int32_t row, DocWindow form)
{
    if (broken_) return;
    if (row != static_cast<int32_t>(rowTerm_.size()) + 1 || c[L::KaishiIchi] == 0 ||
        (form == DocWindow::Word && c[L::DanrakuNo] == 0)) {
        broken_ = true;
        return;
    }
    if (rowTerm_.empty()) {
        paraColumn_ = placeColumn(grid, c[L::DanrakuNo]);
        startColumn_ = placeColumn(grid, c[L::KaishiIchi]);
    }
    // The term's texts in place; occurrenceOrder compares every row's values with the term's again.
    const std::pair<QString, QString> key{rawText(grid.viewCell(c[L::HitYougo], row)),
                                          rawText(grid.viewCell(c[L::IrowakeId], row))};
    auto it = index_.find(key);
    if (it == index_.end()) {
        std::pair<QString, QString> owned{QString(key.first.constData(), key.first.size()),
                                          QString(key.second.constData(), key.second.size())};
        it = index_.insert(owned, static_cast<int32_t>(terms_.size()));
        terms_.push_back(Term{std::move(owned.first), std::move(owned.second), 0, {}});
    }
    Term &term = terms_[static_cast<std::size_t>(*it)];
    Place place[2] = {form == DocWindow::Word ? placeOf(grid, c[L::DanrakuNo], row, paraColumn_) : Place(),
                      placeOf(grid, c[L::KaishiIchi], row, startColumn_)};
    if (term.count > 0) {
        // Within a term the rows must already stand in the order the sort would give them.
        const int byPara = comparePlaces(paraColumn_.numeric, place[0], term.lastPlace[0]);
        const int byStart = comparePlaces(startColumn_.numeric, place[1], term.lastPlace[1]);
        if ((form == DocWindow::Word && byPara < 0) || ((form != DocWindow::Word || byPara == 0) && byStart < 0)) {
            broken_ = true;
            return;
        }
    }
    term.lastPlace[0] = std::move(place[0]);
    term.lastPlace[1] = std::move(place[1]);
    ++term.count;
    rowTerm_.push_back(*it);
}

std::optional<UsedTermTally::Order> UsedTermTally::occurrenceOrder(const grid::GridModel &grid, const ListCols &c,
                                                                   DocWindow form) const
{
    const int32_t rows = grid.maxRows();
    if (broken_ || rows != static_cast<int32_t>(rowTerm_.size()) || c[L::HitYougo] == 0 || c[L::IrowakeId] == 0 ||
        c[L::KaishiIchi] == 0 || (form == DocWindow::Word && c[L::DanrakuNo] == 0) ||
        (rows > 0 &&
         (placeColumn(grid, c[L::DanrakuNo]) != paraColumn_ || placeColumn(grid, c[L::KaishiIchi]) != startColumn_)))
        return std::nullopt;
    const ValueReader hitYougo(grid, c[L::HitYougo]), irowakeId(grid, c[L::IrowakeId]);
    for (int32_t r = 1; r <= rows; ++r) {
        const Term &term = terms_[static_cast<std::size_t>(rowTerm_[r - 1])];
        if (!hitYougo.holds(r, term.hitYougo) || !irowakeId.holds(r, term.irowakeId)) return std::nullopt;
    }
    const bool numericTerm = isNumeric(grid, c[L::HitYougo]), numericClass = isNumeric(grid, c[L::IrowakeId]);
    Order order;
    order.terms.resize(terms_.size());
    for (std::size_t i = 0; i < terms_.size(); ++i) order.terms[i] = static_cast<int32_t>(i);
    bool tie = false;
    std::sort(order.terms.begin(), order.terms.end(), [&](int32_t a, int32_t b) {
        const Term &x = terms_[static_cast<std::size_t>(a)], &y = terms_[static_cast<std::size_t>(b)];
        int cmp = compareAsSorted(numericTerm, x.hitYougo, y.hitYougo);
        if (cmp == 0) cmp = compareAsSorted(numericClass, x.irowakeId, y.irowakeId);
        if (cmp == 0 && a != b) tie = true;
        return cmp < 0;
    });
    // Two terms the sort cannot tell apart would interleave their rows.
    if (tie) return std::nullopt;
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
