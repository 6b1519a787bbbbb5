#pragma once
// The text form of a list as the command-line driver prints it and the tests compare it: one line per
// grid row, the caption row first, the cells of every column in column order separated by TAB. A cell
// is its text; a combo cell is its items joined by " | " (its text when it has no items). TAB, CR, LF
// and the backslash inside a cell are written \t, \r, \n and \\, so that a row stays one line.

#include "platform/grid/gridmodel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
    // The same line in UTF-8 appended to out, byte for byte line(row).toUtf8() (an unpaired surrogate
    // as "?"): for a caller that writes bytes, without the text and its conversion.
    void appendLineUtf8(int32_t row, QByteArray &out);

private:
    // A combo column's last items, their join and the join's escaped UTF-8 (made at its first use).
    struct Joined {
        QStringList items;
        QString text;
        QByteArray utf8;
    };
    Joined &joined(int32_t col, const QStringList &items);
    // The combo join that stands for the cell, or null when its text does.
    Joined *comboOf(int32_t col, const grid::CellView &cell);

    const grid::GridModel &grid_;
    std::vector<grid::CellFormat> columns_;  // by column - 1
    std::vector<Joined> joined_;             // by column - 1
    std::vector<grid::CellView> cells_;      // the row being written
    std::vector<Joined *> combos_;           // the row being written: comboOf by column - 1
};
