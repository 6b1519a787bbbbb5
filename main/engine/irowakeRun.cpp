// The term check run: range, marks, occurrence rows and the used-term list.
#include "main/engine/irowakeRun.h"

#include "common/mdlBtr.h"
#include "main/config/config.h"
#include "main/engine/hitRowCells.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "main/engine/mdlRichMark.h"
#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"

#include <algorithm>

// The scan contract's client: the window's pump, stop test and progress, the run's marking and rows.
class IrowakeRun::Loop : public ScanClient {
public:
    explicit Loop(IrowakeRun &run) : run_(run), marks_(run.engine_, run.box_, run.glngSelOffset) {}
    void pump() override { run_.window_.pump(); }
    ScanStop stopTest() override { return run_.window_.stopTest(); }
    ScanStop onHit() override
    {
        marks_.markHit();
        const ScanStop stop = run_.window_.afterMark();
        if (stop != ScanStop::None) return stop;
        run_.addRow();
        return ScanStop::None;
    }
    void progress(int32_t scanned) override { run_.window_.progress(scanned); }

    // The marks go into the document when the scan has ended, stopped or not; the window keeps
    // answering while they do.
    void endScan()
    {
        marks_.flush([this] { run_.window_.pump(); });
    }

private:
    IrowakeRun &run_;
    Rich_MarkBatch marks_;
};

IrowakeRun::IrowakeRun(HitEngine &engine, richtext::RichTextBox &RichTextBox1, grid::GridModel &vaSpread1,
                       grid::GridModel &vaSpread2, IrowakeWindow &window)
    : engine_(engine), config_(engine.config()), box_(RichTextBox1), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2),
      window_(window), checkCells_(engine)
{
}

ScanStop IrowakeRun::run()
{
    const ScanStop stop = scan();
    window_.scanEnded();
    restoreCaret();
    buildUsedList();
    return stop;
}

ScanStop IrowakeRun::scan()
{
    // The range: the user's selection, or the whole text.
    const bool userSelection = box_.SelLength() > 0;
    if (userSelection) {
        glngSelOffset = box_.SelStart();
    } else {
        box_.select(0, box_.TextLength());
        glngSelOffset = 0;
    }
    const QString text = box_.SelText();
    glngTextChars = static_cast<int32_t>(text.size());
    // With a selection the marks of the whole document go, not only those of the selection.
    if (userSelection)
        Rich_ClearAllFont(config_, box_);
    else
        Rich_ClearSelFont(config_, box_);
    box_.setSelLength(0);

    // Counters reset, and translated words still queued by a stopped translated-word run dropped: the
    // line-end hook would otherwise put them into the document and shift every later mark.
    engine_.Hit_BeginRun();
    window_.scanStarts(std::max(glngTextChars, 1));
    // Found once: the columns do not move during a run, and a look-up by caption per row would cost
    // more than the row.
    cols_.emplace(vaSpread1_);
    checkCells_.clear();
    if (vaSpread1_.maxRows() == 0) tally_.clear();
    Loop loop(*this);
    const bool redraw = vaSpread1_.redraw();
    vaSpread1_.setRedraw(false);
    const ScanStop stop = Hit_ScanText(engine_, loop, text);
    loop.endScan();
    vaSpread1_.setRedraw(redraw);
    return stop;
}

void IrowakeRun::restoreCaret()
{
    box_.setSelStart(glngSelOffset);
    box_.setSelLength(0);
}

void IrowakeRun::buildUsedList()
{
    UsedListWindow lists{vaSpread1_, vaSpread2_, DocWindow::Text, window_.optSelect()};
    Comm_BuildUsedList(config_, lists, tally_);
}

void IrowakeRun::addRow()
{
    grid::GridModel &grid = vaSpread1_;
    const int32_t n = grid.maxRows() + 1;
    if (!grid.setMaxRows(n)) return;
    checkCells_.addRow(grid, *cols_, n, engine_.glngHitPos + glngSelOffset - 1);
    tally_.add(grid, *cols_, n, DocWindow::Text);
}

IrowakeResult Irowake_CheckWith(HitEngine &engine, const QString &dicPath, DocWindow window, grid::GridModel &vaSpread1,
                                grid::GridModel &vaSpread2, const std::function<IrowakeScan()> &run)
{
    IrowakeResult result;
    result.status = Btr_Open(dicPath, engine.gbytPosBlock);
    if (result.status != 0) return result;
    HitListRow_SetUp(vaSpread1, window);
    TermListRow_SetUp(vaSpread2);
    const IrowakeScan scan = run();
    result.stop = scan.stop;
    result.glngTextChars = scan.glngTextChars;
    result.status = Btr_Close(engine.gbytPosBlock);
    return result;
}

IrowakeResult Irowake_CheckDocument(HitEngine &engine, const QString &dicPath, richtext::RichTextBox &box,
                                    grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, IrowakeWindow &window)
{
    return Irowake_CheckWith(engine, dicPath, DocWindow::Text, vaSpread1, vaSpread2, [&] {
        IrowakeRun run(engine, box, vaSpread1, vaSpread2, window);
        return IrowakeScan{run.run(), run.glngTextChars};
    });
}
