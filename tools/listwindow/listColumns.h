#pragma once
// The columns of a dictionary program's list (the build list, the merge list) and the appending of a
// row, the lists being always addressed by their captions.

#include "platform/grid/gridmodel.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

struct ListColumn {
    const QString &caption;
    grid::CellType type;
    int32_t maxLength;       // text cells; 0: no limit of their own
    double width;            // characters; 0: hidden
    bool multiLine = false;  // the row grows to show the whole text
};

// Gives the grid the columns in this order, with their captions, cell kinds, limits and widths, and no
// rows. A button is captioned like its column; an integer cell holds -99999999 to 99999999.
void ListColumns_SetUp(grid::GridModel &grid, std::span<const ListColumn> columns);

// Appends a row with these values under these captions; returns its row.
int32_t ListColumns_AppendRow(grid::GridModel &grid, std::initializer_list<std::pair<const QString &, QString>> cells);
