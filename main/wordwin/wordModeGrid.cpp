// The events of the Word window's two lists.
#include "main/wordwin/wordModeGrid.h"

#include "common/mdlSpr.h"
#include "main/config/mainServices.h"
#include "main/dialogs/listButtons.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"
#include "main/wordwin/frmWordMode.h"
#include "main/wordwin/wordPlaces.h"
#include "platform/grid/gridview.h"

using namespace Qt::StringLiterals;

namespace {

using L = ListColumn;

int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

}  // namespace

WordModeGrid::WordModeGrid(frmWordMode &window) : QObject(&window), w_(window)
{
    setObjectName(u"WordModeGrid"_s);
    grid::GridView *hits = w_.vaSpread1View;
    grid::GridView *terms = w_.vaSpread2View;
    connect(hits, &grid::GridView::buttonClicked, this, &WordModeGrid::vaSpread1_ButtonClicked);
    connect(terms, &grid::GridView::buttonClicked, this, &WordModeGrid::vaSpread2_ButtonClicked);
    connect(hits, &grid::GridView::cellClicked, this, &WordModeGrid::vaSpread1_Click);
    connect(terms, &grid::GridView::cellClicked, this, &WordModeGrid::vaSpread2_Click);
    connect(hits, &grid::GridView::comboSelected, this, &WordModeGrid::vaSpread1_ComboSelChange);
    connect(terms, &grid::GridView::comboSelected, this, &WordModeGrid::vaSpread2_ComboSelChange);
}

void WordModeGrid::vaSpread1_ButtonClicked(int32_t col, int32_t row)
{
    grid::GridModel &grid = w_.vaSpread1;
    if (col < 1 || row < 1 || row > grid.maxRows())
        return;
    if (col == column(grid, L::Shiyou)) {
        Word_SelectRow(w_.gobjWordDoc, grid, row);
    } else if (col == column(grid, L::Saiyou)) {
        Grid_AdoptYakugo(w_.services(), grid, row);
    } else if (col == column(grid, L::KaisetuHyouji)) {
        Grid_ShowKaisetu(w_.services(), grid, row);
    }
}

void WordModeGrid::vaSpread2_ButtonClicked(int32_t col, int32_t row)
{
    grid::GridModel &grid = w_.vaSpread2;
    if (col < 1 || row < 1 || row > grid.maxRows())
        return;
    if (col == column(grid, L::Shiyou)) {
        grid.setCurrentCell(col, row);
        if (showUsedList)
            showUsedList(row);
    } else if (col == column(grid, L::KaisetuHyouji)) {
        Grid_ShowKaisetu(w_.services(), grid, row);
    }
}

void WordModeGrid::vaSpread1_Click(int32_t col, int32_t row)
{
    if (row == 0)
        Grid_HeaderSort(w_.vaSpread1, DocWindow::Word, ListKind::Occurrences, col, w_.services().gintSortOrder);
}

void WordModeGrid::vaSpread2_Click(int32_t col, int32_t row)
{
    if (row == 0)
        Grid_HeaderSort(w_.vaSpread2, DocWindow::Word, ListKind::Terms, col, w_.services().gintSortOrder);
}

void WordModeGrid::vaSpread1_ComboSelChange(int32_t col, int32_t row, int32_t index)
{
    Grid_CandidateStep(w_.vaSpread1, ListKind::Occurrences, col, row, index);
}

void WordModeGrid::vaSpread2_ComboSelChange(int32_t col, int32_t row, int32_t index)
{
    Grid_CandidateStep(w_.vaSpread2, ListKind::Terms, col, row, index);
}
