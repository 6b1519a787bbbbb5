#pragma once
// The term check of the Word window as a run object: it chooses the range (the selection, or the whole
// document), clears the colouring of the whole document, scans the range paragraph by paragraph with
// the engine, colours every hit by its class, adds its occurrence row and finally builds the used-term
// list. It holds no window: the document is a layer document and the lists are grid models, so tests
// and the command-line driver run it as the Word window does.
//
// How the window drives it (cmdIroWake):
//   1. It checks the dictionary path and opens the dictionary into engine.gbytPosBlock, reporting
//      failures itself; it empties both grids, laid out once with HitListRow_SetUp(DocWindow::Word) and
//      TermListRow_SetUp, and brings the used-term list to the front.
//   2. It makes an IrowakeRunW over its engine, document, vaSpread1, vaSpread2 and its IrowakeWindow,
//      and calls run(). The window's progress is counted in paragraphs: scanStarts gets the number of
//      paragraphs of the whole document (at least 1), progress the number of the paragraph just
//      scanned. A stop (any answer but None of stopTest or afterMark) ends both loops at once.
//   3. It closes the dictionary and reports a failing close.
// Positions, paragraph numbers and glngTextChars stay readable after the run.
//
// The marks and rows are measured as they are made against the memory the document may take
// (wordlayer::RunBound): a check that passes it stops there and is undone, the lists emptied, the
// counters reset and the document as it was before the check, and tooLarge says why.

#include "main/engine/hitRowCells.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/usedTermTally.h"
#include "main/wordwin/mdlWord.h"

#include <QString>

#include <optional>

namespace wordlayer {
class RunBound;
}

class IrowakeRunW {
public:
    // The engine's dictionary must be open; the grids laid out for the Word window.
    IrowakeRunW(HitEngine &engine, wordlayer::Document &doc, grid::GridModel &vaSpread1, grid::GridModel &vaSpread2,
                IrowakeWindow &window);
    IrowakeRunW(const IrowakeRunW &) = delete;
    IrowakeRunW &operator=(const IrowakeRunW &) = delete;

    // The whole run after the window's preparation: the scan, window.scanEnded(), the used-term list,
    // and the caret at the start of the processed range. Returns how the scan ended.
    ScanStop run();

    WordPosition pos;
    // Characters of the processed range, paragraph marks included, for the statistics (0 after a check
    // that was undone).
    int32_t glngTextChars = 0;
    // After a check that passed the memory of its document: why, in the program's words (the detail of
    // Word_CheckTooLarge); else empty.
    QString tooLarge;

private:
    class Loop;
    ScanStop scan();
    // What the next row takes at once: its list and the tally's moving into larger blocks.
    int64_t rowGrowth() const;
    void addRow();

    HitEngine &engine_;
    wordlayer::Document &doc_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    IrowakeWindow &window_;
    std::optional<ListCols> cols_;
    HitCheckCells checkCells_;
    UsedTermTally tally_;                   // the terms of the occurrence rows, for the used-term list
    wordlayer::RunBound *bound_ = nullptr;  // while run() works
};

// The whole term check of a Word document without a window (Irowake_CheckWith), as the command-line
// driver and the benchmarks make it (Word window columns); tooLarge (when given) gets the run's.
IrowakeResult Irowake_CheckWordDocument(HitEngine &engine, const QString &dicPath, wordlayer::Document &doc,
                                        grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, IrowakeWindow &window,
                                        QString *tooLarge = nullptr);
