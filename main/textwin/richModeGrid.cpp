// The text window's list events apart from the window.
#include "main/textwin/richModeGrid.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"

namespace {

using L = ListColumn;

bool isBlank(QChar c) { return c == u' ' || c == u'　'; }

int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

}  // namespace

void Grid_HeaderSort(grid::GridModel &grid, RichList list, int32_t col, int16_t &gintSortOrder)
{
    gintSortOrder = gintSortOrder == SprSortAscending ? SprSortDescending : SprSortAscending;
    if (list == RichList::Occurrences) {
        if (col == column(grid, L::Shiyou))
            Spr_Sort1Key(grid, column(grid, L::KaishiIchi), gintSortOrder);
        else
            Spr_Sort1Key(grid, col, gintSortOrder);
        return;
    }
    if (col == column(grid, L::KouhoSentaku))
        Spr_Sort2Keys(grid, column(grid, L::KouhoShubetu), col, gintSortOrder);
    else
        Spr_Sort1Key(grid, col, gintSortOrder);
}

QString Grid_CutCandidate(const QString &text)
{
    const qsizetype bracket = text.indexOf(u']', 1);
    qsizetype first = bracket > 0 ? bracket + 1 : 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool Grid_CandidateStep(grid::GridModel &grid, RichList list, int32_t col, int32_t row, int32_t index)
{
    if (col < 1 || col != column(grid, list == RichList::Terms ? L::KouhoSentaku : L::Yakugo))
        return false;
    const QString item = QString::number(index < 0 ? 0 : index);
    const int32_t kikaku = column(grid, L::KikakuNo);
    Spr_SetValue(grid, kikaku, row, item);
    Spr_SetText(grid, column(grid, L::Bunya), row, Spr_GetText(grid, kikaku, row));
    Spr_SetValue(grid, column(grid, L::HyoukiNo), row, item);
    Spr_SetText(grid, col, row, Grid_CutCandidate(Spr_GetText(grid, col, row)));
    return true;
}

void Grid_Jump(grid::GridModel &vaSpread1, int32_t row, richtext::RichTextBox &box)
{
    const QString start = Spr_GetValue(vaSpread1, column(vaSpread1, L::KaishiIchi), row);
    const QString length = Spr_GetValue(vaSpread1, column(vaSpread1, L::YougoNagasa), row);
    if (!start.isEmpty())
        box.setSelStart(start.toInt());
    if (!length.isEmpty())
        box.setSelLength(length.toInt());
}

bool Grid_StoreParts(const grid::GridModel &vaSpread1, const grid::GridModel &vaSpread2, const QString &workFolder,
                     int part)
{
    Split_MakeFolder(workFolder);
    const bool hits = Split_SaveHits(vaSpread1, workFolder, part);
    const bool terms = Split_SaveTerms(vaSpread2, workFolder, part);
    return hits && terms;
}
