/*
 * Drives a grid view as a user would: each helper turns the cell from 1 into a model index,
 * scrolls it into view and processes events before pressing.
 */
#include "testsupport/grid_input.h"

#include <QApplication>
#include <QTest>

namespace testsupport {

namespace {

QModelIndex cellIndex(grid::GridView &view, int32_t col, int32_t row)
{
    // Cell (2, 3) is model row 2, column 1.
    const QModelIndex index = view.model()->index(row - 1, col - 1);
    view.scrollTo(index);
    // Lets the scroll take effect before the cell's rectangle is read.
    QApplication::processEvents();
    return index;
}

}  // namespace

void clickGridCell(grid::GridView &view, int32_t col, int32_t row)
{
    const QModelIndex index = cellIndex(view, col, row);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    QApplication::processEvents();
}

void pressSpaceOnGridCell(grid::GridView &view, int32_t col, int32_t row)
{
    view.setCurrentIndex(cellIndex(view, col, row));
    QTest::keyClick(&view, Qt::Key_Space);
    QApplication::processEvents();
}

}  // namespace testsupport
