#pragma once
// Helpers shared by the grid tests.

#include "platform/grid/gridmodel.h"
#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in failure messages.
namespace gridtest {

// Gives the grid these captions and rows of values (every cell an edit cell unless set otherwise later).
void fill(grid::GridModel &grid, const QStringList &captions, const QList<QStringList> &rows);

// The texts of one column from row 1 down, joined by ",".
QString columnTexts(const grid::GridModel &grid, int col);

// Every data cell as the grid's readers see it: value, text, type, lock, items, own format.
QStringList everyCell(const grid::GridModel &grid);

// The bytes of a file; empty when it cannot be read.
using testsupport::fileBytes;

}  // namespace gridtest
