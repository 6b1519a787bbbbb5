// The translated-word run of the text window: the unsplit run, the run over parts and the row of a hit.
#include "main/textwin/yakugoRun.h"

#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/hitRowCells.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/engine/progressSteps.h"
#include "main/textwin/mdlRich.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using L = ListColumn;

// The text window's insertion at line ends, installed for one scan: no other scan of the program puts
// translated words into this box.
class LineEndHook {
public:
    LineEndHook(HitEngine &engine, richtext::RichTextBox &box, int32_t selOffset) : engine_(engine)
    {
        engine_.setLineEndHook([&engine, &box, selOffset](QString &pending, int32_t position) {
            Rich_FlushYakugo(engine, box, pending, position, selOffset);
        });
    }
    ~LineEndHook() { engine_.setLineEndHook({}); }
    LineEndHook(const LineEndHook &) = delete;
    LineEndHook &operator=(const LineEndHook &) = delete;

private:
    HitEngine &engine_;
};

}  // namespace

// The scan contract's client: the window's pump, stop test and progress, the run's rows and edits.
class YakugoRun::Loop final : public ScanClient {
public:
    Loop(YakugoRun &run, Walk walk, SplitDocument *split)
        : run_(run), walk_(walk), split_(split), steps_(std::max(run.glngTextChars, 1))
    {
    }

    void pump() override { run_.window_.pump(); }
    ScanStop stopTest() override
    {
        if (walk_ == Walk::Part) return split_->answerStopRequest();
        return run_.window_.abortRequested() ? ScanStop::Text : ScanStop::None;
    }
    ScanStop onHit() override
    {
        run_.AddYakugoRow();
        run_.editHit();
        return ScanStop::None;
    }
    void progress(int32_t scanned) override
    {
        if (walk_ == Walk::Unsplit && steps_.due(scanned)) run_.window_.setProgressValue(scanned);
    }

private:
    YakugoRun &run_;
    Walk walk_;
    SplitDocument *split_;
    ProgressSteps steps_;
};

bool YakugoRun::openDictionary()
{
    const int16_t status = Btr_Open(engine_.config().gstrDicName(), engine_.gbytPosBlock);
    if (status == 0) return true;
    prompter_.ask(Run_ErrorMessage(Msg_DbError(status)));
    return false;
}

void YakugoRun::closeDictionary()
{
    const int16_t status = Btr_Close(engine_.gbytPosBlock);
    if (status != 0) prompter_.ask(Run_ErrorMessage(Msg_DbError(status)));
}

void YakugoRun::Yakugo1()
{
    if (window_.dictionaryLabel().isEmpty()) return;
    if (!openDictionary()) return;
    scan(Walk::Unsplit, nullptr);
    closeDictionary();
}

void YakugoRun::scan(Walk walk, SplitDocument *split)
{
    window_.setListVisible(SplitWindow::List::Occurrences, true);
    window_.setListVisible(SplitWindow::List::Terms, false);
    vaSpread1_.setMaxRows(0);
    vaSpread2_.setMaxRows(0);

    QString text;
    if (box_.SelLength() == 0) {
        glngSelOffset = 0;
        text = box_.Text();
    } else {
        glngSelOffset = box_.SelStart();
        text = box_.SelText();
    }
    glngTextChars = static_cast<int32_t>(text.size());
    window_.scanned(glngSelOffset, glngTextChars);
    // Counters reset; words a stopped run may have left queued are dropped.
    engine_.Hit_BeginRun();
    if (walk == Walk::Unsplit) {
        window_.setProgressValue(0);
        window_.setProgressMaximum(std::max(glngTextChars, 1));
    }

    mode_ = Yakugo_ModeOf(engine_.config().gstrYakugoFlg());
    if (mode_ != YakugoMode::None) {
        // Found once: the columns do not move during a run, and a look-up by caption per row would cost
        // more than the row.
        const ListCols cols(vaSpread1_);
        cols_ = &cols;
        const LineEndHook hook(engine_, box_, glngSelOffset);
        Loop loop(*this, walk, split);
        const bool redraw = vaSpread1_.redraw();
        vaSpread1_.setRedraw(false);
        const ScanStop stop = Hit_ScanText(engine_, loop, text);
        if (stop != ScanStop::None) {
            engine_.gstrYakugoPending.clear();
        } else if (mode_ == YakugoMode::Hidden || mode_ == YakugoMode::Paragraph) {
            // The scan can end on its position test with the words of the last line still queued.
            engine_.Hit_NextStart();
        }
        vaSpread1_.setRedraw(redraw);
        cols_ = nullptr;
    }

    if (walk == Walk::Unsplit) window_.setProgressValue(0);
    box_.setSelStart(glngSelOffset);
    box_.setSelLength(0);
}

void YakugoRun::AddYakugoRow()
{
    grid::GridModel &grid = vaSpread1_;
    const int32_t r = grid.maxRows() + 1;
    if (!cols_ || !grid.setMaxRows(r)) return;
    const ListCols &c = *cols_;
    const int32_t p = engine_.glngHitPos;
    const int32_t n = engine_.gintHitLen;

    const int32_t start = p - 1 + glngSelOffset + engine_.glngHitShift;
    Hit_SetContextCells(engine_, grid, c, r, start);
    Hit_SetYakugoCells(engine_, grid, c, r, mode_, [this, start, n](richtext::RichTextBox &rtbOrgRTF) {
        box_.select(start, n);
        rtbOrgRTF.setTextRTF(box_.SelRTF());
    });
}

void YakugoRun::editHit()
{
    switch (mode_) {
    case YakugoMode::Hidden: Rich_UnderlineHit(engine_, box_, glngSelOffset); break;
    case YakugoMode::Paragraph: Rich_QueueYakugo(engine_, box_, glngSelOffset); break;
    case YakugoMode::Inline: Rich_InsertYakugo(engine_, box_, glngSelOffset); break;
    case YakugoMode::Replace: Rich_ReplaceYakugo(engine_, box_, glngSelOffset); break;
    case YakugoMode::None: break;
    }
}

void YakugoRun::Yakugo2(SplitDocument &split)
{
    const SplitDocument::StopAnsweredAtEnd lastPress(split);
    if (!split.prepareSplitRun()) return;
    const QString folder = split.workFolder();
    const int parts = split.para.gintPartCount;
    window_.setProgressValue(0);
    window_.setProgressMaximum(parts);
    for (int k = 1; k <= parts; ++k) {
        window_.pump();
        if (!QFileInfo(Split_InputFile(folder, k)).isFile()) break;
        // A stop pressed since the last look: after the last step of the part before, while it was saved.
        if (split.answerStopRequest() == ScanStop::All) break;
        if (!yakugoPart(split, k)) return;  // the user has been told; the chooser is not refilled
        if (split.mblnStopAll) break;
    }
    split.answerPendingStop();
    window_.setProgressValue(0);
    if (parts <= 1) {
        window_.setChooserVisible(false);
    } else {
        window_.setChooserParts(parts);
        window_.setChooserVisible(true);
        window_.setChooserIndex(0);
    }
    if (split.loadPart(1, SplitDocument::PendingInput::Taken)) split.loadPartLists(1);
}

bool YakugoRun::yakugoPart(SplitDocument &split, int part)
{
    // The preparation has made the outputs of the last run this run's inputs, so the part's text is its
    // input d<k>.rtf.
    if (!split.loadPart(part, SplitDocument::PendingInput::Taken)) {
        prompter_.ask(Run_ErrorMessage(u"ファイルを開けませんでした。"_s));
        return false;
    }
    box_.setSelStart(0);
    if (window_.dictionaryLabel().isEmpty()) return false;
    if (!openDictionary()) return false;
    scan(Walk::Part, &split);
    window_.setProgressValue(part);
    closeDictionary();
    return split.savePart(part);
}
