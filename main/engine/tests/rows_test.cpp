/*
 * Checks the column layouts that HitListRow_SetUp, TermListRow_SetUp and UsedPlaceRow_SetUp give a
 * grid. It checks the captions in order and that the rows are cleared. Per column, found by
 * caption, it checks the cell type, lock, hidden state, width and button caption. The Word window
 * layouts add a 段落番号 column that the text window lacks. ListCols then maps ListColumn values to
 * column numbers, giving 0 for a column the layout does not have. The occurrence grid's
 * start-position column is checked for its digit limit and numeric sort.
 */
#include "main/engine/listRows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using T = grid::CellType;

// Grid columns count from 1 to maxCols.
QStringList captionsOf(const grid::GridModel &grid)
{
    QStringList captions;
    for (int32_t col = 1; col <= grid.maxCols(); ++col) captions << grid.caption(col);
    return captions;
}

struct LayoutCase {
    const char *name;
    std::function<void(grid::GridModel &)> setUp;
    QStringList captions;
};

const LayoutCase kLayouts[] = {
    {"text window occurrences",
     [](grid::GridModel &g) { HitListRow_SetUp(g, DocWindow::Text); },
     {u"使用箇所"_s, u"前"_s, u"ﾋｯﾄ用語"_s, u"訳語"_s, u"分野・出典"_s, u"採用"_s, u"訳語確認"_s, u"後"_s,
      u"開始位置"_s, u"用語長さ"_s, u"候補選択"_s, u"作業対象"_s, u"解説表示"_s, u"色分けID"_s, u"規格番号"_s,
      u"標準表記番号"_s, u"ﾋｯﾄ確認ID"_s}},
    {"Word window occurrences",
     [](grid::GridModel &g) { HitListRow_SetUp(g, DocWindow::Word); },
     {u"使用箇所"_s, u"前"_s, u"ﾋｯﾄ用語"_s, u"訳語"_s, u"分野・出典"_s, u"採用"_s, u"訳語確認"_s, u"後"_s,
      u"開始位置"_s, u"用語長さ"_s, u"候補選択"_s, u"作業対象"_s, u"解説表示"_s, u"段落番号"_s, u"色分けID"_s,
      u"規格番号"_s, u"標準表記番号"_s, u"ﾋｯﾄ確認ID"_s}},
    {"used terms",
     [](grid::GridModel &g) { TermListRow_SetUp(g); },
     {u"使用箇所"_s, u"作業対象"_s, u"ﾋｯﾄ用語"_s, u"候補選択"_s, u"分野・出典"_s, u"ﾋｯﾄ回数"_s, u"解説表示"_s,
      u"候補種別"_s, u"ID番号"_s, u"規格番号"_s, u"標準表記番号"_s}},
    {"text window places of one term",
     [](grid::GridModel &g) { UsedPlaceRow_SetUp(g, DocWindow::Text); },
     {u"使用箇所"_s, u"作業対象"_s, u"前"_s, u"ﾋｯﾄ用語"_s, u"後"_s, u"候補選択"_s, u"分野・出典"_s, u"解説表示"_s,
      u"開始位置"_s, u"用語長さ"_s, u"規格番号"_s, u"標準表記番号"_s}},
    {"Word window places of one term",
     [](grid::GridModel &g) { UsedPlaceRow_SetUp(g, DocWindow::Word); },
     {u"使用箇所"_s, u"作業対象"_s, u"前"_s, u"ﾋｯﾄ用語"_s, u"後"_s, u"候補選択"_s, u"分野・出典"_s, u"解説表示"_s,
      u"開始位置"_s, u"用語長さ"_s, u"段落番号"_s, u"規格番号"_s, u"標準表記番号"_s}},
};

TEST(ListRows, CaptionsInOrder)
{
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(c.name);
        grid::GridModel grid;
        // Rows are added first so that the later check shows the setup clears them.
        grid.setMaxRows(5);
        c.setUp(grid);
        EXPECT_EQ(captionsOf(grid), c.captions);
        EXPECT_EQ(grid.maxRows(), 0);
    }
}

// Looks of single columns, by caption.
struct LookCase {
    const char *name;
    std::function<void(grid::GridModel &)> setUp;
    QString caption;
    T type;
    double width;  // < 0: the grid's default
    bool hidden;
    bool locked;
    QString button;
};

const auto kTextHits = [](grid::GridModel &g) { HitListRow_SetUp(g, DocWindow::Text); };
const auto kWordHits = [](grid::GridModel &g) { HitListRow_SetUp(g, DocWindow::Word); };
const auto kTerms = [](grid::GridModel &g) { TermListRow_SetUp(g); };
const auto kWordPlaces = [](grid::GridModel &g) { UsedPlaceRow_SetUp(g, DocWindow::Word); };

// Hidden columns report width 0, and only the Button columns carry a caption.
const LookCase kLooks[] = {
    {"occurrence button", kTextHits, u"使用箇所"_s, T::Button, 7.12, false, false, u"確認"_s},
    {"matched text, locked", kTextHits, u"ﾋｯﾄ用語"_s, T::Edit, 17.25, false, true, {}},
    {"Word: matched text width", kWordHits, u"ﾋｯﾄ用語"_s, T::Edit, 16.25, false, true, {}},
    {"Word: adoption button width", kWordHits, u"採用"_s, T::Button, 5.75, false, false, u"採用"_s},
    {"Word: review state at the default width", kWordHits, u"訳語確認"_s, T::Combo, -1, false, false, {}},
    {"start offset, a hidden number", kTextHits, u"開始位置"_s, T::Integer, 0, true, false, {}},
    {"candidates, a hidden combo", kTextHits, u"候補選択"_s, T::Combo, 0, true, false, {}},
    {"target, a hidden check box", kTextHits, u"作業対象"_s, T::CheckBox, 0, true, false, {}},
    {"Word: paragraph number", kWordHits, u"段落番号"_s, T::Integer, 0, true, false, {}},
    {"term row details button", kTerms, u"使用箇所"_s, T::Button, 8, false, false, u"詳細"_s},
    {"term row count, locked number", kTerms, u"ﾋｯﾄ回数"_s, T::Integer, -1, false, true, {}},
    {"term row candidate, an edit cell", kTerms, u"候補選択"_s, T::Edit, 13.5, false, false, {}},
    {"term row sort key, hidden", kTerms, u"候補種別"_s, T::Edit, 0, true, false, {}},
    {"Word places: candidate width", kWordPlaces, u"候補選択"_s, T::Combo, 10.5, false, false, {}},
    {"Word places: context before, locked", kWordPlaces, u"前"_s, T::Edit, 10.25, false, true, {}},
};

TEST(ListRows, ColumnLooks)
{
    for (const LookCase &c : kLooks) {
        SCOPED_TRACE(c.name);
        grid::GridModel grid;
        c.setUp(grid);
        int32_t found = 0;
        // The last column with the caption wins, and 0 is left when no column has it, which the
        // assertion then rejects.
        for (int32_t i = 1; i <= grid.maxCols(); ++i)
            if (grid.caption(i) == c.caption) found = i;
        ASSERT_GT(found, 0);
        const grid::CellFormat f = grid.columnFormat(found);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.locked, c.locked);
        EXPECT_EQ(grid.isColumnHidden(found), c.hidden);
        // A negative width in the table stands for kDefaultColumnWidth, as for 訳語確認 in the Word
        // window and for ﾋｯﾄ回数.
        EXPECT_DOUBLE_EQ(grid.columnWidth(found), c.width < 0 ? grid::kDefaultColumnWidth : c.width);
        EXPECT_EQ(f.buttonCaption, c.button);
    }
}

TEST(ListRows, ReviewStatesAndEditLengths)
{
    grid::GridModel grid;
    HitListRow_SetUp(grid, DocWindow::Text);
    const ListCols cols(grid);
    EXPECT_EQ(grid.columnFormat(cols[ListColumn::YakugoKakunin]).items,
              (QStringList{u"未確認"_s, u"採用済"_s, u"不採用"_s}));
    EXPECT_EQ(grid.columnFormat(cols[ListColumn::HitYougo]).maxLength, 256);
    EXPECT_EQ(grid.columnFormat(cols[ListColumn::Mae]).maxLength, 60);
    EXPECT_EQ(cols[ListColumn::DanrakuNo], 0) << "the text window has no paragraph numbers";
    // 17 is the last of the 17 text-window captions.
    EXPECT_EQ(cols[ListColumn::HitKakuninId], 17);
    grid.setMaxRows(2);
    // The minus sign does not count toward the eight digits, so -12345678 fits while 123456789 is
    // refused.
    EXPECT_TRUE(grid.setValue(cols[ListColumn::KaishiIchi], 1, u"-12345678"_s));
    EXPECT_FALSE(grid.setValue(cols[ListColumn::KaishiIchi], 1, u"123456789"_s)) << "eight digits at most";
    grid.setValue(cols[ListColumn::KaishiIchi], 1, u"10"_s);
    grid.setValue(cols[ListColumn::KaishiIchi], 2, u"9"_s);
    // As text, 10 would sort before 9; the integer column sorts by value.
    grid.sortRows(std::vector<grid::SortKey>{{cols[ListColumn::KaishiIchi], grid::SortOrder::Ascending}});
    EXPECT_EQ(grid.text(cols[ListColumn::KaishiIchi], 1), u"9"_s) << "sorted as numbers";
}

}  // namespace
