#pragma once
// Unification (用語統一) of the Word window as a run object: every occurrence chosen for work is replaced
// by the notation chosen for its term. It opens no dictionary and scans nothing: it works from the two
// lists, the positions they recorded (段落番号 and 開始位置 in the paragraph) and the running shift.
//
//   1. The choices of the used-term list are applied to the occurrences (Comm_ApplyUsedList), then the
//      occurrences are sorted by 段落番号 and 開始位置: document order, each paragraph left to right.
//   2. The rows are walked (ikatuWalk.h) with the shift counted per paragraph: each target replaced
//      (Word_ReplaceHit, in the unified style, its count moved to class 0), every other row of the
//      paragraph moved by the shift made before it. A stop (中止, Esc) replaces nothing more but still
//      moves every remaining row.
//   3. The progress bar back, 中止 disabled, the used-term list rebuilt from the occurrences, Word's
//      caret at the start of the document.
//
// An occurrence whose place the user has edited since the term check is left as it is; the run tells
// how many it left, once, at its end (Run_SkippedMessage).
//
// The window lends its pump, stop test, progress bar (counted in rows) and list filter through
// IrowakeWindow; the run holds no widget, so tests drive it as the window does.

#include "main/engine/irowakeRun.h"
#include "main/wordwin/mdlWord.h"

#include <cstdint>

namespace host {
class Prompter;
}

class IkatuRunW {
public:
    // Everything must outlive the run; the grids laid out for the Word window.
    IkatuRunW(HitEngine &engine, host::Prompter &prompter, wordlayer::Document &doc, grid::GridModel &vaSpread1,
              grid::GridModel &vaSpread2, IrowakeWindow &window);
    IkatuRunW(const IkatuRunW &) = delete;
    IkatuRunW &operator=(const IkatuRunW &) = delete;

    void run();

    // Targets of the last run left because the document had changed at their place.
    int32_t skipped() const { return skipped_; }

private:
    HitEngine &engine_;
    host::Prompter &prompter_;
    wordlayer::Document &doc_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    IrowakeWindow &window_;
    int32_t skipped_ = 0;
};
