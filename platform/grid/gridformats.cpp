// Cell formats of the grid: the type, the lock and the settings of each type, per cell.

#include "platform/grid/internal/gridmodel_p.h"

namespace grid {

namespace {

const CellFormat &defaultFormat()
{
    static const CellFormat format;
    return format;
}

// The settings of a fresh cell of the given type, keeping what belongs to every type.
CellFormat freshFormat(const CellFormat &old, CellType type)
{
    CellFormat fresh;
    fresh.type = type;
    fresh.locked = old.locked;
    fresh.foreColor = old.foreColor;
    fresh.backColor = old.backColor;
    return fresh;
}

}  // namespace

// Outside the grid, where readCell finds no cell, this answers with the default format instead of
// failing, so a caller cannot tell such a position from a plain cell this way; cellType answers
// nullopt for it.
CellFormat GridModel::format(int32_t col, int32_t row) const
{
    const Cell *cell = readCell(col, row).cell;
    return cell ? effectiveFormat(col, *cell) : defaultFormat();
}

// False both outside the grid and for a cell whose own is empty, the state restoreCell gives a
// cell when no own format is passed.
bool GridModel::hasOwnFormat(int32_t col, int32_t row) const
{
    const Cell *cell = readCell(col, row).cell;
    return cell && cell->own;
}

bool GridModel::setFormat(int32_t col, int32_t row, const CellFormat &format)
{
    Cell *cell = cellAt(col, row);
    if (!cell) return false;
    // A new block of its own: other cells that shared the old block keep it unchanged.
    cell->own = SharedFormat(format);
    // comboIndex must stay a valid index into the format's items. A choice past the new list, or
    // any choice once the type is not Combo, drops to -1; for example, choice 3 under a new list
    // of two items becomes -1.
    if (cell->comboIndex >= format.items.size() || format.type != CellType::Combo) cell->comboIndex = -1;
    notifyCells(col, row, col, row);
    return true;
}

std::optional<CellType> GridModel::cellType(int32_t col, int32_t row) const
{
    const Cell *cell = readCell(col, row).cell;
    if (!cell) return std::nullopt;
    return effectiveFormat(col, *cell).type;
}

// This is the common path of the one-setting setters. It copies the cell's effective format, lets
// change edit the copy or veto the call by returning false (then nothing is stored or notified),
// stores the result as the cell's own format, repairs the combo choice, settles the cell and
// notifies.
template <typename Change>
bool GridModel::changeFormat(int32_t col, int32_t row, Change change)
{
    Cell *cell = cellAt(col, row);
    if (!cell) return false;
    // Starting from the effective format means a cell with no own format gains one that holds
    // every current setting plus the one change.
    CellFormat next = effectiveFormat(col, *cell);
    if (!change(next)) return false;
    // A format shared with other cells is replaced, not changed in place.
    if (cell->own.unique())
        cell->own.mutableFormat() = std::move(next);
    else
        cell->own = SharedFormat(std::move(next));
    // The same choice rule as in setFormat applies here, which also covers setComboItemList
    // shortening the list under an existing choice.
    if (cell->comboIndex >= cell->own->items.size() || cell->own->type != CellType::Combo) cell->comboIndex = -1;
    settleCell(col, row);
    notifyCells(col, row, col, row);
    return true;
}

bool GridModel::setCellType(int32_t col, int32_t row, CellType type)
{
    return changeFormat(col, row, [type](CellFormat &f) {
        // Setting the type the cell already has keeps all its settings. Only a real change of type
        // resets them, through freshFormat.
        if (f.type != type) f = freshFormat(f, type);
        return true;
    });
}

bool GridModel::setLocked(int32_t col, int32_t row, bool locked)
{
    return changeFormat(col, row, [locked](CellFormat &f) {
        f.locked = locked;
        return true;
    });
}

bool GridModel::isLocked(int32_t col, int32_t row) const
{
    const Cell *cell = readCell(col, row).cell;
    return cell && effectiveFormat(col, *cell).locked;
}

bool GridModel::setMaxLength(int32_t col, int32_t row, int32_t maxLength)
{
    return changeFormat(col, row, [maxLength](CellFormat &f) {
        // Refused for a negative length and for any type but Edit and Combo. A refusal leaves the
        // cell and its format untouched.
        if (maxLength < 0 || (f.type != CellType::Edit && f.type != CellType::Combo)) return false;
        f.maxLength = maxLength;
        return true;
    });
}

bool GridModel::setMultiLine(int32_t col, int32_t row, bool multiLine)
{
    return changeFormat(col, row, [multiLine](CellFormat &f) {
        // Only Edit and Static cells take the multi-line setting.
        if (f.type != CellType::Edit && f.type != CellType::Static) return false;
        f.multiLine = multiLine;
        return true;
    });
}

bool GridModel::setIntegerRange(int32_t col, int32_t row, int32_t minimum, int32_t maximum)
{
    return changeFormat(col, row, [=](CellFormat &f) {
        // Equal bounds are accepted and allow exactly one value. Reversed bounds, or a cell that
        // is not Integer, are refused.
        if (f.type != CellType::Integer || minimum > maximum) return false;
        f.minimum = minimum;
        f.maximum = maximum;
        return true;
    });
}

bool GridModel::setComboItems(int32_t col, int32_t row, const QString &tabSeparatedItems)
{
    // An empty list text is no items at all, not one empty item.
    return setComboItemList(col, row,
                            tabSeparatedItems.isEmpty() ? QStringList() : tabSeparatedItems.split(QLatin1Char('\t')));
}

bool GridModel::setComboItemList(int32_t col, int32_t row, const QStringList &items)
{
    // The list replaces the old one whole. A choice past its end is reset by changeFormat
    // afterwards.
    return changeFormat(col, row, [&items](CellFormat &f) {
        if (f.type != CellType::Combo) return false;
        f.items = items;
        return true;
    });
}

bool GridModel::setComboEditable(int32_t col, int32_t row, bool editable)
{
    return changeFormat(col, row, [editable](CellFormat &f) {
        if (f.type != CellType::Combo) return false;
        f.editable = editable;
        return true;
    });
}

bool GridModel::setComboMaxDrop(int32_t col, int32_t row, int32_t itemsShown)
{
    return changeFormat(col, row, [itemsShown](CellFormat &f) {
        // Zero is accepted; only a negative count is refused.
        if (f.type != CellType::Combo || itemsShown < 0) return false;
        f.maxDrop = itemsShown;
        return true;
    });
}

bool GridModel::setButtonCaption(int32_t col, int32_t row, const QString &caption)
{
    return changeFormat(col, row, [&caption](CellFormat &f) {
        if (f.type != CellType::Button) return false;
        f.buttonCaption = caption;
        return true;
    });
}

bool GridModel::setForeColor(int32_t col, int32_t row, std::optional<Rgb> color)
{
    // The colour setters accept every cell type, and nullopt removes the colour.
    return changeFormat(col, row, [color](CellFormat &f) {
        f.foreColor = color;
        return true;
    });
}

bool GridModel::setBackColor(int32_t col, int32_t row, std::optional<Rgb> color)
{
    return changeFormat(col, row, [color](CellFormat &f) {
        f.backColor = color;
        return true;
    });
}

}  // namespace grid
