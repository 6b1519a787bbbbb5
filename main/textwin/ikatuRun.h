#pragma once
// Unification (用語統一) of the text window as a run object: every occurrence chosen for work is replaced
// by the notation chosen for its term. It opens no dictionary and scans nothing: it works from the two
// lists, the positions they recorded and the running shift.
//
//   Ikatu1: the choices of the used-term list are applied to the occurrences, the occurrences are visited
//           in ascending 開始位置, each target replaced (Rich_ReplaceHit) and every other row moved by the
//           shift accumulated so far, so that afterwards every row addresses the text as it stands; then
//           the caret goes to the start and the used-term list is rebuilt.
//   Ikatu2: the same part by part over the part files of a split document: for each part that has an
//           occurrence list, its counters, text and lists are loaded, unified and saved back; the window
//           then shows part 1.
//
// Stopping (中止): the unsplit run replaces no further row but still walks to the last row moving the
// positions; the run over parts asks whether to end every part or only this one, and then also walks
// the rest of the part's rows moving their positions, so that the saved lists fit the saved text. A
// stop pressed between two parts is asked about before the next part starts, one that no look of the
// run answered (after the last part's last look) when the run ends.
//
// An occurrence whose place the user has edited since the term check is left as it is (Rich_ReplaceHit
// checks the text there); the run tells how many it left, once, at its end.
//
// The window lends its pump, stop request, progress bar, part chooser and lists through SplitWindow; the
// run holds no widget, so tests drive it as the window does.

#include "main/textwin/textRun.h"

#include <cstdint>

class SplitDocument;

class IkatuRun : private TextRun {
public:
    // Everything must outlive the run; the grids laid out as HitListRow and TermListRow.
    using TextRun::TextRun;

    // The unsplit run over the box.
    void Ikatu1();

    // The run over the parts of split, whose box and lists are this run's. The part shown is written
    // back first. Only parts that split cut from the document in the box are touched: part files left
    // by another document are never loaded in its place; while the box shows no part (the whole document
    // is in it, its lists describe it), the box is unified as by Ikatu1. The per-part class counters of
    // split.para are stored after each part, and the class sums taken over all parts, so that a later
    // run and the statistics start from what this run left.
    void Ikatu2(SplitDocument &split);

    // Occurrences of the last run left because the document had changed at their place.
    int32_t skipped() const { return skipped_; }

private:
    // Applies, sorts and walks the rows of the text in the box. Part: the stop question of split.
    void unifyRows(Walk walk, SplitDocument *split);
    bool unifyPart(SplitDocument &split, int part);  // false: the run ends (the user has been told)
    void reportSkipped();

    int32_t skipped_ = 0;
};
