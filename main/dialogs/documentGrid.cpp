// The events of a document window's two lists.
#include "main/dialogs/documentGrid.h"

#include "common/mdlSpr.h"
#include "main/config/mainServices.h"
#include "main/dialogs/documentWindow.h"
#include "main/dialogs/listButtons.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"
#include "platform/grid/gridview.h"

namespace {

using L = ListColumn;

// The column is found by its caption, so a button is matched wherever that caption sits in the
// grid.
int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// Only cells from column 1 and rows 1 to maxRows count; presses on the caption row or beyond the
// last row do nothing.
bool isDataCell(const grid::GridModel &grid, int32_t col, int32_t row)
{
    return col >= 1 && row >= 1 && row <= grid.maxRows();
}

}  // namespace

// As the window's child, it is deleted with the window. Each view's buttons, clicks and combos go
// to the handler of its own list, while the edits of both views go to the one change handler.
DocumentGrid::DocumentGrid(DocumentWindow &window) : QObject(&window), w_(window)
{
    grid::GridView *hits = w_.vaSpread1View;
    grid::GridView *terms = w_.vaSpread2View;
    connect(hits, &grid::GridView::buttonClicked, this, &DocumentGrid::vaSpread1_ButtonClicked);
    connect(terms, &grid::GridView::buttonClicked, this, &DocumentGrid::vaSpread2_ButtonClicked);
    connect(hits, &grid::GridView::editFinished, this, &DocumentGrid::vaSpread_Change);
    connect(terms, &grid::GridView::editFinished, this, &DocumentGrid::vaSpread_Change);
    connect(hits, &grid::GridView::cellClicked, this, &DocumentGrid::vaSpread1_Click);
    connect(terms, &grid::GridView::cellClicked, this, &DocumentGrid::vaSpread2_Click);
    connect(hits, &grid::GridView::comboSelected, this, &DocumentGrid::vaSpread1_ComboSelChange);
    connect(terms, &grid::GridView::comboSelected, this, &DocumentGrid::vaSpread2_ComboSelChange);
}

void DocumentGrid::vaSpread1_ButtonClicked(int32_t col, int32_t row)
{
    grid::GridModel &grid = w_.vaSpread1;
    if (!isDataCell(grid, col, row)) return;
    if (col == column(grid, L::Shiyou)) {
        showOccurrence(row);
    } else if (col == column(grid, L::Saiyou)) {
        // Adoption changes the list's row, so the window keeps the lists afterwards.
        Grid_AdoptYakugo(w_.services(), grid, row);
        listsChanged();
    } else if (col == column(grid, L::KaisetuHyouji)) {
        Grid_ShowKaisetu(w_.services(), grid, row);
    }
}

void DocumentGrid::vaSpread2_ButtonClicked(int32_t col, int32_t row)
{
    grid::GridModel &grid = w_.vaSpread2;
    if (!isDataCell(grid, col, row)) return;
    if (col == column(grid, L::Shiyou)) {
        grid.setCurrentCell(col, row);
        // The callback is optional; when it is unset, only the current cell moves.
        if (showUsedList) showUsedList(row);
    } else if (col == column(grid, L::KaisetuHyouji)) {
        Grid_ShowKaisetu(w_.services(), grid, row);
    }
}

void DocumentGrid::vaSpread_Change(int32_t col, int32_t row)
{
    // A report for the cell just marked by a combo choice is passed over once. The mark is cleared
    // either way, so a later edit of the same cell keeps the lists again.
    const bool stored = storedChoice_ == std::pair{col, row};
    storedChoice_.reset();
    if (!stored) listsChanged();
}

void DocumentGrid::vaSpread1_Click(int32_t col, int32_t row)
{
    // Only the caption row sorts. The order passed in is the one in the services that both
    // document windows share.
    if (row == 0) Grid_HeaderSort(w_.vaSpread1, w_.kind(), ListKind::Occurrences, col, w_.services().gintSortOrder);
}

void DocumentGrid::vaSpread2_Click(int32_t col, int32_t row)
{
    if (row == 0) Grid_HeaderSort(w_.vaSpread2, w_.kind(), ListKind::Terms, col, w_.services().gintSortOrder);
}

void DocumentGrid::vaSpread1_ComboSelChange(int32_t col, int32_t row, int32_t index)
{
    candidateChosen(Grid_CandidateStep(w_.vaSpread1, ListKind::Occurrences, col, row, index), col, row);
}

void DocumentGrid::vaSpread2_ComboSelChange(int32_t col, int32_t row, int32_t index)
{
    candidateChosen(Grid_CandidateStep(w_.vaSpread2, ListKind::Terms, col, row, index), col, row);
}

void DocumentGrid::candidateChosen(bool stepped, int32_t col, int32_t row)
{
    // The mark is cleared first, so a choice that stepped nothing leaves no mark behind. After a
    // step, the lists are kept and the cell marked so that vaSpread_Change skips the change the
    // view reports next.
    storedChoice_.reset();
    if (!stepped) return;
    listsChanged();
    storedChoice_ = std::pair{col, row};
}
