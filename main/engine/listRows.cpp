// The column layouts of the occurrence, used-term and per-term occurrence lists.
#include "main/engine/listRows.h"

#include "common/mdlSpr.h"

#include <iterator>

namespace {

using L = ListColumn;
using T = grid::CellType;

// Indexed by the value of ListColumn, so the order must follow the enum exactly:
// ListColumn::KaishiIchi is 8, and kCaptions[8] is 開始位置.
constexpr const char16_t *kCaptions[kListColumns] = {
    u"使用箇所", u"前",       u"ﾋｯﾄ用語",      u"訳語",      u"分野・出典", u"採用",     u"訳語確認",
    u"後",       u"開始位置", u"用語長さ",     u"候補選択",  u"作業対象",   u"解説表示", u"色分けID",
    u"段落番号", u"規格番号", u"標準表記番号", u"ﾋｯﾄ確認ID", u"ﾋｯﾄ回数",    u"候補種別", u"ID番号",
};
// Catches a caption added or dropped without kListColumns changing with it; it cannot catch two
// captions swapped.
static_assert(std::size(kCaptions) == kListColumns);

// The items of the 訳語確認 combo. Each def's items span points into this array, which therefore lives
// as long as the program.
constexpr const char16_t *kReviewStates[] = {u"未確認", u"採用済", u"不採用"};

// A negative width makes setUp skip setColumnWidth, so the column keeps the grid's default width.
constexpr double kDefault = -1;
// Edit lengths: 60 characters for most cells, 256 for the term, translated word and candidate
// cells.
constexpr int32_t kShort = 60;
constexpr int32_t kLong = 256;

// A visible, normally unlocked column with no button caption and no combo items.
constexpr ListColumnDef shown(L c, T type, double width, int32_t maxLength = kShort, bool locked = false)
{
    return {c, type, width, false, locked, maxLength, nullptr, {}};
}
// Width 0 and the hidden flag; setUp also writes width 0 for these columns, whatever width the def
// carries.
constexpr ListColumnDef hidden(L c, T type, int32_t maxLength = kShort)
{
    return {c, type, 0, true, false, maxLength, nullptr, {}};
}
// Button cells are never locked and keep the short edit length, which does not apply to them.
constexpr ListColumnDef button(L c, const char16_t *caption, double width)
{
    return {c, T::Button, width, false, false, kShort, caption, {}};
}
// Locks a finished def. This avoids spelling out maxLength only to reach shown's locked argument,
// as ﾋｯﾄ回数 in kTermList needs.
constexpr ListColumnDef locked(ListColumnDef def)
{
    def.locked = true;
    return def;
}

// HitListRow: the text window's 17 columns and the Word window's 18 (段落番号 as column 14).
constexpr ListColumnDef kHitListText[] = {
    button(L::Shiyou, u"確認", 7.12),
    hidden(L::Mae, T::Edit),
    shown(L::HitYougo, T::Edit, 17.25, kLong, true),
    shown(L::Yakugo, T::Edit, 15.87, kLong),
    shown(L::Bunya, T::Edit, 20, kShort, true),
    button(L::Saiyou, u"採用", 5.5),
    {L::YakugoKakunin, T::Combo, 7.5, false, false, kShort, nullptr, kReviewStates},
    hidden(L::Ato, T::Edit),
    hidden(L::KaishiIchi, T::Integer),
    hidden(L::YougoNagasa, T::Integer),
    hidden(L::KouhoSentaku, T::Combo),
    hidden(L::SagyouTaishou, T::CheckBox),
    button(L::KaisetuHyouji, u"解説", 7.25),
    hidden(L::IrowakeId, T::Integer),
    hidden(L::KikakuNo, T::Combo),
    hidden(L::HyoukiNo, T::Combo),
    hidden(L::HitKakuninId, T::Integer),
};
// These counts are the 17 and 18 columns the header promises for the two windows.
static_assert(std::size(kHitListText) == 17);

// 段落番号 at grid column 14 pushes the four columns after it one place right. Readers find columns by
// caption, so nothing depends on the position.
constexpr ListColumnDef kHitListWord[] = {
    button(L::Shiyou, u"確認", 7.12),
    hidden(L::Mae, T::Edit),
    shown(L::HitYougo, T::Edit, 16.25, kLong, true),
    shown(L::Yakugo, T::Edit, 16.12, kLong),
    shown(L::Bunya, T::Edit, 20, kShort, true),
    button(L::Saiyou, u"採用", 5.75),
    {L::YakugoKakunin, T::Combo, kDefault, false, false, kShort, nullptr, kReviewStates},
    hidden(L::Ato, T::Edit),
    hidden(L::KaishiIchi, T::Integer),
    hidden(L::YougoNagasa, T::Integer),
    hidden(L::KouhoSentaku, T::Combo),
    hidden(L::SagyouTaishou, T::CheckBox),
    button(L::KaisetuHyouji, u"解説", 7.25),
    hidden(L::DanrakuNo, T::Integer),
    hidden(L::IrowakeId, T::Integer),
    hidden(L::KikakuNo, T::Combo),
    hidden(L::HyoukiNo, T::Combo),
    hidden(L::HitKakuninId, T::Integer),
};
static_assert(std::size(kHitListWord) == 18);

constexpr ListColumnDef kTermList[] = {
    button(L::Shiyou, u"詳細", 8),
    shown(L::SagyouTaishou, T::CheckBox, kDefault),
    shown(L::HitYougo, T::Edit, 15.5, kLong, true),
    shown(L::KouhoSentaku, T::Edit, 13.5, kLong),
    shown(L::Bunya, T::Edit, 20, kShort, true),
    locked(shown(L::HitKaisuu, T::Integer, kDefault)),
    button(L::KaisetuHyouji, u"解説", kDefault),
    hidden(L::KouhoShubetu, T::Edit),
    hidden(L::IdNo, T::Integer),
    hidden(L::KikakuNo, T::Combo),
    hidden(L::HyoukiNo, T::Combo),
};
static_assert(std::size(kTermList) == 11);

constexpr ListColumnDef kUsedPlaceText[] = {
    button(L::Shiyou, u"確認", 8),
    shown(L::SagyouTaishou, T::CheckBox, kDefault),
    shown(L::Mae, T::Edit, 10.25, kShort, true),
    shown(L::HitYougo, T::Edit, 8.75, kLong, true),
    shown(L::Ato, T::Edit, 10, kShort, true),
    shown(L::KouhoSentaku, T::Combo, 10.62),
    shown(L::Bunya, T::Edit, 20, kShort, true),
    button(L::KaisetuHyouji, u"解説", kDefault),
    hidden(L::KaishiIchi, T::Integer),
    hidden(L::YougoNagasa, T::Integer),
    hidden(L::KikakuNo, T::Combo),
    hidden(L::HyoukiNo, T::Combo),
};
static_assert(std::size(kUsedPlaceText) == 12);

constexpr ListColumnDef kUsedPlaceWord[] = {
    button(L::Shiyou, u"確認", 8),
    shown(L::SagyouTaishou, T::CheckBox, kDefault),
    shown(L::Mae, T::Edit, 10.25, kShort, true),
    shown(L::HitYougo, T::Edit, 8.75, kLong, true),
    shown(L::Ato, T::Edit, 10, kShort, true),
    shown(L::KouhoSentaku, T::Combo, 10.5),
    shown(L::Bunya, T::Edit, 20, kShort, true),
    button(L::KaisetuHyouji, u"解説", kDefault),
    hidden(L::KaishiIchi, T::Integer),
    hidden(L::YougoNagasa, T::Integer),
    hidden(L::DanrakuNo, T::Integer),
    hidden(L::KikakuNo, T::Combo),
    hidden(L::HyoukiNo, T::Combo),
};
static_assert(std::size(kUsedPlaceWord) == 13);

// Column i of the span becomes grid column i + 1, since the grid's columns count from 1. Emptying
// the rows first means a grid laid out again starts with no data rows.
void setUp(grid::GridModel &grid, std::span<const ListColumnDef> columns)
{
    grid.setMaxRows(0);
    grid.setMaxCols(static_cast<int32_t>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ListColumnDef &def = columns[i];
        const auto col = static_cast<int32_t>(i + 1);
        // The caption is the only way later code finds this column, through Spr_FindCol or
        // ListCols.
        grid.setCaption(col, ListCaption(def.column));
        grid::CellFormat format;
        format.type = def.type;
        format.locked = def.locked;
        format.maxLength = def.maxLength;
        if (def.button) format.buttonCaption = QString::fromUtf16(def.button);
        // Only 訳語確認 has items; for every other column the item list stays empty.
        for (const char16_t *item : def.items) format.items << QString::fromUtf16(item);
        grid.setColumnFormat(col, format);
        if (def.hidden) {
            grid.setColumnWidth(col, 0);
            grid.setColumnHidden(col, true);
        } else {
            if (def.width >= 0) grid.setColumnWidth(col, def.width);
            grid.setColumnHidden(col, false);
        }
    }
}

}  // namespace

// Reads kCaptions by the enum's value, the same order the static_assert size check guards.
QString ListCaption(ListColumn column) { return QString::fromUtf16(kCaptions[static_cast<int>(column)]); }

std::span<const ListColumnDef> HitListRow_Columns(DocWindow window)
{
    // The span is built explicitly so that both branches of the conditional have one type; the
    // text array then converts to it.
    return window == DocWindow::Word ? std::span<const ListColumnDef>(kHitListWord) : kHitListText;
}

std::span<const ListColumnDef> TermListRow_Columns() { return kTermList; }

std::span<const ListColumnDef> UsedPlaceRow_Columns(DocWindow window)
{
    return window == DocWindow::Word ? std::span<const ListColumnDef>(kUsedPlaceWord) : kUsedPlaceText;
}

void HitListRow_SetUp(grid::GridModel &grid, DocWindow window) { setUp(grid, HitListRow_Columns(window)); }

void TermListRow_SetUp(grid::GridModel &grid) { setUp(grid, TermListRow_Columns()); }

void UsedPlaceRow_SetUp(grid::GridModel &grid, DocWindow window) { setUp(grid, UsedPlaceRow_Columns(window)); }

// The grid is searched once per caption here; procedures that write many rows index the results
// instead of searching per row.
ListCols::ListCols(grid::GridModel &grid)
{
    // Every ListColumn is looked up, also those the grid's row type lacks, which hold the 0 that
    // Spr_FindCol answers for a missing caption.
    for (int c = 0; c < kListColumns; ++c) cols_[c] = Spr_FindCol(grid, ListCaption(static_cast<ListColumn>(c)));
}
