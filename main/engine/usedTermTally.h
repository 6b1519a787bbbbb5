#pragma once
// Per-term counts that a run keeps while it appends occurrence rows, so that the used-term list is made
// from them (Comm_BuildUsedList with a tally) instead of sorting the whole occurrence grid by its texts.
// A run appends the rows of a document in document order, so the occurrence order is the order of the
// distinct terms with every term's rows in the order they came; the tally checks that as it counts and
// gives up (the list is then built by sorting, with the same result) whenever it does not hold.

#include "main/config/config.h"  // DocWindow
#include "main/engine/listRows.h"
#include "platform/grid/gridmodel.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class UsedTermTally {
public:
    // A 段落番号 or 開始位置 as the sort compares it: its number in an integer column, else its text.
    struct Place {
        bool isNumber = false;
        qlonglong number = 0;
        QString text;  // when it is no number
    };
    // A term: a distinct pair of ﾋｯﾄ用語 and 色分けID, with its rows.
    struct Term {
        QString hitYougo;
        QString irowakeId;
        int32_t count = 0;
        Place lastPlace[2];  // 段落番号 (Word window) and 開始位置 of the term's last row
    };

    // Forgets every row (an emptied occurrence grid).
    void clear();
    // Counts the grid's row `row`, just written: it must be the row after the last one counted.
    void add(const grid::GridModel &grid, const ListCols &c, int32_t row, DocWindow form);
    // The occurrence order: the terms sorted as the grid sorts ﾋｯﾄ用語 and 色分けID, and for each row of
    // the result the grid row it comes from. Nothing when the counts do not describe every row of the
    // grid as it is (rows not counted, changed since, or out of document order) or a column is missing.
    struct Order {
        std::vector<int32_t> terms;  // indexes into terms()
        std::vector<int32_t> rows;   // grid rows (1-based) in occurrence order
    };
    std::optional<Order> occurrenceOrder(const grid::GridModel &grid, const ListCols &c, DocWindow form) const;
    // After the grid was put into order: row k holds what was order.rows[k - 1].
    void reordered(const Order &order);

    const std::vector<Term> &terms() const { return terms_; }
    // Bytes that counting one row more takes at once (its list of rows moving into a larger block).
    int64_t addGrowth() const
    {
        return rowTerm_.size() < rowTerm_.capacity()
                   ? 0
                   : static_cast<int64_t>(std::max<std::size_t>(1, rowTerm_.capacity() * 2) * sizeof(int32_t));
    }

private:
    std::vector<Term> terms_;
    QHash<std::pair<QString, QString>, int32_t> index_;  // (ﾋｯﾄ用語, 色分けID) -> terms_
    std::vector<int32_t> rowTerm_;                       // grid row - 1 -> terms_
    bool broken_ = false;
    // What the columns of 段落番号 and 開始位置 are, read at the first row (a column's format is a whole
    // copy); occurrenceOrder checks that they still are.
    struct PlaceColumn {
        bool numeric = false;  // compares by number
        bool combo = false;    // its value is no text
        friend bool operator==(const PlaceColumn &, const PlaceColumn &) = default;
    };
    static PlaceColumn placeColumn(const grid::GridModel &grid, int32_t col);
    Place placeOf(const grid::GridModel &grid, int32_t col, int32_t row, const PlaceColumn &column) const;
    PlaceColumn paraColumn_, startColumn_;
};
