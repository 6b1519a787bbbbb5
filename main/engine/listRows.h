#pragma once
// The three row types of the document windows' lists, as grid definitions: HitListRow (the occurrence
// grid vaSpread1 of both windows), TermListRow (the used-term grid vaSpread2 of both windows) and
// UsedPlaceRow (the occurrence list of one term). A row lives only as a grid row; every procedure finds
// a column by its caption in row 0, so the captions are the interface and are kept exactly, half-width
// katakana included. Values are text; numbers are decimal text; a check box holds "1" when ticked.
//
// Widths are in the grid's column-width unit (character units of its font); a column without a width
// keeps the grid's default. Hidden columns have width 0 and are hidden.

#include "main/config/config.h"  // DocWindow
#include "platform/grid/gridmodel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// Every column caption of the three row types.
enum class ListColumn {
    Shiyou,         // 使用箇所: button opening the place (確認) or the occurrence list (詳細)
    Mae,            // 前: up to 21 characters of the scanned text before the hit
    HitYougo,       // ﾋｯﾄ用語: the matched text, ending included
    Yakugo,         // 訳語: translated word(s)
    Bunya,          // 分野・出典: the text of the row's 規格番号
    Saiyou,         // 採用: button adopting the translated word
    YakugoKakunin,  // 訳語確認: review state 未確認, 採用済, 不採用
    Ato,            // 後: up to 20 characters of the scanned text after the hit
    KaishiIchi,     // 開始位置: zero-based offset in the document box (Word: in the paragraph)
    YougoNagasa,    // 用語長さ: length of the occurrence's text in the document
    KouhoSentaku,   // 候補選択: the candidate notations
    SagyouTaishou,  // 作業対象: "1" when the occurrence takes part in unification
    KaisetuHyouji,  // 解説表示: button opening the explanation page
    IrowakeId,      // 色分けID: the colour class "0" to "3"
    DanrakuNo,      // 段落番号: Word window only, the paragraph of the hit
    KikakuNo,       // 規格番号: field/source labels of the candidates
    HyoukiNo,       // 標準表記番号: entry numbers of the candidates
    HitKakuninId,   // ﾋｯﾄ確認ID: the TermListRow the occurrence belongs to
    HitKaisuu,      // ﾋｯﾄ回数: occurrences of the term with this class
    KouhoShubetu,   // 候補種別: sort key "2"/"1" + class, or "00"
    IdNo,           // ID番号: row of the term's first occurrence in the occurrence order
};
inline constexpr int kListColumns = 21;

QString ListCaption(ListColumn column);

// One column of a row type.
struct ListColumnDef {
    ListColumn column;
    grid::CellType type;
    double width;  // < 0: the grid's default width
    bool hidden;
    bool locked;
    int32_t maxLength;                       // edit cells
    const char16_t *button;                  // button caption, nullptr for other types
    std::span<const char16_t *const> items;  // combo items (only 訳語確認 has any)
};

// The columns of each row type in grid order. The Word window's HitListRow has 段落番号 as column 14
// (18 columns) and other widths for ﾋｯﾄ用語, 訳語, 採用 and 訳語確認; its UsedPlaceRow has 段落番号 as
// column 11 (13 columns).
std::span<const ListColumnDef> HitListRow_Columns(DocWindow window);
std::span<const ListColumnDef> TermListRow_Columns();
std::span<const ListColumnDef> UsedPlaceRow_Columns(DocWindow window);

// Lays a grid out for a row type: no data rows, the columns in order with caption, width, hidden flag
// and cell format (type, lock, edit length, button caption, combo items).
void HitListRow_SetUp(grid::GridModel &grid, DocWindow window);
void TermListRow_SetUp(grid::GridModel &grid);
void UsedPlaceRow_SetUp(grid::GridModel &grid, DocWindow window);

// The columns of a grid found by caption once (0 for a caption the grid lacks), for procedures that
// write many rows.
class ListCols {
public:
    explicit ListCols(grid::GridModel &grid);
    int32_t operator[](ListColumn column) const { return cols_[static_cast<int>(column)]; }

private:
    std::array<int32_t, kListColumns> cols_{};
};
