#pragma once
// The grid: a table of cells addressed by column and row, both counted from 1. Row 0 holds the column
// captions, column 0 is the row-number column and holds nothing. Every cell has a value and a text (they
// differ only for combo cells: the value is the selected item index, the text the shown item) and a
// format (cell type, lock, type settings, colours) that is its column's unless the cell has its own.
//
// Any address outside the grid (column 0, a row beyond maxRows(), a negative number) reads "" or 0 and
// writes nothing; no member throws or asserts on it. The model links only QtCore, so that code without a
// window (the term engine's candidate rows) can hold rows in it; GridView shows it.

#include "platform/grid/printsettings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace grid {

// In the current cell and in selection blocks: every column or every row.
inline constexpr int32_t kAll = -1;

// Cell types with the numbers callers store and compare.
enum class CellType : int16_t {
    Edit = 1,      // free text: maxLength, multiLine
    Integer = 3,   // whole numbers within [minimum, maximum] or empty; sorts by number
    Static = 5,    // text the user cannot change
    Button = 7,    // push button showing buttonCaption; the cell's value stays underneath
    Combo = 8,     // list of items, selected index and text
    CheckBox = 10  // value "1" ticked, "0" or "" not
};
// The type of a stored number, or nothing for a number that names no type.
std::optional<CellType> cellTypeFromNumber(int32_t number);

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// Limits that hold for every grid; larger sizes are refused, and list files that claim them are damaged.
inline constexpr int32_t kMaxRowsLimit = 10'000'000;
inline constexpr int32_t kMaxColsLimit = 4'096;

struct CellFormat {
    CellType type = CellType::Edit;
    bool locked = false;                      // the user cannot change the cell (edit, click, tick)
    int32_t maxLength = 60;                   // edit, combo: longest text the user may type
    bool multiLine = false;                   // edit, static: the text wraps and may hold line breaks
    int32_t minimum = -99'999'999;            // integer
    int32_t maximum = 99'999'999;             // integer
    QStringList items;                        // combo
    bool editable = false;                    // combo: the user may type a text of his own
    int32_t maxDrop = 8;                      // combo: items shown in the opened list
    QString buttonCaption;                    // button
    std::optional<Rgb> foreColor, backColor;  // unset: the grid's colours
    bool operator==(const CellFormat &) const = default;
};

enum class SortOrder : int16_t { Ascending = 1, Descending = 2 };
struct SortKey {
    int32_t col = 0;
    SortOrder order = SortOrder::Ascending;
};

// A cell's own format, held by reference count: cells pasted from one copy share it (a list of
// thousands of rows whose combo cells offer the same items holds the items once). A pointer's size, so
// that a cell stays small. Not for use across threads, as the grid itself.
class SharedFormat {
public:
    SharedFormat() = default;
    explicit SharedFormat(CellFormat format);
    SharedFormat(const SharedFormat &other) noexcept;
    SharedFormat(SharedFormat &&other) noexcept;
    SharedFormat &operator=(const SharedFormat &other) noexcept;
    SharedFormat &operator=(SharedFormat &&other) noexcept;
    ~SharedFormat();

    explicit operator bool() const { return block_ != nullptr; }
    const CellFormat &operator*() const { return block_->format; }
    const CellFormat *operator->() const { return &block_->format; }
    // The only holder may change the format in place; everyone else replaces it.
    bool unique() const { return block_ && block_->holders == 1; }
    CellFormat &mutableFormat() { return block_->format; }
    // The same format object (not merely equal formats).
    friend bool operator==(const SharedFormat &a, const SharedFormat &b) { return a.block_ == b.block_; }

private:
    struct Block {
        CellFormat format;
        int32_t holders;
    };
    void release() noexcept;
    Block *block_ = nullptr;
};

// A cell whole, as the grid holds it: its stored text, its combo choice and its own format (none: its
// column's).
struct CellCopy {
    QString text;
    int32_t comboIndex = -1;
    SharedFormat format;
};

// A cell as the grid holds it, read in place: valid only until the grid next changes. For readers of
// many cells (a list's text form) that need no copies of the texts.
struct CellView {
    QStringView text;
    int32_t comboIndex = -1;
    const CellFormat *format = nullptr;  // its own format; null: its column's
};

struct RowCells;
struct CellRead;

// A whole row's cells, to be pasted into other rows (copyRow, pasteRow). Rows pasted from one copy share
// its cells and store only the cells written afterwards, so that a list of thousands of rows that
// repeat most of one row holds those cells once.
class RowCopy {
public:
    RowCopy() = default;
    RowCopy(const RowCopy &other) noexcept;
    RowCopy(RowCopy &&other) noexcept;
    RowCopy &operator=(const RowCopy &other) noexcept;
    RowCopy &operator=(RowCopy &&other) noexcept;
    ~RowCopy();

    explicit operator bool() const { return cells_ != nullptr; }
    // The shared cells, for the grid's own files.
    const RowCells *cells() const { return cells_; }
    friend bool operator==(const RowCopy &a, const RowCopy &b) { return a.cells_ == b.cells_; }

private:
    friend class GridModel;
    // Counted in the block itself: a pasted row holds a pointer's size for it.
    explicit RowCopy(const RowCells *cells) noexcept;
    void release() noexcept;
    const RowCells *cells_ = nullptr;
};

// Where goToCell places the cell in the view.
enum class ViewPosition { Nearest, Top, Center, Bottom };

enum class SelectionMode {
    Normal,    // cells and blocks; whole rows through the row numbers
    SingleRow  // one whole row at a time
};

// A rectangle of cells; kAll in both columns (or both rows) stands for every column (row).
struct Block {
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    friend bool operator==(const Block &, const Block &) = default;
};

// How tall a wrapping text is; fitRows asks it. The default measure counts character units (a wide
// character two, a narrow one one); the grid view installs one that asks the font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Height in points of one line of text, padding of the cell included.
    virtual double lineHeight() const = 0;
    // Extra height in points for each line after the first.
    virtual double lineStep() const = 0;
    // Number of lines text takes in a column widthChars character units wide when it wraps.
    virtual int lineCount(const QString &text, double widthChars) const = 0;
};
// The measure by character units for a font of pointSize points.
std::shared_ptr<const TextMeasure> makeCharUnitMeasure(double pointSize);

inline constexpr double kDefaultColumnWidth = 8.0;  // character units
inline const QString kDefaultFontFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline constexpr double kDefaultFontSize = 9.0;  // points

class GridModel : public QObject {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // --- size ---
    int32_t maxRows() const { return rowCount_; }
    int32_t maxCols() const { return colCount_; }
    // New rows and columns are empty and take their column's (or the default) format; rows and columns
    // beyond the new size are dropped. A size outside 0..limit is refused.
    bool setMaxRows(int32_t rows);
    bool setMaxCols(int32_t cols);
    // Bytes that setMaxRows(rows) takes at once for the rows themselves: none while they fit the room
    // taken already, else the whole larger block the rows move into (the old one is given back after
    // the move). For a run that measures its memory before each row.
    int64_t rowRoomGrowth(int32_t rows) const;
    bool isCell(int32_t col, int32_t row) const
    {  // 1..maxCols, 1..maxRows
        return col >= 1 && col <= colCount_ && row >= 1 && row <= rowCount_;
    }

    // --- columns (row 0) ---
    QString caption(int32_t col) const;
    bool setCaption(int32_t col, const QString &caption);
    double columnWidth(int32_t col) const;  // character units of the grid font
    bool setColumnWidth(int32_t col, double widthChars);
    bool isColumnHidden(int32_t col) const;
    bool setColumnHidden(int32_t col, bool hidden);
    CellFormat columnFormat(int32_t col) const;
    // Sets the format of a column; cells with a format of their own keep it.
    bool setColumnFormat(int32_t col, const CellFormat &format);

    // --- cell contents ---
    // Row 0 reads and writes the caption. Writes a cell type refuses change nothing and return false:
    // an integer cell takes "" or a whole number within its bounds (stored in plain decimal); a check
    // box "", "0", "1" (another whole number counts as "1"); a combo value is an item index ("" or -1
    // clears the choice and the text); a combo text selects the first item equal to it, an empty text
    // clears the choice, and any other text is taken only by an editable combo, whose choice then stays
    // (the text is an edited form of the chosen item). The maximum length binds only what the user
    // types: text written by code is kept whole.
    QString value(int32_t col, int32_t row) const;
    QString text(int32_t col, int32_t row) const;
    bool setValue(int32_t col, int32_t row, const QString &value);
    bool setText(int32_t col, int32_t row, const QString &text);
    int32_t comboIndex(int32_t col, int32_t row) const;  // -1 when none or not a combo
    // setValue of a piece of a longer text (from, length clamped to it), as a list of many rows cut from
    // one document writes its context cells: the grid keeps the whole text while it has rows and the
    // cell refers into it, so that the cells hold no copies. Reads give the piece as any other text.
    bool setValuePiece(int32_t col, int32_t row, const QString &whole, qsizetype from, qsizetype length);

    // --- cell formats ---
    CellFormat format(int32_t col, int32_t row) const;  // the effective format
    bool hasOwnFormat(int32_t col, int32_t row) const;
    bool setFormat(int32_t col, int32_t row, const CellFormat &format);
    std::optional<CellType> cellType(int32_t col, int32_t row) const;  // nothing outside the grid
    // A change of type resets the settings of the new type to their defaults (a fresh combo has no
    // items); lock and colours stay. The value stays as text; a combo loses its selection.
    bool setCellType(int32_t col, int32_t row, CellType type);
    bool setLocked(int32_t col, int32_t row, bool locked);
    bool isLocked(int32_t col, int32_t row) const;
    // The settings below apply only to a cell of the matching type; other cells refuse them.
    bool setMaxLength(int32_t col, int32_t row, int32_t maxLength);  // edit, combo
    bool setMultiLine(int32_t col, int32_t row, bool multiLine);     // edit, static
    bool setIntegerRange(int32_t col, int32_t row, int32_t minimum, int32_t maximum);
    bool setComboItems(int32_t col, int32_t row, const QString &tabSeparatedItems);
    bool setComboItemList(int32_t col, int32_t row, const QStringList &items);
    bool setComboEditable(int32_t col, int32_t row, bool editable);
    bool setComboMaxDrop(int32_t col, int32_t row, int32_t itemsShown);
    bool setButtonCaption(int32_t col, int32_t row, const QString &caption);
    bool setForeColor(int32_t col, int32_t row, std::optional<Rgb> color);
    bool setBackColor(int32_t col, int32_t row, std::optional<Rgb> color);

    // Restores a cell exactly as a file stored it, without the checks of setValue: a combo index must
    // lie within the items of the format, else the call is refused.
    bool restoreCell(int32_t col, int32_t row, const QString &text, int32_t comboIndex,
                     const std::optional<CellFormat> &ownFormat);
    // The cell as it is (an empty copy outside the grid), and the cell made equal to a copy, its format
    // shared; a later change of the cell's format leaves the copy and the other cells alone. A paste
    // outside the grid or with a combo index outside the format's items is refused.
    CellCopy copyCell(int32_t col, int32_t row) const;
    // An empty view outside the grid. A number that a pasted row holds as a number is written out for
    // the view into a buffer of the grid, kept until the grid changes: for reads between writes, not
    // for a walk over every cell (viewRow).
    CellView viewCell(int32_t col, int32_t row) const;
    // The whole number that a pasted row holds for the cell as a number (its text and value are the
    // number in decimal), read without writing it out; nothing for any other cell and for a combo.
    std::optional<int32_t> heldNumber(int32_t col, int32_t row) const;
    // Every cell of a data row in column order, as viewCell reads them, into out (maxCols() views);
    // false, out empty, outside the grid. A number that a pasted row holds as a number is shown from a
    // buffer of the calling thread: its view lasts until the grid changes or the thread's next viewRow.
    // Threads may view rows of one grid at once while no one changes it.
    bool viewRow(int32_t row, std::vector<CellView> &out) const;
    bool pasteCell(int32_t col, int32_t row, const CellCopy &copy);
    // The row's cells whole (an empty copy outside the grid), and a row made equal to a copy: every
    // cell's text, choice and own format; the height stays. The rows share the copy's cells until one of
    // their cells is written, which then changes in that row only. A paste outside the grid, of an empty
    // copy or of a copy taken with another number of columns is refused. copyRow is not const: the row
    // copied comes to share the copy's cells too.
    RowCopy copyRow(int32_t row);
    bool pasteRow(int32_t row, const RowCopy &copy);
    // The row is exactly the copy pasted and not written since (a paste would change nothing).
    bool holdsRow(int32_t row, const RowCopy &copy) const;

    // --- rows ---
    double rowHeight(int32_t row) const;  // points; negative: one line of the grid font
    bool setRowHeight(int32_t row, double points);
    // Sets each data row's height to what its tallest wrapping text needs at the present column widths
    // (hidden columns do not count); a row that needs one line gets the default height.
    void fitRows();
    void setTextMeasure(std::shared_ptr<const TextMeasure> measure);
    const TextMeasure &textMeasure() const;

    bool insertRows(int32_t before, int32_t count);  // before may be maxRows() + 1 (append)
    bool deleteRows(int32_t first, int32_t count);   // rows below move up; maxRows shrinks
    // Values of a block, row by row; cells outside the grid read "".
    QList<QStringList> blockValues(const Block &block) const;
    // Writes values with setValue semantics, top-left at (col, row); cells outside are skipped.
    void setBlockValues(int32_t col, int32_t row, const QList<QStringList> &values);

    // Stable sort of all data rows by up to four keys; keys naming no column are skipped. A column whose
    // format is integer compares by number (empty and non-numbers first, among themselves by text),
    // every other column by its text, code unit by code unit.
    void sortRows(std::span<const SortKey> keys);
    // Puts the data rows into another order: row k becomes what was row order[k - 1]. Refused unless
    // order names every row 1..maxRows() exactly once.
    bool reorderRows(std::span<const int32_t> order);

    // --- current cell, active cell, selection ---
    // The current cell addresses cells for callers that work by position; kAll stands for every column
    // or row. Values outside -1..maxCols / -1..maxRows are refused.
    int32_t currentCol() const;
    int32_t currentRow() const;
    bool setCurrentCell(int32_t col, int32_t row);
    bool setCurrentCol(int32_t col);
    bool setCurrentRow(int32_t row);
    // The active cell is the one that has the focus in a view.
    int32_t activeCol() const;
    int32_t activeRow() const;
    // Makes (col, row) the active cell and asks views to bring it into sight; a whole row (col kAll)
    // activates its first shown column.
    bool goToCell(int32_t col, int32_t row, ViewPosition position = ViewPosition::Nearest);
    // Sets the active cell without scrolling (what a view reports when the user moves).
    void setActiveCell(int32_t col, int32_t row);

    std::optional<Block> selection() const;
    // Selects a block; kAll in both columns selects whole rows, in both rows whole columns. The block is
    // normalised (corners in order, rows beyond maxRows cut off); a block with no cell in the grid is
    // refused.
    bool selectBlock(const Block &block);
    bool selectRows(int32_t firstRow, int32_t lastRow);
    void clearSelection();
    // First and last selected row: 0 when nothing is selected, kAll when whole columns are.
    int32_t selBlockRow() const;
    int32_t selBlockRow2() const;
    int32_t selBlockCol() const;
    int32_t selBlockCol2() const;
    SelectionMode selectionMode() const;
    void setSelectionMode(SelectionMode mode);

    // --- drawing ---
    // With redraw off, changes are collected and views hear one reset when it is switched on again.
    bool redraw() const;
    void setRedraw(bool on);

    // --- font and printing ---
    QString fontFamily() const;
    double fontSize() const;
    void setFont(const QString &family, double pointSize);
    const PrintSettings &printSettings() const;
    PrintSettings &printSettings();

    // Takes over rows, columns, heights and font of source (which is left empty); the current cell,
    // selection and print settings of this grid are reset or kept as a fresh load expects.
    void replaceContent(GridModel &source);

signals:
    void cellsChanged(int col1, int row1, int col2, int row2);  // values, texts or formats
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void columnChanged(int col);  // caption, width, hidden flag or column format
    void rowHeightChanged(int row);
    void modelReset();  // size, order or everything else changed
    void selectionChanged();
    void activeCellChanged(int col, int row);
    void goToRequested(int col, int row, grid::ViewPosition position);
    void selectionModeChanged();
    void fontChanged();

public:
    // The storage, opaque outside the grid's own files.
    struct Cell;
    struct Slot;
    struct Row;

private:
    struct Column;
    struct Sheet;

    // The cell to change in place: in a pasted row it becomes one of the row's own cells, to be stored
    // back by settleCell after the change.
    Cell *cellAt(int32_t col, int32_t row);
    // The cell as it reads, changing nothing (an empty read outside the grid).
    CellRead readCell(int32_t col, int32_t row) const;
    const CellFormat &effectiveFormat(int32_t col, const Cell &cell) const;
    template <typename Change>
    bool changeFormat(int32_t col, int32_t row, Change change);
    bool writeValue(int32_t col, Cell &cell, const QString &value);
    bool writeText(int32_t col, Cell &cell, const QString &text);
    // Stores a pasted row's own copy of a cell in the least room: none when it reads as the row's base.
    void settleCell(int32_t col, int32_t row);
    // Applies write to the cell; in a pasted row to a copy, stored only when it differs from the base.
    // A write that succeeds sets the cell's text.
    template <typename Write>
    bool writeCell(int32_t col, int32_t row, Write write);
    double fittedHeight(const Row &row) const;
    void notifyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    void notifyReset();
    void clampPositions();
    // The size read from the storage again after it changed.
    void sizeChanged();

    std::unique_ptr<Sheet> sheet_;
    int32_t rowCount_ = 0, colCount_ = 0;  // the storage's size, read at every cell access
    std::shared_ptr<const TextMeasure> measure_;
    bool ownMeasure_ = false;  // set by setTextMeasure; else the character-unit measure of the font
    PrintSettings print_;
    int32_t currentCol_ = 0, currentRow_ = 0;
    int32_t activeCol_ = 0, activeRow_ = 0;
    std::optional<Block> selection_;
    SelectionMode selectionMode_ = SelectionMode::Normal;
    bool redraw_ = true;
    bool pendingReset_ = false;
};

// Holds a grid's drawing off while many rows change, so that a view redraws once; puts back the state it
// found, so that it nests inside a caller that already holds drawing off.
class RedrawOff {
public:
    explicit RedrawOff(GridModel &grid) : grid_(grid), was_(grid.redraw()) { grid_.setRedraw(false); }
    ~RedrawOff() { grid_.setRedraw(was_); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    GridModel &grid_;
    bool was_;
};

}  // namespace grid
