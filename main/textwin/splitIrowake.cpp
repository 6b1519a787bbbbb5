// The runs over parts: the split-run preparation and the term check Irowake2, part by part.
#include "main/textwin/splitDocument.h"

#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/mdlHit.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/savedcost.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

// The window's part in the scan of one part: within the part the stop request is looked at only after a
// hit, and then the user chooses between ending every part and ending this one.
class SplitDocument::PartScan final : public IrowakeWindow {
public:
    explicit PartScan(SplitDocument &split) : split_(split) {}

    void pump() override { split_.window_.pump(); }
    ScanStop afterMark() override
    {
        split_.window_.pump();
        const ScanStop stop = split_.answerStopRequest();
        if (stop == ScanStop::None) split_.window_.pump();
        return stop;
    }

private:
    SplitDocument &split_;
};

namespace {

// The split window while a first run cuts the document, with the run's stop question: a stop pressed
// while the document is cut is asked about at the split's next look, and Yes ends the split there.
class StoppableSplit final : public ParaProgress {
public:
    StoppableSplit(SplitDocument &split, ParaProgress &shown) : split_(split), shown_(shown) {}

    void showPart(int32_t current, int32_t total) override { shown_.showPart(current, total); }
    void pump() override { shown_.pump(); }
    void finished() override { shown_.finished(); }
    bool stopRequested() override
    {
        stopped_ = stopped_ || split_.answerStopRequest() == ScanStop::All;
        return stopped_;
    }
    bool stopped() const { return stopped_; }

private:
    SplitDocument &split_;
    ParaProgress &shown_;
    bool stopped_ = false;
};

}  // namespace

ScanStop SplitDocument::answerPendingStop()
{
    window_.takePendingInput();
    return answerStopRequest();
}

ScanStop SplitDocument::answerStopRequest()
{
    if (!window_.abortRequested()) return ScanStop::None;
    const host::Answer answer = prompter_.ask(Run_StopQuestion());
    mintMsgAnswer = static_cast<int16_t>(answer);
    window_.clearAbort();
    if (answer != host::Answer::Yes) return ScanStop::Text;
    mblnStopAll = true;
    return ScanStop::All;
}

bool SplitDocument::laterRunApplies() const
{
    // The parts are this document's only when this object cut them, and the box shows one of them or
    // still holds the very text they were cut from (a cancelled confirmation).
    if (!owned_) return false;
    return shownPart_ > 0 || (!uncutBox_.isEmpty() && boxFingerprint() == uncutBox_);
}

bool SplitDocument::prepareSplitRun()
{
    // Writing the part shown back and the box to Work.rtf takes seconds for a part dense with hits: a
    // stop pressed meanwhile is asked about as they are written, and one still waiting when they are
    // written before anything else is asked. A file begun is written whole whatever the answer; はい
    // ends the run there, before it touches the parts or the chooser.
    mblnStopAll = false;
    if (!writeBackShownPart(PendingInput::Taken) || mblnStopAll) return false;
    const QString folder = workFolder();
    if (!Split_MakeFolder(folder)) return tellWriteFailure(folder);
    const QString work = Split_WorkFile(folder);
    if (!box_.SaveFile(work, richtext::FileType::RTF, [this] { askStopWhileWritten(); })) return tellWriteFailure(work);
    if (mblnStopAll || answerPendingStop() == ScanStop::All) return false;
    para.gintStartAnswer = StartNone;
    int count = window_.chooserCount();
    if (count == 0) count = Split_CountInputs(folder);
    window_.setChooserParts(0);
    if (Split_CountInputs(folder) == 0 || !laterRunApplies()) return firstRun();
    const host::Answer answer =
        prompter_.ask({u"現在処理中の文書に対して再度処理を行います。前回の分割情報がそのまま保持されます。"_s,
                       u"分割の確認"_s, host::Icon::None, host::Buttons::Ok});
    mintMsgAnswer = static_cast<int16_t>(answer);
    return laterRun(count);
}

bool SplitDocument::laterRun(int count)
{
    const QString folder = workFolder();
    Rich_DeleteParts(folder, {u"*.sp1"_s, u"*.sp2"_s});
    // A part whose output kept its name would be scanned from its old input, and its output, the user's
    // edits included, overwritten: better not to run.
    if (!Split_PromoteOutputs(folder)) return tellWriteFailure(folder);
    para.gintPartCount = count;
    window_.setChooserVisible(false);
    uncutBox_.clear();
    return true;
}

bool SplitDocument::firstRun()
{
    const QString folder = workFolder();
    Rich_DeleteParts(folder, Rich_PartPatterns());
    partsRemoved();
    std::unique_ptr<ParaProgress> frmMain = window_.showSplitProgress();
    richtext::RichTextBox rtf1(box_.defaultFontName(), box_.defaultFontSize());
    const QString work = Split_WorkFile(folder);
    if (!rtf1.LoadFile(
            work, richtext::FileType::RTF, [this] { window_.pump(); }, {}, richtext::FileOrigin::Own)) {
        frmMain.reset();
        return tellWriteFailure(work);
    }
    const int32_t wanted = Para_PartsWanted(rtf1.TextLength(), engine_.config().gintDevStrLen());
    frmMain->pump();
    StoppableSplit progress(*this, *frmMain);
    std::vector<richtext::SavedCost> cut;
    const bool whole = Para_SplitDoc(para, rtf1, wanted, folder, progress, &cut);
    // A stop pressed as the last part was written is asked about before the confirmation, not after it.
    const bool stopped = progress.stopped() || (whole && answerPendingStop() == ScanStop::All);
    if (!whole || stopped) {
        // Half a split is no split: the parts written so far go, and the box still holds the document.
        Rich_DeleteParts(folder, {u"d*.rtf"_s});
        frmMain.reset();
        if (stopped) return false;
        return tellWriteFailure(Split_InputFile(folder, para.gintPartCount + 1));
    }
    owned_ = true;
    partCosts_.assign(cut.begin(), cut.end());
    para.gintStartAnswer = window_.confirmSplit(para.gintPartCount);
    frmMain.reset();
    if (para.gintStartAnswer == StartCancel) {
        uncutBox_ = boxFingerprint();
        return false;
    }
    return true;
}

void SplitDocument::Irowake2()
{
    const StopAnsweredAtEnd lastPress(*this);
    if (!prepareSplitRun()) return;
    const QString folder = workFolder();
    window_.setProgressMaximum(para.gintPartCount);
    window_.setProgressValue(0);
    para.resetPartStats(para.gintPartCount);
    int lastSavedPart = 0;
    for (int part = 1; part <= para.gintPartCount; ++part) {
        window_.pump();
        if (!QFileInfo(Split_InputFile(folder, part)).isFile()) break;
        // A stop pressed since the last look: after the last hit of the part before, while it was saved.
        if (answerStopRequest() == ScanStop::All) break;
        if (!scanPart(part)) return;  // the user has been told; the chooser stays empty and the sums as they were
        lastSavedPart = part;
        if (mblnStopAll) break;
    }
    answerPendingStop();
    endRun(lastSavedPart);
}

bool SplitDocument::scanPart(int part)
{
    const MainConfig &config = engine_.config();
    const QString folder = workFolder();
    window_.freezeView();
    if (!box_.LoadFile(
            Split_InputFile(folder, part), richtext::FileType::RTF, [this] { window_.pump(); }, {},
            richtext::FileOrigin::Own)) {
        prompter_.ask(Run_ErrorMessage(u"ファイルを開けませんでした。"_s));
        return false;
    }
    shownPart_ = part;
    if (!Api_IsDicPathOk(window_.dictionaryLabel())) {
        prompter_.ask(Run_ErrorMessage(u"辞書の選択が不正です。"_s));
        return false;
    }
    int16_t status = Btr_Open(config.gstrDicName(), engine_.gbytPosBlock);
    if (status != 0) {
        prompter_.ask(Run_ErrorMessage(Msg_DbError(status)));
        return false;
    }
    vaSpread1_.setMaxRows(0);
    vaSpread2_.setMaxRows(0);
    window_.showCheckLists();

    PartScan scan(*this);
    IrowakeRun run(engine_, box_, vaSpread1_, vaSpread2_, scan);
    run.scan();
    para.recordPart(part, run.glngTextChars, engine_.glngHitCount, engine_.glngIroCount0, engine_.glngIroCount1,
                    engine_.glngIroCount2, engine_.glngIroCount3);
    run.restoreCaret();
    run.buildUsedList();
    window_.scanned(run.glngSelOffset, run.glngTextChars);

    status = Btr_Close(engine_.gbytPosBlock);
    if (status != 0) {
        prompter_.ask(Run_ErrorMessage(Msg_DbError(status)));
        return false;
    }
    if (!savePart(part)) return false;
    window_.setProgressValue(part);
    return true;
}

void SplitDocument::endRun(int lastSavedPart)
{
    const QString folder = workFolder();
    window_.setProgressValue(0);
    if (para.gintPartCount == 1) {
        window_.setChooserVisible(false);
        window_.setChooserParts(0);
    } else {
        // Every part is listed, also those a stop or a missing file left unprocessed.
        window_.setChooserParts(para.gintPartCount);
        window_.setChooserVisible(true);
        window_.setChooserIndex(0);
    }
    para.sumPartStats();
    // The box and both lists hold part 1 as this run has just written it (a run of one part, or one
    // stopped in part 1): reading it back would give the same and keep the window from its input for as
    // long as the part takes to read, seconds for a part of one long line full of terms.
    if (lastSavedPart == 1 && shownPart_ == 1) return;
    // The box shows the last part scanned, which is saved already: part 1 comes without a write-back.
    // Once the chooser has shown part 1 with its lists, loading them again would only keep the window
    // from its input for as long again.
    if (para.gintPartCount > 1 && loadPart(1, PendingInput::Taken)) {
        loadPartLists(1);
        return;
    }
    Split_LoadHits(vaSpread1_, folder, 1);
    window_.pump();
    Split_LoadTerms(vaSpread2_, folder, 1);
    window_.pump();
    loadPart(1, PendingInput::Taken);
}
