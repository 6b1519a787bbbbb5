// Unification of the Word window.
#include "main/wordwin/ikatuRunW.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/ikatuWalk.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "platform/host/prompter.h"

#include <algorithm>

namespace {

using L = ListColumn;

// The window's pump, stop test and progress around the shared walk; the replacement of the Word window.
class Client final : public IkatuClient {
public:
    Client(HitEngine &engine, grid::GridModel &grid, wordlayer::Document &doc, IrowakeWindow &window)
        : engine_(engine), grid_(grid), doc_(doc), window_(window)
    {
    }
    void pump() override { window_.pump(); }
    // Any stop answer, whichever kind, counts as a stop for the walk.
    bool stopRequested() override { return window_.stopTest() != ScanStop::None; }
    // The replacement works on the document's range; its answer tells the walk whether the hit was
    // replaced or skipped.
    bool replace(int32_t row) override { return Word_ReplaceHit(engine_, grid_, row, doc_.range()); }
    void progress(int32_t row) override { window_.progress(row); }

private:
    HitEngine &engine_;
    grid::GridModel &grid_;
    wordlayer::Document &doc_;
    IrowakeWindow &window_;
};

}  // namespace

IkatuRunW::IkatuRunW(HitEngine &engine, host::Prompter &prompter, wordlayer::Document &doc, grid::GridModel &vaSpread1,
                     grid::GridModel &vaSpread2, IrowakeWindow &window)
    : engine_(engine), prompter_(prompter), doc_(doc), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2), window_(window)
{
}

void IkatuRunW::run()
{
    skipped_ = 0;
    // At least 1, so an empty occurrence list still gives the bar a range.
    window_.scanStarts(std::max(vaSpread1_.maxRows(), 1));
    Comm_ApplyUsedList(engine_.config(), vaSpread1_, vaSpread2_);
    const ListCols c(vaSpread1_);
    // The walk needs document order so the shift made in a paragraph applies to the rows after it.
    Spr_Sort2Keys(vaSpread1_, c[L::DanrakuNo], c[L::KaishiIchi], SprSortAscending);
    {
        // Redraw is off only for the walk; the scope ends before scanEnded, so the list repaints
        // once.
        const grid::RedrawOff quiet(vaSpread1_);
        Client client(engine_, vaSpread1_, doc_, window_);
        skipped_ = Ikatu_WalkRows(engine_, vaSpread1_, client, c[L::KaishiIchi], c[L::SagyouTaishou], c[L::DanrakuNo]);
    }
    window_.scanEnded();
    // The used-term list is rebuilt with the window's current filter.
    UsedListWindow lists{vaSpread1_, vaSpread2_, DocWindow::Word, window_.optSelect()};
    Comm_BuildUsedList(engine_.config(), lists);
    Word_SelectAt(doc_, 0);
    // Reported once, and only when at least one target was skipped.
    if (skipped_ > 0) prompter_.ask(Run_SkippedMessage(skipped_));
}
