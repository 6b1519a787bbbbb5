#pragma once
// The walk of a unification (用語統一) over an occurrence grid, shared by both document windows: the
// grid is in document order already (the caller applied the used-term list and sorted it), and each
// row is visited once. A target (作業対象 "1") is replaced by the window's own replacement, which adds
// its length change to glngHitShift; every other row's 開始位置 moves by the shift made before it, so
// that afterwards every row addresses the document as it stands.
//
// The Word window counts positions from the start of each paragraph: with paragraphCol the shift
// starts again at 0 whenever 段落番号 changes, since replacements in one paragraph do not move the
// occurrences of another.
//
// A stop replaces no further row but still walks every later row, moving its 開始位置, or the lists
// would point into the wrong places.

#include "platform/grid/gridmodel.h"

#include <cstdint>

class HitEngine;

class IkatuClient {
public:
    virtual ~IkatuClient() = default;
    // Lets the window process pending messages, once per row before it is visited.
    virtual void pump() {}
    // Tested after each pump until it answers true once; from then on nothing more is replaced.
    virtual bool stopRequested() { return false; }
    // Replaces the target at row; false when nothing was replaced because the document had changed at
    // its place (the row's 開始位置 then moved by the shift as any other row's).
    virtual bool replace(int32_t row) = 0;
    // After row was visited.
    virtual void progress(int32_t row) { (void)row; }
};

// Walks rows 1 to the last, glngHitShift from 0. kaishiCol, sagyouCol: the columns 開始位置 and 作業対象;
// paragraphCol: 段落番号, or 0 for a document counted as one text. Returns the targets left unreplaced
// because their place had changed.
int32_t Ikatu_WalkRows(HitEngine &engine, grid::GridModel &grid, IkatuClient &client, int32_t kaishiCol,
                       int32_t sagyouCol, int32_t paragraphCol = 0);
