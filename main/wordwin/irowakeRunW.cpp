// The Word window's term check: range, paragraphs, marks, occurrence rows and the used-term list.
#include "main/wordwin/irowakeRunW.h"

#include "main/config/config.h"
#include "main/engine/hitRowCells.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/wordOpenFailure.h"
#include "platform/wordlayer/runbound.h"

#include <algorithm>

// The scan contract's client for one paragraph: the window's pump and stop test, the run's marks and
// rows. Progress goes by paragraphs, so the steps report none.
class IrowakeRunW::Loop : public ScanClient {
public:
    explicit Loop(IrowakeRunW &run) : run_(run) {}
    void pump() override { run_.window_.pump(); }
    ScanStop stopTest() override { return run_.window_.stopTest() == ScanStop::None ? ScanStop::None : ScanStop::All; }
    ScanStop onHit() override
    {
        // The mark and the row are made only where they fit, with the larger blocks they may take.
        if (!run_.bound_->fits(run_.rowGrowth(), run_.pos.glngParaNo - 1)) return ScanStop::All;
        Word_MarkHit(run_.engine_, run_.doc_, run_.pos.glngParaStart);
        if (run_.window_.afterMark() != ScanStop::None) return ScanStop::All;
        run_.addRow();
        return ScanStop::None;
    }

private:
    IrowakeRunW &run_;
};

IrowakeRunW::IrowakeRunW(HitEngine &engine, wordlayer::Document &doc, grid::GridModel &vaSpread1,
                         grid::GridModel &vaSpread2, IrowakeWindow &window)
    : engine_(engine), doc_(doc), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2), window_(window), checkCells_(engine)
{
}

ScanStop IrowakeRunW::run()
{
    tooLarge.clear();
    wordlayer::RunBound bound(doc_);
    bound_ = &bound;
    const ScanStop stop = scan();
    window_.scanEnded();
    // The used-term list puts the rows into order through lists of their numbers.
    constexpr int64_t kOrderBytesPerRow = 16;
    if (bound.fitsNow(int64_t(vaSpread1_.maxRows()) * kOrderBytesPerRow)) {
        UsedListWindow lists{vaSpread1_, vaSpread2_, DocWindow::Word, window_.optSelect()};
        Comm_BuildUsedList(engine_.config(), lists, tally_);
    }
    bound_ = nullptr;
    if (bound.passed() || !bound.fitsNow()) {
        // Past the memory of the document: the lists go, and the document is as it was.
        vaSpread1_.setMaxRows(0);
        vaSpread2_.setMaxRows(0);
        tally_.clear();
        checkCells_.clear();
        engine_.Hit_ResetCounts();
        glngTextChars = 0;
        bound.undo();
        tooLarge = Word_CheckTooLargeText(bound);
        return ScanStop::All;
    }
    Word_SelectAt(doc_, pos.glngRangeStart);
    return stop;
}

ScanStop IrowakeRunW::scan()
{
    const int32_t paragraphCount = doc_.paragraphCount();
    window_.scanStarts(std::max(paragraphCount, 1));
    Word_ClearDocFont(engine_.config(), doc_);
    // The marks of an earlier check are cleared now: the room they took is given back before new ones.
    if (!bound_->compact() || !bound_->fitsNow()) return ScanStop::All;

    glngTextChars = Word_TakeRange(doc_, pos);

    engine_.Hit_BeginRun();
    // Found once: the columns do not move during a run.
    cols_.emplace(vaSpread1_);
    checkCells_.clear();
    if (vaSpread1_.maxRows() == 0) tally_.clear();
    const bool redraw = vaSpread1_.redraw();
    vaSpread1_.setRedraw(false);
    const wordlayer::Paragraphs paragraphs = doc_.range().paragraphs();
    ScanStop stop = ScanStop::None;
    Loop loop(*this);
    for (pos.glngParaNo = pos.glngParaFirst; pos.glngParaNo <= pos.glngParaLast; ++pos.glngParaNo) {
        const wordlayer::Range paragraph = paragraphs.item(pos.glngParaNo);
        pos.glngParaStart = paragraph.start();
        pos.glngParaEnd = std::min(paragraph.end(), pos.glngRangeEnd);
        const ParagraphScan part =
            Hit_ParagraphScan(pos.glngParaStart, paragraph.text(), pos.glngRangeStart, pos.glngRangeEnd);
        if (!part.text.isEmpty()) stop = Hit_ScanText(engine_, loop, part.text, ScanOptions{part.firstPos, false});
        if (stop != ScanStop::None) break;
        window_.progress(pos.glngParaNo);
    }
    vaSpread1_.setRedraw(redraw);
    return stop;
}

int64_t IrowakeRunW::rowGrowth() const
{
    return vaSpread1_.rowRoomGrowth(vaSpread1_.maxRows() + 1) + tally_.addGrowth();
}

void IrowakeRunW::addRow()
{
    grid::GridModel &grid = vaSpread1_;
    const int32_t n = grid.maxRows() + 1;
    if (!grid.setMaxRows(n)) return;
    checkCells_.addRow(grid, *cols_, n, engine_.glngHitPos - 1, pos.glngParaNo);
    tally_.add(grid, *cols_, n, DocWindow::Word);
}

IrowakeResult Irowake_CheckWordDocument(HitEngine &engine, const QString &dicPath, wordlayer::Document &doc,
                                        grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, IrowakeWindow &window,
                                        QString *tooLarge)
{
    return Irowake_CheckWith(engine, dicPath, DocWindow::Word, vaSpread1, vaSpread2, [&] {
        IrowakeRunW run(engine, doc, vaSpread1, vaSpread2, window);
        const ScanStop stop = run.run();
        if (tooLarge) *tooLarge = run.tooLarge;
        return IrowakeScan{stop, run.glngTextChars};
    });
}
