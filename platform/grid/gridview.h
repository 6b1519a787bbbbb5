#pragma once
// The grid on screen: a table view over a GridModel with the cell types drawn and edited as the user
// expects (buttons that click, check boxes that tick, combos that drop down, locked cells that do not
// change), column widths in character units of the grid font, row heights from the model, and the
// user's actions reported as signals with grid columns and rows (counted from 1; row 0 is the caption
// row). The view reads only the rows in sight, so grids of tens of thousands of rows scroll smoothly.
//
// Selection, active cell and column widths flow both ways: what the user selects is the model's
// selection, and what code selects or goes to shows in the view.

#include "platform/grid/gridmodel.h"

#include <QFont>
#include <QTableView>

namespace grid {

class GridTableModel;
class GridDelegate;

// The font of a grid with the suite's stand-ins for fonts this system lacks (a Gothic or Mincho face of
// the installed Japanese fonts).
QFont resolveFont(const QString &family, double pointSize);

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    // The view starts with a grid of its own; setGrid shows another one (not owned). When that grid is
    // destroyed first, the view goes back to its own, empty grid; setGrid(nullptr) does so too.
    GridModel *grid() const;
    void setGrid(GridModel *grid);

    // Pixels of a column width in character units, and back.
    int columnPixels(double widthChars) const;
    double columnChars(int pixels) const;
    // Pixels of a row height in points, and the pixels of a default row.
    int rowPixels(double points) const;

signals:
    void buttonClicked(int col, int row);             // a button cell was pressed and released
    void comboSelected(int col, int row, int index);  // the user chose item index of a combo cell
    void checkChanged(int col, int row);              // the user ticked or unticked a check box
    void editFinished(int col, int row);              // the user changed the content of a cell
    void headerClicked(int col);
    void cellClicked(int col, int row);  // also for captions, with row 0
    void cellDoubleClicked(int col, int row);
    void columnWidthChanged(int col);  // the user dragged a column border

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void connectGrid();
    void applyFont();
    void applyColumns();
    void applyColumn(int col);
    void applyRowHeights();
    void applyRowHeight(int row);
    void applySelectionMode();
    void selectionFromGrid();
    void selectionToGrid();
    void goTo(int col, int row, ViewPosition position);
    void sectionResized(int logical, int oldSize, int newSize);
    void userEdited(int col, int row, int comboIndex);
    bool activate(const QModelIndex &index);  // button press, check toggle, combo opening

    GridModel *ownGrid_ = nullptr;
    GridModel *grid_ = nullptr;
    GridTableModel *adapter_ = nullptr;
    GridDelegate *delegate_ = nullptr;
    QPersistentModelIndex pressed_;
    bool syncing_ = false;
    QList<QMetaObject::Connection> gridConnections_;
};

}  // namespace grid
