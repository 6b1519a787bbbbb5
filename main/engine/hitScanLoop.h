#pragma once
// The scan contract: the one loop in which every scanning run of both document windows drives the
// engine (term check and translated words, whole text, split parts or Word paragraphs). The window's
// part comes in through ScanClient, so the loop runs, and is tested, without any window.

#include <QString>

#include <cstdint>

class HitEngine;

// What a run asks for when the user wants to stop, and how a scan ended.
enum class ScanStop {
    None,  // go on; as a result: the text was scanned to its end
    Text,  // leave the current text (the current part of a split run)
    All,   // leave every text of the run
};

class ScanClient {
public:
    virtual ~ScanClient() = default;
    // Lets the window process pending messages; called once per step, so a window throttles the real
    // work itself (every 15 ms or so), tests do nothing or count.
    virtual void pump() {}
    // Tested right after each pump: the run's stop test (its abort flag, perhaps a question to the
    // user). A run that looks at the flag only after a hit answers None here.
    virtual ScanStop stopTest() { return ScanStop::None; }
    // A hit at glngHitPos, published in the hit buffer: mark, record, replace or insert, adding to
    // glngHitShift whatever length the run adds to or removes from the document. Its answer is a stop
    // request as stopTest's.
    virtual ScanStop onHit() = 0;
    // After each step: glngHitPos - 1 characters have been scanned (for a progress bar).
    virtual void progress(int32_t scanned) { (void)scanned; }
};

struct ScanOptions {
    // 1-based position where the scan begins (the Word window starts inside a paragraph).
    int32_t firstPos = 1;
    // Call Hit_NextStart once more after the loop, whatever ended it, so that translated words still
    // queued when the loop ended on its position test reach the end of the text (the mark loops of the
    // translated-word runs).
    bool flushAtEnd = false;
};

// The part of one paragraph that a scan of the Word window covers, and where it starts: the paragraph's
// text from its start, cut at the end of the selection, and the first position inside the selection.
// Every scan of the Word window (term check and translated words alike) cuts at the selection end.
struct ParagraphScan {
    QString text;
    int32_t firstPos = 1;
};
//   paraStart: document position of the paragraph's first character (glngParaStart).
//   paraText:  the paragraph's text from its start to its end, its paragraph mark included.
//   selStart, selEnd: the selection in document positions, selEnd just after its last character
//                     (the whole document when nothing is selected).
// A paragraph wholly outside the selection gives an empty text.
ParagraphScan Hit_ParagraphScan(int32_t paraStart, const QString &paraText, int32_t selStart, int32_t selEnd);

// Scans text: Hit_SetText, Hit_SetPos(firstPos), Hit_SetShift(0), then while glngHitPos is within the
// text (its last character included): pump, stop test, Hit_NextStart (false ends the text),
// Hit_MatchAt and on a hit onHit, glngHitPos += gintHitLen after a hit and after a miss alike,
// progress. The run opens the dictionary into the engine and calls Hit_BeginRun before it scans.
// Returns the stop that ended the scan, None when the text was scanned to its end.
ScanStop Hit_ScanText(HitEngine &engine, ScanClient &client, const QString &text, const ScanOptions &options = {});
