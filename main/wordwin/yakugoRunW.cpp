// The translated-word run of the Word window: range, paragraphs, occurrence rows and the edits of the
// mode.
#include "main/wordwin/yakugoRunW.h"

#include "main/config/config.h"
#include "main/engine/hitRowCells.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/mdlWordYakugo.h"
#include "main/wordwin/wordFragment.h"

#include <algorithm>

// The scan contract's client for one paragraph: the window's pump and stop test, the run's rows and
// edits. Progress goes by paragraphs, so the steps report none.
class YakugoRunW::Loop final : public ScanClient {
public:
    explicit Loop(YakugoRunW &run) : run_(run) {}
    void pump() override { run_.window_.pump(); }
    ScanStop stopTest() override { return run_.window_.stopTest() == ScanStop::None ? ScanStop::None : ScanStop::All; }
    ScanStop onHit() override
    {
        run_.AddYakugoRowW(run_.pos.glngParaNo);
        run_.editHit();
        return ScanStop::None;
    }

private:
    YakugoRunW &run_;
};

YakugoRunW::YakugoRunW(HitEngine &engine, wordlayer::Document &doc, grid::GridModel &vaSpread1,
                       grid::GridModel &vaSpread2, IrowakeWindow &window)
    : engine_(engine), doc_(doc), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2), window_(window)
{
}

ScanStop YakugoRunW::run()
{
    vaSpread1_.setMaxRows(0);
    vaSpread2_.setMaxRows(0);
    const ScanStop stop = scan();
    window_.scanEnded();
    Word_SelectAt(doc_, pos.glngRangeStart);
    return stop;
}

ScanStop YakugoRunW::scan()
{
    window_.scanStarts(std::max(doc_.paragraphCount(), 1));
    glngTextChars = Word_TakeRange(doc_, pos);
    // Counters reset; words a stopped run may have left queued are dropped.
    engine_.Hit_BeginRun();
    mode_ = Yakugo_ModeOf(engine_.config().gstrYakugoFlg());
    if (mode_ == YakugoMode::None) return ScanStop::None;

    // Found once: the columns do not move during a run; the words are rendered in this run's style.
    cols_.emplace(vaSpread1_);
    words_ = WordYakugoWords{};
    const grid::RedrawOff quiet(vaSpread1_);
    const bool marks = mode_ == YakugoMode::Hidden || mode_ == YakugoMode::Paragraph;
    const wordlayer::Paragraphs paragraphs = doc_.range().paragraphs();
    ScanStop stop = ScanStop::None;
    Loop loop(*this);
    for (pos.glngParaNo = pos.glngParaFirst; pos.glngParaNo <= pos.glngParaLast; ++pos.glngParaNo) {
        const wordlayer::Range paragraph = paragraphs.item(pos.glngParaNo);
        pos.glngParaStart = paragraph.start();
        pos.glngParaEnd = std::min(paragraph.end(), pos.glngRangeEnd);
        // Made before the scan: the flush puts the paragraph's words at its end.
        const wordlayer::Range scanned = doc_.range(pos.glngParaStart, pos.glngParaEnd);
        const ParagraphScan part =
            Hit_ParagraphScan(pos.glngParaStart, paragraph.text(), pos.glngRangeStart, pos.glngRangeEnd);
        if (marks) engine_.gstrYakugoPending.clear();
        if (!part.text.isEmpty()) stop = Hit_ScanText(engine_, loop, part.text, ScanOptions{part.firstPos, false});
        if (stop != ScanStop::None) {
            // A stopped paragraph's words are not put in.
            engine_.gstrYakugoPending.clear();
            break;
        }
        if (marks) Word_FlushYakugo(engine_, engine_.gstrYakugoPending, scanned, pos);
        window_.progress(pos.glngParaNo);
    }
    cols_.reset();
    return stop;
}

void YakugoRunW::AddYakugoRowW(int32_t paraNo)
{
    grid::GridModel &grid = vaSpread1_;
    const int32_t r = grid.maxRows() + 1;
    if (!cols_ || !grid.setMaxRows(r)) return;
    const ListCols &c = *cols_;
    const int32_t start = engine_.glngHitPos + engine_.glngHitShift - 1;
    Hit_SetContextCells(engine_, grid, c, r, start, paraNo);
    // The hit's own span is classified, also in 置換表示, where the row's length is the word's.
    const int32_t at = pos.glngParaStart + start;
    const int32_t length = engine_.gintHitLen;
    Hit_SetYakugoCells(engine_, grid, c, r, mode_, [this, at, length](richtext::RichTextBox &rtbOrgRTF) {
        const wordlayer::Range hit = doc_.range(at, at + length);
        hit.select();
        Word_FragmentToBox(hit.copy(), rtbOrgRTF);
    });
}

void YakugoRunW::editHit()
{
    switch (mode_) {
    case YakugoMode::Hidden: Word_UnderlineHit(engine_, doc_, pos); break;
    case YakugoMode::Paragraph: Word_QueueYakugo(engine_, doc_, pos); break;
    case YakugoMode::Inline: Word_InsertYakugo(engine_, doc_, pos, words_); break;
    case YakugoMode::Replace: Word_ReplaceYakugo(engine_, doc_, pos, words_); break;
    case YakugoMode::None: break;
    }
}
