// The Qt item model over a GridModel.

#include "platform/grid/gridtablemodel.h"

#include <QColor>

#include <algorithm>

namespace grid {

// Presents a GridModel to Qt views, mapping 0-based model indexes to the grid's 1-based cells. It
// follows the grid's signals to keep its own row and column counts. Row insertions and removals
// become Qt row notifications only when the counts add up; anything else falls back to a full
// reset. Edits from the view go back through the grid's setters and are reported as userEdited.
GridTableModel::GridTableModel(GridModel *grid, QObject *parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid->maxRows()), cols_(grid->maxCols())
{
    connect(grid_, &GridModel::cellsChanged, this, &GridTableModel::cellsChanged);
    connect(grid_, &GridModel::rowsInserted, this, &GridTableModel::rowsInserted);
    connect(grid_, &GridModel::rowsRemoved, this, &GridTableModel::rowsRemoved);
    connect(grid_, &GridModel::columnChanged, this, &GridTableModel::columnChanged);
    connect(grid_, &GridModel::modelReset, this, &GridTableModel::reset);
}

void GridTableModel::replaceDyingGrid(GridModel *standIn)
{
    beginResetModel();
    grid_ = standIn;
    rows_ = standIn->maxRows();
    cols_ = standIn->maxCols();
    endResetModel();
}

int GridTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }
int GridTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    const int col = gridCol(index), row = gridRow(index);
    if (!index.isValid() || !grid_->isCell(col, row)) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const auto type = grid_->cellType(col, row);
        // Buttons and check boxes show no text.
        if (type == CellType::Button || type == CellType::CheckBox) return {};
        return grid_->text(col, row);
    }
    case Qt::EditRole: return grid_->text(col, row);
    case Qt::TextAlignmentRole:
        // Integer cells align right; everything else aligns left.
        if (grid_->cellType(col, row) == CellType::Integer) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (const auto c = grid_->format(col, row).foreColor) return QColor(c->red, c->green, c->blue);
        return {};
    case Qt::BackgroundRole:
        if (const auto c = grid_->format(col, row).backColor) return QColor(c->red, c->green, c->blue);
        return {};
    default: return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Horizontal headers take the grid's column captions; rows are numbered from 1.
    if (orientation == Qt::Horizontal) return grid_->caption(section + 1);
    return QString::number(section + 1);
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = gridCol(index), row = gridRow(index);
    const auto type = grid_->cellType(col, row);
    // Only unlocked edit, integer and combo cells are editable.
    if (!grid_->isLocked(col, row) && (type == CellType::Edit || type == CellType::Integer || type == CellType::Combo))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int col = gridCol(index), row = gridRow(index);
    if (!index.isValid() || !grid_->isCell(col, row) || grid_->isLocked(col, row)) return false;
    if (role == ComboIndexRole) {
        const int chosen = value.toInt();
        // The chosen index goes to the grid as decimal text through setValue.
        if (!grid_->setValue(col, row, QString::number(chosen))) return false;
        emit userEdited(col, row, chosen);
        return true;
    }
    if (role != Qt::EditRole) return false;
    const QString text = value.toString();
    // Unchanged text counts as written, without a userEdited signal.
    if (text == grid_->text(col, row)) return true;
    if (!grid_->setText(col, row, text)) return false;
    emit userEdited(col, row, -1);
    return true;
}

void GridTableModel::cellsChanged(int col1, int row1, int col2, int row2)
{
    // The grid's range is clipped to the model's own counts and made 0-based: columns 0 to 10 and
    // rows 0 to 3 with 2 rows and 5 columns give rows 0 to 1 and columns 0 to 4.
    const int top = std::max(row1, 1) - 1, bottom = std::min(row2, rows_) - 1;
    const int left = std::max(col1, 1) - 1, right = std::min(col2, cols_) - 1;
    if (top > bottom || left > right) return;
    emit dataChanged(index(top, left), index(bottom, right));
}

void GridTableModel::rowsInserted(int first, int count)
{
    // If the counts do not add up to the grid's or first is out of range, the model resets
    // instead; inserting 2 rows at row 3 gives Qt rows 2 to 3.
    if (rows_ + count != grid_->maxRows() || first < 1 || first > rows_ + 1) return reset();
    beginInsertRows({}, first - 1, first + count - 2);
    rows_ += count;
    endInsertRows();
}

void GridTableModel::rowsRemoved(int first, int count)
{
    // The same check applies to removals: rows first through first+count-1 must exist in the
    // model.
    if (rows_ - count != grid_->maxRows() || first < 1 || first + count - 1 > rows_) return reset();
    beginRemoveRows({}, first - 1, first + count - 2);
    rows_ -= count;
    endRemoveRows();
}

void GridTableModel::columnChanged(int col)
{
    if (col >= 1 && col <= cols_) emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

void GridTableModel::reset()
{
    beginResetModel();
    rows_ = grid_->maxRows();
    cols_ = grid_->maxCols();
    endResetModel();
}

}  // namespace grid
