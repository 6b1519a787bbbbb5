/*
 * Walks every row of an occurrence grid once. The client is asked to replace each row whose 作業対象
 * is "1". Every other row has its 開始位置 moved by glngHitShift, the length that earlier replacements
 * have added or removed. Returns how many replacements the client declined.
 */
#include "main/engine/ikatuWalk.h"

#include "main/engine/mdlHit.h"

int32_t Ikatu_WalkRows(HitEngine &engine, grid::GridModel &grid, IkatuClient &client, int32_t kaishiCol,
                       int32_t sagyouCol, int32_t paragraphCol)
{
    engine.Hit_SetShift(0);
    int32_t skipped = 0;
    int32_t paragraph = 0;
    bool stopped = false;
    const int32_t rows = grid.maxRows();
    for (int32_t r = 1; r <= rows; ++r) {
        client.pump();
        // Once a stop is requested it stays in force: later rows are no longer replaced, but their
        // start positions are still moved.
        if (!stopped && client.stopRequested()) stopped = true;
        const int32_t p = grid.value(kaishiCol, r).toInt();
        if (paragraphCol > 0) {
            const int32_t rowParagraph = grid.value(paragraphCol, r).toInt();
            // With a paragraph column, the shift starts again from 0 at each new paragraph number,
            // so the replacements of one paragraph never move the rows of another.
            if (rowParagraph != paragraph) {
                paragraph = rowParagraph;
                engine.Hit_SetShift(0);
            }
        }
        if (!stopped && grid.value(sagyouCol, r) == u"1") {
            if (!client.replace(r)) ++skipped;
        } else {
            grid.setValue(kaishiCol, r, QString::number(p + engine.glngHitShift));
        }
        client.progress(r);
    }
    return skipped;
}
