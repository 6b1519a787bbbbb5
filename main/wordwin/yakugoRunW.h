#pragma once
// The translated-word run (訳語付与) of the Word window as a run object: it scans the processed range
// (Word's selection, or the whole document when nothing is selected) paragraph by paragraph with the
// engine, lists every hit with its translated word in the occurrence list and shows the words in the
// document in the display mode gstrYakugoFlg names (mdlWordYakugo.h):
//
//   訳語非表示  every hit black and underlined; the words stand only in the list
//   段落表示    every hit underlined; the words of a paragraph's hits after its last character
//   文中表示    " [word]" right after every hit
//   置換表示    every hit replaced by its word
//   other       nothing is scanned; the lists are still emptied and the counters reset
//
// Each hit gets its row (AddYakugoRowW) before its edit, so 開始位置 (from the paragraph's start, the
// edits made before it in the paragraph included) addresses the hit where the edit begins; in 置換表示
// 用語長さ is the rendered length of the word that takes its place. Every paragraph is scanned from the
// selection's first character up to the selection's end, so no word goes in outside it; glngRangeEnd
// moves with every insertion so that it keeps ending at the same text.
//
// How the window drives it (cmdYakugo):
//   1. It refuses an empty dictionary label silently, attaches the document when it does not answer,
//      opens the dictionary into engine.gbytPosBlock (reporting a failure itself) and shows the
//      occurrence list in place of the used-term list.
//   2. It makes a YakugoRunW over its engine, document, vaSpread1, vaSpread2 and IrowakeWindow, and
//      calls run(): both lists emptied, the progress bar counted in paragraphs of the whole document,
//      the range, the counters reset, the paragraph loop, scanEnded(), Word's caret at the range start.
//      A stop (stopTest, tested before each start) ends both loops at once; the words queued for the
//      paragraph being scanned are dropped.
//   3. It closes the dictionary and reports a failing close.
// pos and glngTextChars stay readable after the run (the statistics).

#include "main/engine/irowakeRun.h"
#include "main/engine/yakugoMode.h"
#include "main/wordwin/mdlWord.h"
#include "main/wordwin/mdlWordYakugo.h"

#include <optional>

class YakugoRunW {
public:
    // The engine's dictionary must be open; the grids laid out for the Word window.
    YakugoRunW(HitEngine &engine, wordlayer::Document &doc, grid::GridModel &vaSpread1, grid::GridModel &vaSpread2,
               IrowakeWindow &window);
    YakugoRunW(const YakugoRunW &) = delete;
    YakugoRunW &operator=(const YakugoRunW &) = delete;

    // Returns how the scan ended (None also for a mode that scans nothing).
    ScanStop run();

    WordPosition pos;
    // Characters of the processed range, paragraph marks included, for the statistics.
    int32_t glngTextChars = 0;

private:
    class Loop;
    ScanStop scan();
    void AddYakugoRowW(int32_t paraNo);
    void editHit();

    HitEngine &engine_;
    wordlayer::Document &doc_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    IrowakeWindow &window_;
    YakugoMode mode_ = YakugoMode::None;
    std::optional<ListCols> cols_;
    WordYakugoWords words_;
};
