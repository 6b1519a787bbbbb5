#pragma once
// mdlRich (edits): the changes the runs of the text window make to the text of its document box:
// replacing an occurrence by its chosen notation (unification) and the four ways of showing a translated
// word. The marks of a term check are in mdlRichMark.h.
//
// Positions: the current hit of the engine starts at its 1-based position in the scanned text, which
// begins at glngSelOffset of the box (0-based), so it lies at start + glngSelOffset + glngHitShift - 1,
// glngHitShift being what the run has inserted (+) or removed (-) so far. Every operation that changes
// the text adds its length change to engine.glngHitShift, so that later hits land in the right place.
//
// Formatted text (a notation or a translated word, which may carry markup) is rendered into the hit
// buffer's scratch box rtbNewRTF, styled there as a whole and put into the document as RTF; the length
// it adds is that of its plain text, markup tags not counted. Styles (palette colours; the box knows one
// kind of underline):
//   unified text:       gintClrOkikae, underline when gintUdlOkikae is not 0, bold and italic while
//                       gblnUseBoldItalic, the font gstrFontName at the whole size of gstrFontSize
//   translated words:   colour 13, underline only in 置換表示, bold and italic while gblnUseBoldItalic,
//                       the font as above
//   the hit in 訳語非表示: black and underlined, bold and italic while gblnUseBoldItalic
//   the hit in 段落表示 and 文中表示: underlined, its colour and attributes kept
// The translated word of a hit is Hit_YakugoText of candidate row 1 ("対訳なし" for none).

#include "platform/grid/gridmodel.h"

#include <QString>

#include <cstdint>

class HitEngine;

namespace richtext {
class RichTextBox;
}

// Unification of one occurrence row of grid (HitListRow): the text of its 候補選択 (markup allowed)
// replaces 用語長さ characters of the box from 開始位置 + glngHitShift in the unified style; the class
// counters move the hit from its 色分けID to 0 (Hit_CountUnified); the row gets 開始位置 = its start +
// the shift before this replacement, 用語長さ = the new length, ﾋｯﾄ用語 = the new plain text, 色分けID
// "0", an empty edit cell in 候補選択, 作業対象 "0", and both 候補選択 and 作業対象 locked. The shift
// grows by the new length less the old one.
// The user may have edited the document since the row was made, so the row is replaced only while the
// text at its place still reads its ﾋｯﾄ用語 (a "麋" of the box read as "～", as the engine reads it).
// Otherwise nothing is replaced: the row only gets 開始位置 = its start + the shift, as a row that is no
// target, the shift stays and the answer is false.
bool Rich_ReplaceHit(HitEngine &engine, grid::GridModel &grid, richtext::RichTextBox &box, int32_t row);

// 訳語非表示: the current hit black and underlined.
void Rich_UnderlineHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);

// 段落表示: the current hit underlined, and "[" + its translated word + "]" queued in
// engine.gstrYakugoPending for the end of the line.
void Rich_QueueYakugo(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);

// 文中表示: the current hit underlined, and "[" + its translated word + "]" inserted right after it.
void Rich_InsertYakugo(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);

// 置換表示: the current hit replaced by its translated word followed by one blank (underlined). The
// shift grows by that length less gintHitLen.
void Rich_ReplaceYakugo(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);

// The engine's line-end hook of the text window (HitEngine::setLineEndHook): inserts the queued words
// at position + glngSelOffset of the box (position: 0-based in the scanned text, shift included, as the
// engine passes it) in the translated-word style, adds their length to the shift and empties pending.
// Words that are blank after trimming are dropped without an insertion. While gstrDocFlg is not
// "表がない" (the Word window works and puts its words in itself) nothing happens and pending stays.
void Rich_FlushYakugo(HitEngine &engine, richtext::RichTextBox &box, QString &pending, int32_t position,
                      int32_t glngSelOffset);
