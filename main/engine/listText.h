#pragma once
// The text form of a list as the command-line driver prints it and the tests compare it: one line per
// grid row, the caption row first, the cells of every column in column order separated by TAB. A cell
// is its text; a combo cell is its items joined by " | " (its text when it has no items). TAB, CR, LF
// and the backslash inside a cell are written \t, \r, \n and \\, so that a row stays one line.

#include "platform/grid/gridmodel.h"

#include <QString>

// The lines of grid, each ended by "\n".
QString List_TabText(const grid::GridModel &grid);
// One row (0 for the captions), without a line end.
QString List_TabLine(const grid::GridModel &grid, int32_t row);
