// The text window's side of the occurrence list of one term.
#include "main/textwin/richModeUsedList.h"

#include "main/config/mainServices.h"
#include "main/dialogs/runMessages.h"
#include "main/textwin/mdlRich.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/richModeGrid.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/host/prompter.h"

#include <algorithm>

namespace {

void addToPart(std::vector<int32_t> &counts, int part, int32_t move)
{
    const auto i = static_cast<std::size_t>(part - 1);
    if (counts.size() <= i) counts.resize(i + 1, 0);
    counts[i] += move;
}

}  // namespace

RichModeUsedList::RichModeUsedList(frmRichMode &window) : DocumentUsedList(window), window_(window) {}

void RichModeUsedList::showPlace(int32_t paragraph, int32_t start, int32_t length)
{
    (void)paragraph;  // the box has one run of positions
    window_.RichTextBox1.select(start, length);
}

bool RichModeUsedList::replaceOccurrence(HitEngine &engine, int32_t row)
{
    return Rich_ReplaceHit(engine, window_.vaSpread1, window_.RichTextBox1, row);
}

SplitClassSums RichModeUsedList::splitClassSums()
{
    // Only a part's lists were counted into the split totals; the whole document's lists come from an
    // unsplit run, whose counters the walk moves instead.
    SplitDocument &split = window_.splitDocument();
    if (!split.showsPart()) return {};
    ParaState &para = split.para;
    return {&para.gvarSumIro0, &para.gvarSumIro1, &para.gvarSumIro2, &para.glngSumIro3};
}

void RichModeUsedList::endWalk(const UsedListWalkResult &result)
{
    storeWalk(result);
    DocumentUsedList::endWalk(result);
}

void RichModeUsedList::storeWalk(const UsedListWalkResult &result)
{
    SplitDocument &split = window_.splitDocument();
    if (!split.showsPart()) {
        // As after any list edit: a failed store is not reported, the lists on screen are whole.
        Grid_StoreParts(window_.vaSpread1, window_.vaSpread2, Rich_WorkFolder(window_.services().config), 1);
        return;
    }
    // The next unification over parts sums the parts' counters anew, so the part carries the walk's moves.
    const int part = split.shownPart();
    ParaState &para = split.para;
    addToPart(para.glngPartIro0, part, result.classMoves[0]);
    addToPart(para.glngPartIro1, part, result.classMoves[1]);
    addToPart(para.glngPartIro2, part, result.classMoves[2]);
    addToPart(para.glngPartIro3, part, result.classMoves[3]);

    // The part's text and lists must stay one: a later run over parts applies the rows to the text.
    if (!window_.Split_WriteBackShownPart()) return;
    host::Prompter &prompter = window_.services().prompter;
    const QString folder = split.workFolder();
    if (!Split_SaveHits(window_.vaSpread1, folder, part))
        prompter.ask(Run_WorkFileFailure(Split_HitsFile(folder, part)));
    else if (!Split_SaveTerms(window_.vaSpread2, folder, part))
        prompter.ask(Run_WorkFileFailure(Split_TermsFile(folder, part)));
}
