// The events of the text window's two lists.
#include "main/textwin/frmRichModeGrid.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/listButtons.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"
#include "main/textwin/frmRichMode.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/richModeGrid.h"
#include "main/textwin/splitDocument.h"
#include "platform/grid/gridview.h"

namespace {

using L = ListColumn;

int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

}  // namespace

RichModeGrid::RichModeGrid(frmRichMode &window) : QObject(&window), w_(window)
{
    grid::GridView *hits = w_.vaSpread1View;
    grid::GridView *terms = w_.vaSpread2View;
    connect(hits, &grid::GridView::buttonClicked, this, &RichModeGrid::vaSpread1_ButtonClicked);
    connect(terms, &grid::GridView::buttonClicked, this, &RichModeGrid::vaSpread2_ButtonClicked);
    connect(hits, &grid::GridView::editFinished, this, &RichModeGrid::vaSpread_Change);
    connect(terms, &grid::GridView::editFinished, this, &RichModeGrid::vaSpread_Change);
    connect(hits, &grid::GridView::cellClicked, this, &RichModeGrid::vaSpread1_Click);
    connect(terms, &grid::GridView::cellClicked, this, &RichModeGrid::vaSpread2_Click);
    connect(hits, &grid::GridView::comboSelected, this, &RichModeGrid::vaSpread1_ComboSelChange);
    connect(terms, &grid::GridView::comboSelected, this, &RichModeGrid::vaSpread2_ComboSelChange);
}

int RichModeGrid::currentPart() const
{
    const SplitDocument &split = w_.splitDocument();
    return split.showsPart() ? split.shownPart() : 1;
}

void RichModeGrid::partStore()
{
    // A failed store is not reported: the next change stores again, and the lists on screen are whole.
    Grid_StoreParts(w_.vaSpread1, w_.vaSpread2, Rich_WorkFolder(w_.services().config), currentPart());
}

void RichModeGrid::vaSpread1_ButtonClicked(int32_t col, int32_t row)
{
    grid::GridModel &grid = w_.vaSpread1;
    if (col == column(grid, L::Shiyou)) {
        Grid_Jump(grid, row, w_.RichTextBox1);
    } else if (col == column(grid, L::Saiyou)) {
        Grid_AdoptYakugo(w_.services(), grid, row);
        partStore();
    } else if (col == column(grid, L::KaisetuHyouji)) {
        Grid_ShowKaisetu(w_.services(), grid, row);
    }
}

void RichModeGrid::vaSpread2_ButtonClicked(int32_t col, int32_t row)
{
    grid::GridModel &grid = w_.vaSpread2;
    if (col == column(grid, L::Shiyou)) {
        grid.setCurrentCell(col, row);
        if (showUsedList)
            showUsedList(row);
    } else if (col == column(grid, L::KaisetuHyouji)) {
        Grid_ShowKaisetu(w_.services(), grid, row);
    }
}

void RichModeGrid::vaSpread_Change(int32_t col, int32_t row)
{
    const bool stored = storedChoice_ == std::pair{col, row};
    storedChoice_.reset();
    if (!stored)
        partStore();
}

void RichModeGrid::vaSpread1_Click(int32_t col, int32_t row)
{
    if (row == 0)
        Grid_HeaderSort(w_.vaSpread1, DocWindow::Text, ListKind::Occurrences, col, w_.services().gintSortOrder);
}

void RichModeGrid::vaSpread2_Click(int32_t col, int32_t row)
{
    if (row == 0)
        Grid_HeaderSort(w_.vaSpread2, DocWindow::Text, ListKind::Terms, col, w_.services().gintSortOrder);
}

void RichModeGrid::vaSpread1_ComboSelChange(int32_t col, int32_t row, int32_t index)
{
    storedChoice_.reset();
    if (Grid_CandidateStep(w_.vaSpread1, ListKind::Occurrences, col, row, index)) {
        partStore();
        storedChoice_ = std::pair{col, row};
    }
}

void RichModeGrid::vaSpread2_ComboSelChange(int32_t col, int32_t row, int32_t index)
{
    storedChoice_.reset();
    if (Grid_CandidateStep(w_.vaSpread2, ListKind::Terms, col, row, index)) {
        partStore();
        storedChoice_ = std::pair{col, row};
    }
}
