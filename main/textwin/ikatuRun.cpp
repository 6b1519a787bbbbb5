// Unification of the text window: the unsplit run and the run over parts.
#include "main/textwin/ikatuRun.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/ikatuWalk.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "main/textwin/mdlRich.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using L = ListColumn;

int32_t element(const std::vector<int32_t> &counts, int part)
{
    const auto i = static_cast<std::size_t>(part - 1);
    return part >= 1 && i < counts.size() ? counts[i] : 0;
}

void store(std::vector<int32_t> &counts, int part, int32_t value)
{
    const auto i = static_cast<std::size_t>(part - 1);
    if (counts.size() <= i) counts.resize(i + 1, 0);
    counts[i] = value;
}

int64_t sum(const std::vector<int32_t> &counts) { return std::accumulate(counts.begin(), counts.end(), int64_t{0}); }

}  // namespace

void IkatuRun::Ikatu1()
{
    skipped_ = 0;
    window_.setProgressValue(0);
    window_.setProgressMaximum(std::max(vaSpread1_.maxRows(), 1));
    unifyRows(Walk::Unsplit, nullptr);
    window_.setProgressValue(0);
    box_.setSelLength(0);
    box_.setSelStart(0);
    UsedListWindow lists{vaSpread1_, vaSpread2_, DocWindow::Text};
    Comm_BuildUsedList(engine_.config(), lists);
    reportSkipped();
}

void IkatuRun::unifyRows(Walk walk, SplitDocument *split)
{
    // The window's stop button, the part question and the progress bar around the shared walk.
    class Client final : public IkatuClient {
    public:
        Client(IkatuRun &run, Walk walk, SplitDocument *split) : run_(run), walk_(walk), split_(split) {}
        void pump() override { run_.window_.pump(); }
        bool stopRequested() override
        {
            if (walk_ == Walk::Part) return split_->answerStopRequest() != ScanStop::None;
            return run_.window_.abortRequested();
        }
        bool replace(int32_t row) override { return Rich_ReplaceHit(run_.engine_, run_.vaSpread1_, run_.box_, row); }
        void progress(int32_t row) override
        {
            if (walk_ == Walk::Unsplit) run_.window_.setProgressValue(row);
        }

    private:
        IkatuRun &run_;
        Walk walk_;
        SplitDocument *split_;
    };

    Comm_ApplyUsedList(engine_.config(), vaSpread1_, vaSpread2_);
    const ListCols c(vaSpread1_);
    Spr_Sort1Key(vaSpread1_, c[L::KaishiIchi], SprSortAscending);
    const grid::RedrawOff quiet(vaSpread1_);
    Client client(*this, walk, split);
    skipped_ += Ikatu_WalkRows(engine_, vaSpread1_, client, c[L::KaishiIchi], c[L::SagyouTaishou]);
}

void IkatuRun::Ikatu2(SplitDocument &split)
{
    skipped_ = 0;
    if (!split.writeBackShownPart()) return;
    // No part of a split of this document is in the box: the box holds the whole document and the lists
    // describe it, and part files in the work folder belong to another text. Unify the box as it stands.
    if (!split.showsPart()) {
        Ikatu1();
        return;
    }
    const SplitDocument::StopAnsweredAtEnd lastPress(split);
    const QString folder = split.workFolder();
    const int parts = std::max(split.para.gintPartCount, 1);
    window_.setProgressValue(0);
    window_.setProgressMaximum(parts);
    window_.setChooserVisible(false);
    split.mblnStopAll = false;

    for (int k = 1; k <= parts; ++k) {
        window_.pump();
        if (!QFileInfo(Split_HitsFile(folder, k)).isFile()) continue;
        // A stop pressed since the last look: after the last row of the part before, while it was saved.
        if (split.answerStopRequest() == ScanStop::All) break;
        if (!unifyPart(split, k)) {
            window_.setProgressValue(0);
            reportSkipped();
            return;
        }
        if (split.mblnStopAll) break;
    }
    split.answerPendingStop();

    window_.setChooserVisible(parts > 1);
    ParaState &para = split.para;
    para.gvarSumIro0 = sum(para.glngPartIro0);
    para.gvarSumIro1 = sum(para.glngPartIro1);
    para.gvarSumIro2 = sum(para.glngPartIro2);
    para.glngSumIro3 = sum(para.glngPartIro3);
    if (parts > 1) window_.setChooserIndex(0);
    if (split.loadPart(1, SplitDocument::PendingInput::Taken)) split.loadPartLists(1);
    window_.setProgressValue(0);
    reportSkipped();
}

bool IkatuRun::unifyPart(SplitDocument &split, int part)
{
    const QString folder = split.workFolder();
    ParaState &para = split.para;
    // The counters as the last run over this part left them, so that the replacements move them on.
    engine_.glngIroCount0 = element(para.glngPartIro0, part);
    engine_.glngIroCount1 = element(para.glngPartIro1, part);
    engine_.glngIroCount2 = element(para.glngPartIro2, part);
    engine_.glngIroCount3 = element(para.glngPartIro3, part);

    // A part whose text or lists cannot be read is left alone: its rows would be applied to another text.
    if (!split.loadPart(part, SplitDocument::PendingInput::Taken)) return true;
    if (!Split_LoadHits(vaSpread1_, folder, part) || !Split_LoadTerms(vaSpread2_, folder, part)) {
        vaSpread1_.setMaxRows(0);
        vaSpread2_.setMaxRows(0);
        return true;
    }

    unifyRows(Walk::Part, &split);
    box_.setSelLength(0);
    box_.setSelStart(0);
    window_.setProgressValue(part);
    UsedListWindow lists{vaSpread1_, vaSpread2_, DocWindow::Text};
    Comm_BuildUsedList(engine_.config(), lists);

    if (!split.savePart(part)) return false;
    store(para.glngPartIro0, part, engine_.glngIroCount0);
    store(para.glngPartIro1, part, engine_.glngIroCount1);
    store(para.glngPartIro2, part, engine_.glngIroCount2);
    store(para.glngPartIro3, part, engine_.glngIroCount3);
    return true;
}

void IkatuRun::reportSkipped()
{
    if (skipped_ > 0) prompter_.ask(Run_SkippedMessage(skipped_));
}
