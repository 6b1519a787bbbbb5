#pragma once
// Storage of GridModel, shared by the files that implement it.
//
// A row either holds its cells itself (every column once one is written; none in a fresh row), or,
// once pasted from a RowCopy, shares the copy's block of cells (its base) and holds only the cells that
// differ from it. A pasted row keeps such a cell in one of a few slots of the row itself when the cell
// is a piece of a kept text or a whole number with the base cell's format (the context and position
// cells of an occurrence), else as a whole cell among its own cells. Reading a pasted row's cell looks
// in its slots and own cells first, then in the base; writing copies that one cell, so the base and the
// other rows that share it stay as they were. A list of many rows that repeat most of one first row
// (the occurrences of one term) thus stores each repeated cell once and a row in a few tens of bytes.

#include "platform/grid/gridmodel.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace grid {

struct GridModel::Cell {
    QString text;  // the value of every type but combo, whose value is comboIndex
    // None: the column's format. Cells pasted from one copy share it; a change replaces it unless the
    // cell is its only holder.
    SharedFormat own;
    int32_t comboIndex = -1;
    int32_t col = 0;  // among a pasted row's own cells: the column (1-based); unused elsewhere
};

// A cell of a pasted row held in the row itself: the text of the base cell's column, with the base
// cell's format and no combo choice.
struct GridModel::Slot {
    static constexpr uint16_t kNumber = 0xFFFF;  // as length: data is a whole number, shown in decimal
    int32_t data = 0;                            // a piece: its start in the row's kept text; a number: the number
    uint16_t col = 0;                            // 1-based; 0: the slot is free
    uint16_t length = 0;                         // a piece: its length (never 0); or kNumber
};

// Texts that cells refer into (setValuePiece), by the address of their first character: a cell's text
// then holds no characters of its own, so it must never leave the grid as it is (readers get a copy).
using KeptTexts = std::map<const QChar *, QString>;

// Cells of every column, shared by the rows pasted from one RowCopy, with the texts they refer into.
struct RowCells {
    std::vector<GridModel::Cell> cells;  // cells[0] is column 1
    // Beside the cells' vector: a paste reads all three.
    mutable int32_t holders = 0;  // RowCopy's count
    mutable uint64_t keptIn = 0;  // the Sheet::keptId of the last grid that took kept over
    KeptTexts kept;
};

struct GridModel::Column {
    QString caption;
    double width = kDefaultColumnWidth;
    bool hidden = false;
    CellFormat format;
};

// What few pasted rows have: cells that differ from the base and are no slot, sorted by col, and a
// height of their own.
struct RowExtra {
    std::vector<GridModel::Cell> own;
    double height = -1;  // points; negative: default
};

// A row of its own: every column once one is written (none in a fresh row).
struct OwnRowCells {
    std::vector<GridModel::Cell> cells;  // cells[0] is column 1
    double height = -1;                  // points; negative: default
};

// What a pasted row holds beside its base.
struct PastedRowCells {
    static constexpr int kHeld = 5;
    std::unique_ptr<RowExtra> extra;            // none: no own cells, default height
    std::array<GridModel::Slot, kHeld> held{};  // used slots first
    uint16_t text = 0;                          // the kept text of the piece slots: Sheet::keptList index + 1

    RowExtra &ensureExtra()
    {
        if (!extra) extra = std::make_unique<RowExtra>();
        return *extra;
    }
    const GridModel::Slot *slotAt(int32_t col) const
    {
        for (const GridModel::Slot &slot : held) {
            if (slot.col == 0) return nullptr;
            if (slot.col == col) return &slot;
        }
        return nullptr;
    }
    bool hasSlots() const { return held[0].col != 0; }
    bool hasOwnCells() const { return extra && !extra->own.empty(); }
};

// A row: of its own (no base) or pasted, the two kinds of storage in one place, so that a row of
// either kind takes 64 bytes beside its cells.
struct GridModel::Row {
    Row() noexcept { new (&own) OwnRowCells; }
    Row(Row &&other) noexcept { take(other); }
    Row &operator=(Row &&other) noexcept
    {
        if (this != &other) {
            destroy();
            take(other);
        }
        return *this;
    }
    ~Row() { destroy(); }

    double height() const
    {
        if (!base) return own.height;
        return pasted.extra ? pasted.extra->height : -1;
    }
    void setHeight(double height)
    {
        if (!base)
            own.height = height;
        else if (height >= 0 || pasted.extra)
            pasted.ensureExtra().height = height;
    }
    // The row pasted from copy, holding nothing else; the height stays.
    void makePasted(RowCopy copy)
    {
        const double kept = height();
        destroy();
        base = std::move(copy);
        new (&pasted) PastedRowCells;
        if (kept >= 0) pasted.ensureExtra().height = kept;
    }
    // The row of its own with these cells; the height stays.
    void makeOwn(std::vector<Cell> cells)
    {
        const double kept = height();
        destroy();
        new (&own) OwnRowCells{std::move(cells), kept};
    }

    RowCopy base;  // none: the row holds its cells itself (own), else pasted
    union {
        OwnRowCells own;
        PastedRowCells pasted;
    };

private:
    void destroy() noexcept
    {
        if (base)
            pasted.~PastedRowCells();
        else
            own.~OwnRowCells();
        base = RowCopy();
    }
    // Takes other's storage; other is left an empty row of its own.
    void take(Row &other) noexcept
    {
        if (!other.base) {
            new (&own) OwnRowCells(std::move(other.own));
            return;
        }
        new (&pasted) PastedRowCells(std::move(other.pasted));
        base = std::move(other.base);
        other.pasted.~PastedRowCells();
        new (&other.own) OwnRowCells;
    }
};

// A cell as it reads: the stored cell, or for a slot the base cell, whose format and combo choice the
// slot has, with the slot. Valid until the grid changes.
struct CellRead {
    const GridModel::Cell *cell = nullptr;  // null: outside the grid
    const GridModel::Slot *slot = nullptr;
    explicit operator bool() const { return cell != nullptr; }
};

// Decimal digits of an int32, sign included.
using NumberText = std::array<char16_t, 12>;

struct GridModel::Sheet {
    std::vector<Column> columns;  // columns[0] is column 1
    std::vector<Row> rows;        // rows[0] is row 1
    QString fontFamily = kDefaultFontFamily;
    double fontSize = kDefaultFontSize;
    KeptTexts kept;                         // every text a cell of the rows may refer into; dropped with the last row
    std::vector<const QString *> keptList;  // the kept texts in the order kept, for the rows' slots
    uint64_t keptId = newKeptId();          // new with every sheet and every clearing of kept
    // Numbers of slots shown by viewCell, kept until the grid changes (viewRow's are the thread's own:
    // threads may read one grid at once).
    mutable std::deque<NumberText> cellNumbers;
    mutable std::mutex cellNumbersLock;

    // The cell of column col (1-based, within the grid) of a row as it reads.
    CellRead read(const Row &row, int32_t col) const;
    // The text of a read: a slot's piece refers into the kept text as a stored piece does.
    QString text(const Row &row, const CellRead &read) const;
    // The text, never referring into a kept text.
    QString outsideText(const Row &row, const CellRead &read) const;
    // The text in place; a number slot's digits go to number.
    QStringView view(const Row &row, const CellRead &read, NumberText &number) const;
    // The whole cell (its column set for a pasted row's own cells).
    GridModel::Cell copy(const Row &row, int32_t col) const;
    // Stores a cell of a pasted row that holds none for col: nothing when it reads as the base, else a
    // slot when one fits, else an own cell.
    void store(Row &row, int32_t col, GridModel::Cell &&cell);
    // Drops what a pasted row holds for col (slot or own cell); it then reads as the base.
    void unstore(Row &row, int32_t col);
    // Keeps whole (a text of its own) for the cells that refer into it.
    KeptTexts::const_iterator keep(const QString &whole);
    void clearKept();
    static uint64_t newKeptId();
    // Gives the fresh rows [first, end) every column when a block of them came: rows filled cell by
    // cell (a list loaded) then take their cells in order, near each other. A few rows (a run's next
    // hit, a term's candidate rows) get their cells at the first write, or none when they are pasted.
    void makeWhole(int32_t first, int32_t end);

private:
    bool storeSlot(Row &row, int32_t col, const GridModel::Cell &cell, const GridModel::Cell &base);
};

inline const GridModel::Cell &emptyCell()
{
    static const GridModel::Cell empty;
    return empty;
}

inline const CellFormat &GridModel::effectiveFormat(int32_t col, const Cell &cell) const
{
    return cell.own ? *cell.own : sheet_->columns[col - 1].format;
}

// The base cell of a pasted row's column.
inline const GridModel::Cell &baseCell(const GridModel::Row &row, int32_t col)
{
    const auto &cells = row.base.cells()->cells;
    return static_cast<std::size_t>(col) <= cells.size() ? cells[col - 1] : emptyCell();
}
// The kept text that text refers into, or kept.end().
KeptTexts::const_iterator keptHolding(const KeptTexts &kept, const QString &text);
// text itself, or a copy of its characters when it refers into one of kept.
QString outsideCopy(const KeptTexts &kept, const QString &text);

}  // namespace grid
