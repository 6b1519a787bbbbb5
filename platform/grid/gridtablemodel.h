#pragma once
// The Qt item model over a GridModel, used by GridView. It keeps its own row and column counts and
// moves them only inside the begin/end notifications, so the view never asks for a row the grid has
// already dropped; data() of such a row would read "" anyway.

#include "platform/grid/gridmodel.h"

#include <QAbstractTableModel>

namespace grid {

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // setData with this role chooses a combo item by index.
    static constexpr int ComboIndexRole = Qt::UserRole + 1;

    explicit GridTableModel(GridModel *grid, QObject *parent = nullptr);

    GridModel *grid() const { return grid_; }
    // The grid is being destroyed: from now on the model reads the empty stand-in, announced as a reset
    // so that a view drops its open editors unwritten.
    void replaceDyingGrid(GridModel *standIn);
    static int gridCol(const QModelIndex &index) { return index.column() + 1; }
    static int gridRow(const QModelIndex &index) { return index.row() + 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The user changed a cell through the view; comboIndex is the chosen item, or -1 for typed text.
    void userEdited(int col, int row, int comboIndex);

private:
    void cellsChanged(int col1, int row1, int col2, int row2);
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void columnChanged(int col);
    void reset();

    GridModel *grid_;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace grid
