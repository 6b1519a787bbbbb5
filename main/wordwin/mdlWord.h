#pragma once
// mdlWord: the changes the Word window's runs make to its document: colouring a hit by its class,
// replacing an occurrence by its chosen notation, clearing the colouring, colouring the user's
// selection and placing the caret. None of them shows a message; a request the document refuses is
// passed over and the operation goes on with what it has.
//
// Positions are the document's character positions from 0. The scan text of a run is one paragraph
// from its start, so a match at 1-based position Tag of it lies at glngParaStart + Tag - 1 (plus
// glngHitShift once edits of the same paragraph changed its length).
//
// Formatted text travels as layer fragments: the copy of a hit is rendered into the hit buffer's
// rtbOrgRTF for the classifier, a notation rendered from markup into rtbNewRTF goes in as a fragment
// (wordFragment.h). Styles come from the configuration:
//   class k (0 to 3):   the document colour index of palette colour gintClrIrowake(k), the underline
//                       code gintUdlIrowake(k), and only while gblnUseBoldItalic bold gintBldIrowake(k)
//                       and italic gintItcIrowake(k)
//   unified text:       palette colour gintClrOkikae, single underline when gintUdlOkikae is not 0, bold
//                       and italic while gblnUseBoldItalic, the font gstrFontName at the whole size of
//                       gstrFontSize
//   cleared:            black (index 1), no underline, and while gblnUseBoldItalic no bold or italic

#include "platform/grid/gridmodel.h"
#include "platform/wordlayer/document.h"

#include <QColor>

#include <cstdint>

class HitEngine;
class MainConfig;

// Which part of the document a run processes and which paragraph it is scanning; each run sets all of
// it before its first paragraph and leaves it readable afterwards.
struct WordPosition {
    int32_t glngRangeStart = 0;  // start of the processed range: the selection's, or 0
    int32_t glngRangeEnd = 0;    // its end (exclusive); moved by every insertion of a translated-word run
    int32_t glngParaFirst = 0;   // first and last paragraph the range touches (1-based, whole document)
    int32_t glngParaLast = 0;
    int32_t glngParaNo = 0;     // the paragraph being scanned
    int32_t glngParaStart = 0;  // its first position
    int32_t glngParaEnd = 0;    // the end of its scanned part
};

// The colour dialog's colour on the selection: the document colour index of the palette colour it
// equals (black for any other colour), then the exact colour.
void Word_SetSelColor(wordlayer::Document &doc, const QColor &colour);
// The selection, and the whole document, to the cleared style.
void Word_ClearSelFont(const MainConfig &config, wordlayer::Document &doc);
void Word_ClearDocFont(const MainConfig &config, wordlayer::Document &doc);

// Selects the engine's current hit (no shift: a term check changes no text), renders its copy into
// rtbOrgRTF when the classifier compares formats, classifies and counts it, and gives it its class
// style. The hit stays selected. Returns the class.
int16_t Word_MarkHit(HitEngine &engine, wordlayer::Document &doc, int32_t glngParaStart);

// Unification of one occurrence row of grid (the Word window's HitListRow) inside range (the whole
// document): the row's 候補選択 (markup allowed) replaces 用語長さ characters of paragraph 段落番号 from
// 開始位置 + glngHitShift in the unified style; the counters move the hit from its 色分けID to 0; the row
// gets 開始位置 = its start + the shift before this replacement, 用語長さ = the new plain length,
// ﾋｯﾄ用語 = the new plain text, 色分けID "0", an empty edit cell in 候補選択, 作業対象 "0", and both of
// these locked; the shift grows by the new length less the old one.
// The user may have edited the document since the row was made: while the place does not read the
// row's ﾋｯﾄ用語 (a "麋" read as "～", as the engine reads it), or the document refuses the paste,
// nothing is replaced, the row only gets 開始位置 = its start + the shift, the shift and the counters
// stay and the answer is false.
bool Word_ReplaceHit(HitEngine &engine, grid::GridModel &grid, int32_t row, wordlayer::Range range);

// The range a run processes: the selection when it holds a character, else the whole document; the
// paragraphs it touches are numbered from the document's start either way. Sets glngRangeStart,
// glngRangeEnd, glngParaFirst and glngParaLast of pos and returns the range's character count
// (glngTextChars; paragraph marks count).
int32_t Word_TakeRange(wordlayer::Document &doc, WordPosition &pos);

// The caret at position, nothing selected.
void Word_SelectAt(wordlayer::Document &doc, int32_t position);
