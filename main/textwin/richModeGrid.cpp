// The text window's list events apart from the window.
#include "main/textwin/richModeGrid.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"

namespace {

using L = ListColumn;

// Columns are looked up by caption, so the order of the list's columns does not matter here.
int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

}  // namespace

void Grid_Jump(grid::GridModel &vaSpread1, int32_t row, richtext::RichTextBox &box)
{
    // Both cells are read as text first: an empty cell is skipped below rather than turned into 0
    // by toInt.
    const QString start = Spr_GetValue(vaSpread1, column(vaSpread1, L::KaishiIchi), row);
    const QString length = Spr_GetValue(vaSpread1, column(vaSpread1, L::YougoNagasa), row);
    if (!start.isEmpty()) box.setSelStart(start.toInt());
    if (!length.isEmpty()) box.setSelLength(length.toInt());
}

bool Grid_StoreParts(const grid::GridModel &vaSpread1, const grid::GridModel &vaSpread2, const QString &workFolder,
                     int part)
{
    // The folder is made before either save, so both find it.
    Split_MakeFolder(workFolder);
    const bool hits = Split_SaveHits(vaSpread1, workFolder, part);
    // Both saves run before their results are combined, so a failed occurrence save does not skip
    // the term save.
    const bool terms = Split_SaveTerms(vaSpread2, workFolder, part);
    return hits && terms;
}
