// The text window's side of the events of its two lists.
#include "main/textwin/frmRichModeGrid.h"

#include "main/config/mainServices.h"
#include "main/textwin/frmRichMode.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/richModeGrid.h"
#include "main/textwin/splitDocument.h"

RichModeGrid::RichModeGrid(frmRichMode &window) : DocumentGrid(window), w_(window) {}

int RichModeGrid::currentPart() const
{
    const SplitDocument &split = w_.splitDocument();
    // Parts are numbered from 1; with no part shown, the lists belong to part 1, the whole
    // document.
    return split.showsPart() ? split.shownPart() : 1;
}

void RichModeGrid::showOccurrence(int32_t row) { Grid_Jump(w_.vaSpread1, row, w_.RichTextBox1); }

void RichModeGrid::listsChanged()
{
    // Runs on every change and stores both lists to the shown part's files in the work folder, so
    // that later part loads see the edit.
    Grid_StoreParts(w_.vaSpread1, w_.vaSpread2, Rich_WorkFolder(w_.services().config), currentPart());
}
