#pragma once
// The translated-word run (訳語付与) of the text window as a run object: it scans the document for
// dictionary terms, lists every hit with its translated word in the occurrence list, and shows the
// translated words in the document in the display mode gstrYakugoFlg names:
//
//   訳語非表示  every hit black and underlined; the words stand only in the list
//   段落表示    every hit underlined, and at the end of its line "[word]" for each hit of the line, in
//               hit order, in the inserted-word style
//   文中表示    every hit underlined and followed at once by "[word]" in the inserted-word style
//   置換表示    every hit replaced by its word and one blank, in the inserted-word style with underline
//   other       nothing is changed; the lists are still emptied
//
// Each hit gets its row (AddYakugoRow) before its edit, so its 開始位置 addresses the hit in the text the
// run leaves: every edit happens at or after the hit's start, and the shift includes all edits before.
//
//   Yakugo1: the selection of the box, or its whole text when nothing is selected; 中止 ends the scan
//            at the next step.
//   Yakugo2: part by part over a split document (the split-run preparation cuts the document or reuses
//            its parts); 中止 asks whether to end every part or only the current one (a stop pressed
//            between two parts is asked about before the next part starts, one pressed after the last
//            part's last step when the run ends); each part's text and lists are saved to its part
//            files and the window then shows part 1.
//
// Words still queued for the end of a line when a run is stopped are dropped, not put in at the end of
// the text. The window lends its pump, stop request, progress bar, dictionary label, part chooser and
// lists through SplitWindow; the run holds no widget.

#include "main/engine/yakugoMode.h"
#include "main/textwin/textRun.h"

#include <QString>

#include <cstdint>

class ListCols;
class SplitDocument;

class YakugoRun : private TextRun {
public:
    // Everything must outlive the run; the grids laid out as HitListRow and TermListRow.
    using TextRun::TextRun;

    // The unsplit run: nothing when the window shows no dictionary; a dictionary that does not open or
    // close is reported (Msg_DbError, error icon, title "メッセージ").
    void Yakugo1();

    // The run over the parts of split, whose box and lists are this run's.
    void Yakugo2(SplitDocument &split);

    // Where the last scanned range began in the box (0-based) and its length.
    int32_t glngSelOffset = 0;
    int32_t glngTextChars = 0;

private:
    class Loop;

    bool openDictionary();   // false: reported, the run ends
    void closeDictionary();  // a failure is reported, the run goes on
    // Steps of one scanned text: lists emptied, range, counters, the hit loop of the mode, the caret.
    void scan(Walk walk, SplitDocument *split);
    bool yakugoPart(SplitDocument &split, int part);  // false: the run ends
    void AddYakugoRow();
    void editHit();

    YakugoMode mode_ = YakugoMode::None;
    const ListCols *cols_ = nullptr;  // the occurrence list's columns while a scan runs
};
