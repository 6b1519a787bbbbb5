#pragma once
// The text form of a list as the command-line driver prints it and the tests compare it: one line per
// grid row, the caption row first, the cells of every column in column order separated by TAB. A cell
// is its text; a combo cell is its items joined by " | " (its text when it has no items). TAB, CR, LF
// and the backslash inside a cell are written \t, \r, \n and \\, so that a row stays one line.

#include "platform/grid/gridmodel.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The lines of grid, each ended by "\n".
QString List_TabText(const grid::GridModel &grid);
// One row (0 for the captions), without a line end.
QString List_TabLine(const grid::GridModel &grid, int32_t row);

// The lines of one grid for many rows, as List_TabLine makes them: combo cells that share their items
// (the rows of one term) have them joined once. The grid's columns must not change while it is used.
class ListTabLines {
public:
    explicit ListTabLines(const grid::GridModel &grid);
    QString line(int32_t row);
    // The same line appended to out: a caller that writes many lines through one buffer makes no text
    // per line.
    void appendLine(int32_t row, QString &out);

private:
    const QString &joined(int32_t col, const QStringList &items);

    const grid::GridModel &grid_;
    std::vector<grid::CellFormat> columns_;                // by column - 1
    std::vector<std::pair<QStringList, QString>> joined_;  // by column - 1: the last items and their join
    std::vector<grid::CellView> cells_;                    // the row being written
};
