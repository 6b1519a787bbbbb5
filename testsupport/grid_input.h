#pragma once
// A user's hand on a grid: a left click on a cell at the centre of its rectangle on the view's viewport,
// and Space on a cell made current, as a keyboard user reaches it. The view must be shown.

#include "platform/grid/gridview.h"

#include <cstdint>

namespace testsupport {

// Scrolls the cell (grid column and row, from 1) into sight and clicks it.
void clickGridCell(grid::GridView &view, int32_t col, int32_t row);
// Makes the cell current and presses Space on the view.
void pressSpaceOnGridCell(grid::GridView &view, int32_t col, int32_t row);

// The two ways a user presses a button cell, for tables of cases.
struct GridPress {
    const char *name;
    void (*press)(grid::GridView &view, int32_t col, int32_t row);
};
inline constexpr GridPress kGridPresses[] = {{"click", clickGridCell}, {"Space", pressSpaceOnGridCell}};

}  // namespace testsupport
