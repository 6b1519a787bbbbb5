#pragma once
// The occurrence list of one term of a document window ("使用箇所一覧") without its window: laying the
// list out, filling it with the occurrences of one used-term row, keeping a row's parallel candidate
// cells in step, showing an occurrence, and the word-by-word replacement (逐語置換) that writes the
// user's choices back into the document window's occurrence list and replaces the ticked occurrences
// in its document. The window frmUsedList (frmUsedList.h) is a thin layer over these, for either
// document window; tests drive them with models alone.
//
// The list's rows are UsedPlaceRow (listRows.h): each a copy of one HitListRow of the term, carrying
// the place of its occurrence: 開始位置 in the text window's box, and in the Word window 段落番号 with
// 開始位置 counted from that paragraph's start. The replacement pairs a list row with the occurrence row
// that has the same place and the same ﾋｯﾄ用語: a term's text can occur under two colour classes, and
// the list holds only one of them, so the text alone would tie a list row to another class's
// occurrence.

#include "main/config/config.h"  // DocWindow
#include "platform/grid/gridmodel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class HitEngine;

namespace host {
class Prompter;
}

struct UsedListWalkResult;

// The split totals of the class counters (the text window's gvarSumIro0 .. gvarSumIro2 and
// glngSumIro3); an empty optional has no value yet (no split term check so far).
struct SplitClassSums {
    std::optional<int64_t> *gvarSumIro0 = nullptr;
    std::optional<int64_t> *gvarSumIro1 = nullptr;
    std::optional<int64_t> *gvarSumIro2 = nullptr;
    std::optional<int64_t> *glngSumIro3 = nullptr;
    bool valid() const { return gvarSumIro0 && gvarSumIro1 && gvarSumIro2 && glngSumIro3; }
};

// What the document window lends the list. The references must stay valid while the list lives.
class UsedListDocument {
public:
    virtual ~UsedListDocument() = default;

    // Which window lends it: the text window's lists and places, or the Word window's with 段落番号.
    virtual DocWindow window() const = 0;
    virtual grid::GridModel &occurrenceList() = 0;  // vaSpread1 (HitListRow)
    virtual grid::GridModel &termList() = 0;        // vaSpread2 (TermListRow); its current row is the term
    // Shows a place of the document: selects length characters from start, counted in the text window
    // from the box's start (paragraph 0), in the Word window from the start of paragraph (from 1) as it
    // stands now. (0, 0, 0) puts the text window's caret back at the start.
    virtual void showPlace(int32_t paragraph, int32_t start, int32_t length) = 0;
    // Replaces occurrence row `row` of occurrenceList() in the document by its 候補選択, as the window's
    // unification does, moving engine.glngHitShift by the length change; false (nothing replaced, the
    // row only repositioned) when the text at its place no longer reads its ﾋｯﾄ用語. Each document window
    // edits its own kind of document, so the list leaves the replacement to it.
    virtual bool replaceOccurrence(HitEngine &engine, int32_t row) = 0;
    // The filter options optSelect(0) to (2) of the window, for the used-term list's rebuild.
    virtual std::array<bool, 3> optSelect() const { return {true, false, false}; }
    // The split totals, loaded into the class counters before a replacement and given the counters back
    // after it while splitting is on. An invalid value: the window keeps none (the walk then leaves the
    // counters as the last run left them).
    virtual SplitClassSums splitClassSums() { return {}; }

    // The replacement holds the document window for its whole walk, as the window's own runs do.
    // beginWalk answers false while another run works: the replacement then does not start.
    virtual bool beginWalk() { return true; }
    // After the walk (used-term list rebuilt, totals given back): the window stores what changed (a
    // split part's files and counters) and lets go.
    virtual void endWalk(const UsedListWalkResult &result) { (void)result; }
    // What the walk asks through while it holds the window (the count of the places it left); null: the
    // services' prompter.
    virtual host::Prompter *walkPrompter() { return nullptr; }
    // Lets the windows process pending messages (the window throttles it); once per occurrence row.
    virtual void pump() {}
    // The window's stop request (gblnAbort) and its clearing.
    virtual bool abortRequested() const { return false; }
    virtual void clearAbort() {}
    // The window's progress bar: its maximum (its minimum is 0) and its value.
    virtual void setProgressMaximum(int32_t maximum) { (void)maximum; }
    virtual void setProgressValue(int32_t value) { (void)value; }
};

struct UsedListWalkResult {
    int32_t replaced = 0;  // occurrences replaced
    int32_t skipped = 0;   // ticked places not replaced because the document or its list had changed
    bool stopped = false;  // the stop request ended the replacements
    // What the replacements moved between the class counters, classes 0 to 3 (after - before).
    std::array<int32_t, 4> classMoves{};
};

// Lays out an empty list for window: the columns of UsedPlaceRow (with 段落番号 for the Word window),
// 前, ﾋｯﾄ用語 and 後 as static text.
void UsedList_SetUp(grid::GridModel &list, DocWindow window);

// FillList: empties the list, sorts the occurrence list into the occurrence order of the document's
// window (ﾋｯﾄ用語, 色分けID, in the Word window 段落番号, then 開始位置) and copies into the list the
// occurrences of the term row that is the used-term list's current row: from row ID番号 on, as many as
// its ﾋｯﾄ回数, of that row's ﾋｯﾄ用語 and 色分けID (and, with a filter set, of the kind the filter shows).
// Per row: 作業対象, 前, ﾋｯﾄ用語, 後, 開始位置, 用語長さ and in the Word window 段落番号 copied; 規格番号 and
// 標準表記番号 copied with their items, 分野・出典 the text of 規格番号; 候補選択 an edit cell with the occurrence's
// text, or a copy of its combo; ﾋｯﾄ用語 in red; 候補選択 and 作業対象 locked when the occurrence has no candidate. No
// current row, or one outside the list: an empty list.
void UsedList_Fill(grid::GridModel &list, UsedListDocument &document);

// The choice of item index in the 候補選択 combo of row (col is the column the event names; any other
// column is ignored): 規格番号 and 標準表記番号 take item max(index, 0), 分野・出典 the text of 規格番号,
// and 候補選択 shows its text without everything up to its first "]", trimmed.
void UsedList_ChooseCand(grid::GridModel &list, int32_t col, int32_t row, int index);

// A button of row: 使用箇所 or 解説表示 show the occurrence in the document (showPlace with its
// 段落番号, 0 in the text window, 開始位置 and 用語長さ) and answer true; 解説表示 also answers the entry
// number (the text of 標準表記番号) in entryNo. Any other column: false.
bool UsedList_ShowPlace(grid::GridModel &list, UsedListDocument &document, int32_t col, int32_t row,
                        QString *entryNo = nullptr);

// 逐語置換 without the window: sorts both lists by 開始位置 and walks every occurrence row of the
// document in that order with the running shift glngHitShift (from 0). A row paired with a list row
// takes its 作業対象; when that is "1" it takes the row's 候補選択, 規格番号 and 標準表記番号 texts and is
// replaced (replaceOccurrence: found at 開始位置 + shift, which it stores, the shift growing by the length
// change); every other row stores 開始位置 + shift. A stop request ends the replacements and the pairing
// but not the walk, so every row still gets its position in the changed text. Afterwards: the box's
// caret to 0, the used-term list rebuilt (Comm_BuildUsedList), and the skipped places reported once
// through prompter with unification's message (Run_SkippedMessage). While splitting is on, the class
// counters are loaded from the document's split totals first and given back to them at the end. The
// caller holds beginWalk/endWalk around it.
UsedListWalkResult UsedList_Replace(HitEngine &engine, host::Prompter &prompter, grid::GridModel &list,
                                    UsedListDocument &document);

// 逐語置換 of the Word window: the same walk over both lists sorted by 段落番号, then 開始位置, pairing a
// list row with the occurrence of the same paragraph, 開始位置 and ﾋｯﾄ用語; glngHitShift goes back to 0
// at each new paragraph, since 開始位置 counts from the paragraph's start and a replacement moves only
// the later occurrences of its paragraph. The document's replaceOccurrence replaces a ticked one (the
// Word window's Word_ReplaceHit). No split totals are read or written and no place is selected; the
// class counters move only by the replacements. Afterwards the used-term list is rebuilt in the Word
// order and the skipped places are reported once, as above.
UsedListWalkResult UsedList_ReplaceW(HitEngine &engine, host::Prompter &prompter, grid::GridModel &list,
                                     UsedListDocument &document);
