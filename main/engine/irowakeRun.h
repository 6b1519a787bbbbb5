#pragma once
// The term check of a rich-text document as a run object: it chooses the range, clears earlier marks,
// scans the range with the engine, marks every hit in its class style, adds its occurrence row and
// finally builds the used-term list. It holds no window: the document is a RichTextBox model and the
// lists are grid models, so tests and the command-line driver run it as the text window does.
//
// How a window drives it (Irowake1):
//   1. The window removes the part files, checks the dictionary path and opens the dictionary into
//      engine.gbytPosBlock (Btr_Open), reporting failures itself; it empties both grids, which it laid
//      out once with HitListRow_SetUp and TermListRow_SetUp (listRows.h), and brings the used-term list
//      to the front.
//   2. It makes an IrowakeRun over its engine, RichTextBox1, vaSpread1, vaSpread2 and an IrowakeWindow
//      of its own, and calls run(): the range (the box's selection, or the whole text), the clearing of
//      marks, the counters reset (translated words still queued are dropped), the hit loop with marks
//      and rows, the window's scanEnded() (progress bar back), the caret put back at glngSelOffset, the
//      used-term list.
//   3. It closes the dictionary (Btr_Close) and reports a failing close.
// The split term check runs scan() per part instead and does the rest of its part cycle itself: its
// IrowakeWindow answers stopTest() with None, asks its stop question in afterMark() and leaves the
// progress bar to the parts, and it calls restoreCaret() and buildUsedList() after each part.
// The stop request and 中止 belong to the window's run as a whole: it clears the request when the run
// starts and keeps 中止 on until the run ends, so a scan neither clears the one nor switches the other.
// glngSelOffset and glngTextChars stay readable after the run (the statistics, later edits).

#include "main/engine/hitRowCells.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/listRows.h"
#include "main/engine/usedTermTally.h"
#include "platform/grid/gridmodel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class HitEngine;
class MainConfig;

namespace richtext {
class RichTextBox;
}

// What the window lends a run.
class IrowakeWindow {
public:
    virtual ~IrowakeWindow() = default;
    // Before the loop: the progress bar to its minimum with this maximum (the length of the scanned text,
    // at least 1).
    virtual void scanStarts(int32_t progressMaximum) { (void)progressMaximum; }
    // Lets the window process pending messages; called once per step (throttle the real work there).
    virtual void pump() {}
    // Tested after each pump: the unsplit run answers ScanStop::Text while its abort flag is set.
    virtual ScanStop stopTest() { return ScanStop::None; }
    // After a hit was marked and counted, before its row is added; a stop drops the hit's row.
    virtual ScanStop afterMark() { return ScanStop::None; }
    // After each step: the progress bar's value (the scan cursor - 1).
    virtual void progress(int32_t scanned) { (void)scanned; }
    // After the loop, also after a stop: the progress bar back to its minimum.
    virtual void scanEnded() {}
    // The window's filter options optSelect(0) to (2) for the used-term list.
    virtual std::array<bool, 3> optSelect() const { return {true, false, false}; }
};

class IrowakeRun {
public:
    // The engine's dictionary must be open; the grids laid out as HitListRow and TermListRow.
    IrowakeRun(HitEngine &engine, richtext::RichTextBox &RichTextBox1, grid::GridModel &vaSpread1,
               grid::GridModel &vaSpread2, IrowakeWindow &window);
    IrowakeRun(const IrowakeRun &) = delete;
    IrowakeRun &operator=(const IrowakeRun &) = delete;

    // The whole run after the window's preparation: scan(), window.scanEnded(), restoreCaret(),
    // buildUsedList(). Returns how the scan ended.
    ScanStop run();

    // Range, clearing, counters and the hit loop with marks and occurrence rows appended to vaSpread1.
    ScanStop scan();
    // The caret at glngSelOffset, nothing selected.
    void restoreCaret();
    // The used-term list vaSpread2 from vaSpread1 (left in the occurrence order).
    void buildUsedList();

    // Where the scanned range begins in the box (0-based): the selection start, 0 for the whole text.
    int32_t glngSelOffset = 0;
    // Characters of the scanned range, for the statistics.
    int32_t glngTextChars = 0;

private:
    class Loop;
    void addRow();

    HitEngine &engine_;
    const MainConfig &config_;
    richtext::RichTextBox &box_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    IrowakeWindow &window_;
    std::optional<ListCols> cols_;
    HitCheckCells checkCells_;
    UsedTermTally tally_;  // the terms of the occurrence rows, for the used-term list
};

// What a whole term check without a window reports.
struct IrowakeResult {
    int16_t status = 0;  // 0, or the status of the dictionary open or close that failed
    ScanStop stop = ScanStop::None;
    int32_t glngTextChars = 0;  // characters scanned
};

// What one whole run of a term check answers: how the scan ended and the characters it scanned.
struct IrowakeScan {
    ScanStop stop = ScanStop::None;
    int32_t glngTextChars = 0;
};

// A whole term check without a window, for either document window's kind: opens the dictionary at
// dicPath into the engine, lays out and empties both grids with window's columns, calls run (which
// makes the run object over its document and the grids and runs it), and closes the dictionary. An
// open that fails leaves document and grids unchanged, and run is not called.
IrowakeResult Irowake_CheckWith(HitEngine &engine, const QString &dicPath, DocWindow window, grid::GridModel &vaSpread1,
                                grid::GridModel &vaSpread2, const std::function<IrowakeScan()> &run);

// The whole term check of a rich-text document without a window, as the command-line driver and the
// benchmarks make it (text window columns).
IrowakeResult Irowake_CheckDocument(HitEngine &engine, const QString &dicPath, richtext::RichTextBox &box,
                                    grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, IrowakeWindow &window);
