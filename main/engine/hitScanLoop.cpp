/*
 * Drives the engine over one text step by step on behalf of a ScanClient. Also works out which
 * part of a Word paragraph a scan limited by the selection covers, and where in it the scan
 * starts.
 */
#include "main/engine/hitScanLoop.h"

#include "main/engine/mdlHit.h"

#include <algorithm>

ScanStop Hit_ScanText(HitEngine &engine, ScanClient &client, const QString &text, const ScanOptions &options)
{
    engine.Hit_SetText(text);
    engine.Hit_SetPos(options.firstPos);
    engine.Hit_SetShift(0);
    ScanStop stop = ScanStop::None;
    while (engine.glngHitPos <= engine.glngHitTextLen()) {
        client.pump();
        stop = client.stopTest();
        if (stop != ScanStop::None) break;
        if (!engine.Hit_NextStart()) break;
        if (engine.Hit_MatchAt()) stop = client.onHit();
        // The position advances after a miss as well as after a hit.
        engine.glngHitPos += engine.gintHitLen;
        client.progress(engine.glngHitPos - 1);
        // A stop that onHit asks for takes effect only after the position has advanced and the
        // progress has been reported.
        if (stop != ScanStop::None) break;
    }
    if (options.flushAtEnd) engine.Hit_NextStart();
    return stop;
}

ParagraphScan Hit_ParagraphScan(int32_t paraStart, const QString &paraText, int32_t selStart, int32_t selEnd)
{
    ParagraphScan scan;
    const int32_t paraEnd = paraStart + static_cast<int32_t>(paraText.size());
    if (selEnd <= paraStart || selStart >= paraEnd || selEnd <= selStart) return scan;
    scan.text = paraText.left(std::min(selEnd, paraEnd) - paraStart);
    // For example, a paragraph at 100 with 50 characters and a selection of 120..140 gives its
    // first 40 characters and firstPos 21. A selection that starts before the paragraph gives
    // firstPos 1.
    scan.firstPos = selStart > paraStart ? selStart - paraStart + 1 : 1;
    return scan;
}
