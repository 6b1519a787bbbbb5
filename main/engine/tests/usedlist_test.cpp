/*
 * Tests the used-term list. Comm_BuildUsedList groups a term check's occurrence rows by term and
 * class into a term grid, reorders the occurrence grid to match and numbers the groups.
 * Comm_ApplyUsedList copies each term row's candidate and target choice back to that term's
 * occurrences. The fixture starts a configuration up as the start window does and writes
 * occurrence rows cell by cell. Further tests cover the filter options, the Word window's
 * paragraph order, the candidate-state helpers, and whether a build from counts kept by
 * UsedTermTally during the scan gives the same cells as a build that sorts.
 */
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/tests/suite_dictionary_fixture.h"
#include "main/engine/usedTermTally.h"

#include "common/mdlSpr.h"

namespace {

using L = ListColumn;

// One occurrence row as a term check leaves it.
struct Occ {
    QString term;
    // The row's class; 0 leaves the work-target cell empty, any other class sets it to 1.
    int irowakeId;
    int start;
    QStringList candidates;  // none: class 0 (empty edit cell); one: an edit cell; more: a combo
    QString source = u"JIS"_s;
    int paragraph = 0;
};

class CommUsedList : public engine_test::ConfigFixture, public ::testing::Test {
protected:
    // Loads the configuration as the start window does, so builds see its class colours.
    void SetUp() override
    {
        engine_test::startUp(*this);
        HitListRow_SetUp(occ, DocWindow::Text);
        TermListRow_SetUp(terms);
    }

    void fill(const std::vector<Occ> &rows, DocWindow window = DocWindow::Text)
    {
        HitListRow_SetUp(occ, window);
        occ.setMaxRows(static_cast<int32_t>(rows.size()));
        // Grid rows are 1-based: row i takes rows[i - 1].
        for (int32_t i = 1; i <= occ.maxRows(); ++i) writeRow(rows[static_cast<std::size_t>(i - 1)], i);
    }

    void writeRow(const Occ &o, int32_t i)
    {
        const ListCols c(occ);
        occ.setValue(c[L::HitYougo], i, o.term);
        occ.setValue(c[L::IrowakeId], i, QString::number(o.irowakeId));
        occ.setValue(c[L::KaishiIchi], i, QString::number(o.start));
        occ.setValue(c[L::DanrakuNo], i, QString::number(o.paragraph));
        const int32_t k = c[L::KouhoSentaku];
        // Several candidates make a combo showing the first; otherwise the cell is an edit cell,
        // empty when there is no candidate. The first digit of the term list's 候補種別 follows this:
        // 2, 1 or 0.
        if (o.candidates.size() > 1) {
            occ.setComboItemList(k, i, o.candidates);
            occ.setComboEditable(k, i, true);
            occ.setValue(k, i, u"0"_s);
            occ.setText(k, i, o.candidates.first());
        } else {
            Spr_SetCellType(occ, k, i, SprTypeEdit);
            if (!o.candidates.isEmpty()) occ.setText(k, i, o.candidates.first());
        }
        occ.setValue(c[L::SagyouTaishou], i, o.irowakeId == 0 ? u""_s : u"1"_s);
        for (const L combo : {L::KikakuNo, L::HyoukiNo}) {
            // Each 規格 combo holds the row's source, and each 表記 combo a number built from the row
            // index, so row 2 holds 0000002. A term row's 表記番号 therefore shows which occurrence
            // row it came from.
            occ.setComboItemList(c[combo], i, {combo == L::KikakuNo ? o.source : u"000000"_s + QString::number(i)});
            occ.setComboEditable(c[combo], i, true);
            occ.setValue(c[combo], i, u"0"_s);
        }
    }

    QStringList column(grid::GridModel &grid, L column)
    {
        const int32_t col = ListCols(grid)[column];
        QStringList values;
        for (int32_t row = 1; row <= grid.maxRows(); ++row) values << grid.text(col, row);
        return values;
    }

    // The first filter option, the default, keeps every row.
    void build(std::array<bool, 3> optSelect = {true, false, false}, DocWindow window = DocWindow::Text)
    {
        UsedListWindow w{occ, terms, window, optSelect};
        Comm_BuildUsedList(config, w);
    }

    grid::GridModel occ, terms;
};

TEST_F(CommUsedList, GroupsByTermAndClassInOccurrenceOrder)
{
    fill({{u"ﾎﾟﾝﾌﾟ"_s, 1, 50, {u"ポンプ"_s}}, {u"ﾎﾟﾝﾌﾟ"_s, 3, 30, {u"ポンプ"_s}}, {u"ﾎﾟﾝﾌﾟ"_s, 1, 10, {u"ポンプ"_s}}});
    build();
    // Occurrences are regrouped by term and class, each group in start order: first the class-1
    // rows at 10 and 50, then the class-3 row at 30. 確認ID numbers the groups.
    EXPECT_EQ(column(occ, L::KaishiIchi), (QStringList{u"10"_s, u"50"_s, u"30"_s}));
    EXPECT_EQ(column(occ, L::HitKakuninId), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
    ASSERT_EQ(terms.maxRows(), 2);
    // Sorted by 候補種別 descending: the class-3 term first.
    EXPECT_EQ(column(terms, L::KouhoShubetu), (QStringList{u"13"_s, u"11"_s}));
    EXPECT_EQ(column(terms, L::HitKaisuu), (QStringList{u"1"_s, u"2"_s}));
    // IdNo is each group's first occurrence row after regrouping: row 3 for the class-3 term, row
    // 1 for class 1. The class-1 term's 表記番号 0000003 comes from its earliest occurrence, at start
    // 10, which was written at row 3.
    EXPECT_EQ(column(terms, L::IdNo), (QStringList{u"3"_s, u"1"_s}));
    EXPECT_EQ(column(terms, L::KouhoSentaku), (QStringList{u"ポンプ"_s, u"ポンプ"_s}));
    EXPECT_EQ(column(terms, L::SagyouTaishou), (QStringList{u"1"_s, u"1"_s}));
    EXPECT_EQ(column(terms, L::Bunya), (QStringList{u"JIS"_s, u"JIS"_s}));
    EXPECT_EQ(column(terms, L::KikakuNo), (QStringList{u"JIS"_s, u"JIS"_s}));
    EXPECT_EQ(column(terms, L::HyoukiNo), (QStringList{u"0000002"_s, u"0000003"_s}));
}

TEST_F(CommUsedList, FinalOrderAndLooks)
{
    fill({
        {u"a"_s, 0, 1, {}},
        {u"b"_s, 1, 2, {u"B1"_s}},
        {u"c"_s, 3, 3, {u"[x] C1"_s, u"[y] C2"_s}},
        {u"d"_s, 2, 4, {u"[x] D1"_s, u"[y] D2"_s}},
        {u"e"_s, 1, 5, {u"E1"_s}},
        {u"f"_s, 0, 6, {}},
        {u"g"_s, 3, 7, {u"G1"_s}},
    });
    build();
    // Combos (2) before single candidates (1) before none (00), each block by class, then candidate,
    // both descending.
    EXPECT_EQ(column(terms, L::HitYougo), (QStringList{u"c"_s, u"d"_s, u"g"_s, u"e"_s, u"b"_s, u"a"_s, u"f"_s}));
    EXPECT_EQ(column(terms, L::KouhoShubetu),
              (QStringList{u"23"_s, u"22"_s, u"13"_s, u"11"_s, u"11"_s, u"00"_s, u"00"_s}));
    const ListCols t(terms);
    EXPECT_EQ(terms.cellType(t[L::KouhoSentaku], 1), grid::CellType::Combo);
    EXPECT_EQ(terms.format(t[L::KouhoSentaku], 1).items, (QStringList{u"[x] C1"_s, u"[y] C2"_s}));
    EXPECT_EQ(terms.cellType(t[L::KouhoSentaku], 3), grid::CellType::Edit);
    // Class colours of the configuration (水色, 黄緑, 明るい紫, 赤); none for a term without candidate.
    EXPECT_EQ(terms.format(t[L::HitYougo], 1).foreColor, (grid::Rgb{255, 0, 0}));
    EXPECT_EQ(terms.format(t[L::HitYougo], 2).foreColor, (grid::Rgb{255, 0, 255}));
    EXPECT_EQ(terms.format(t[L::HitYougo], 4).foreColor, (grid::Rgb{0, 255, 0}));
    EXPECT_EQ(terms.format(t[L::HitYougo], 6).foreColor, std::nullopt);
    // Rows 6 and 7 hold the class-0 terms a and f: their candidate and target cells are locked,
    // and the target is left empty.
    for (int32_t row : {6, 7}) {
        EXPECT_TRUE(terms.isLocked(t[L::KouhoSentaku], row)) << row;
        EXPECT_TRUE(terms.isLocked(t[L::SagyouTaishou], row)) << row;
        EXPECT_EQ(terms.value(t[L::SagyouTaishou], row), u""_s) << row;
    }
    EXPECT_FALSE(terms.isLocked(t[L::SagyouTaishou], 1));
}

TEST_F(CommUsedList, FilterKeepsOtherRowsUntouched)
{
    fill({{u"a"_s, 0, 1, {}}, {u"b"_s, 2, 2, {u"B"_s}}, {u"c"_s, 0, 3, {}}});
    build();
    EXPECT_EQ(column(occ, L::HitKakuninId), (QStringList{u"1"_s, u"2"_s, u"3"_s})) << "build order, not the final";
    EXPECT_EQ(column(terms, L::HitYougo), (QStringList{u"b"_s, u"a"_s, u"c"_s}));

    // The second option keeps only rows with candidates, the third only rows without.
    build({false, true, false});
    EXPECT_EQ(column(terms, L::HitYougo), (QStringList{u"b"_s}));
    // b gets ID 1 anew, while the filtered-out a and c keep the IDs 1 and 3 of the previous build.
    // In the next build a and c become 1 and 2, and b keeps its 1.
    EXPECT_EQ(column(occ, L::HitKakuninId), (QStringList{u"1"_s, u"1"_s, u"3"_s})) << "class 0 keeps the earlier ID";
    EXPECT_EQ(column(terms, L::IdNo), (QStringList{u"2"_s}));

    build({false, false, true});
    EXPECT_EQ(column(terms, L::HitYougo), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(column(occ, L::HitKakuninId), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
}

TEST_F(CommUsedList, FilteredFirstRowStillStartsATermRow)
{
    // Rows whose term and class the user emptied: the first is filtered out, the second is taken while
    // no term row exists yet, and must not count into the caption row.
    fill({{u""_s, 0, 1, {}}, {u""_s, 0, 2, {u"X"_s}}});
    const ListCols c(occ);
    occ.setValue(c[L::IrowakeId], 1, u""_s);
    occ.setValue(c[L::IrowakeId], 2, u""_s);
    // The row without candidate is dropped by the with-candidate filter. The kept row makes the
    // only term row: its count is 1, its IdNo is 2, and the caption stays plain.
    build({false, true, false});
    ASSERT_EQ(terms.maxRows(), 1);
    EXPECT_EQ(terms.caption(ListCols(terms)[L::HitKaisuu]), u"ﾋｯﾄ回数"_s);
    EXPECT_EQ(column(terms, L::HitKaisuu), (QStringList{u"1"_s}));
    EXPECT_EQ(column(terms, L::IdNo), (QStringList{u"2"_s}));
}

TEST_F(CommUsedList, WordOrderHasParagraphs)
{
    Occ first{u"a"_s, 1, 30, {u"A"_s}}, second{u"a"_s, 1, 5, {u"A"_s}};
    first.paragraph = 1;
    second.paragraph = 2;
    fill({second, first}, DocWindow::Word);
    // The Word window orders by paragraph before start: paragraph 1 at 30 comes before paragraph 2
    // at 5.
    build({true, false, false}, DocWindow::Word);
    EXPECT_EQ(column(occ, L::KaishiIchi), (QStringList{u"30"_s, u"5"_s}));
    fill({second, first}, DocWindow::Word);
    build({true, false, false}, DocWindow::Text);
    EXPECT_EQ(column(occ, L::KaishiIchi), (QStringList{u"5"_s, u"30"_s})) << "the text window ignores paragraphs";
}

TEST_F(CommUsedList, EmptyOccurrencesEmptyTerms)
{
    fill({{u"a"_s, 1, 1, {u"A"_s}}});
    build();
    // A rebuild over no occurrences removes the term rows of the earlier build.
    fill({});
    build();
    EXPECT_EQ(terms.maxRows(), 0);
}

TEST_F(CommUsedList, ApplyCopiesChoicesToTheTermsOccurrencesOnly)
{
    std::vector<Occ> rows;
    // Rows 1 to 6 are a1 to a6, rows 7 to 9 the term t and row 10 z, all class 1 with candidate
    // old. That gives t IdNo 7 and count 3.
    for (int i = 1; i <= 10; ++i)
        rows.push_back({i >= 7 && i <= 9 ? u"t"_s : i < 7 ? u"a"_s + QString::number(i) : u"z"_s, 1, i, {u"old"_s}});
    fill(rows);
    build();
    const ListCols o(occ), t(terms);
    int32_t row = 0;
    for (int32_t j = 1; j <= terms.maxRows(); ++j)
        if (terms.text(t[L::HitYougo], j) == u"t") row = j;
    ASSERT_GT(row, 0);
    EXPECT_EQ(terms.text(t[L::IdNo], row), u"7"_s);
    EXPECT_EQ(terms.text(t[L::HitKaisuu], row), u"3"_s);
    terms.setText(t[L::KouhoSentaku], row, u"new"_s);
    // The expected columns below are read in start order, so apply must restore that order before
    // copying.
    occ.sortRows(std::vector<grid::SortKey>{{o[L::KaishiIchi], grid::SortOrder::Descending}});  // apply re-sorts

    config.setDocFlg(u"表がない"_s);
    Comm_ApplyUsedList(config, occ, terms);
    QStringList expected;
    for (int i = 1; i <= 10; ++i) expected << (i >= 7 && i <= 9 ? u"new"_s : u"old"_s);
    EXPECT_EQ(column(occ, L::KouhoSentaku), expected);

    // Unticked: the occurrences lose their target flag and keep their candidates.
    terms.setValue(t[L::SagyouTaishou], row, u"0"_s);
    terms.setText(t[L::KouhoSentaku], row, u"newer"_s);
    Comm_ApplyUsedList(config, occ, terms);
    EXPECT_EQ(column(occ, L::KouhoSentaku), expected);
    // Only t's occurrences, rows 7 to 9, lose the target flag; the others keep 1.
    EXPECT_EQ(column(occ, L::SagyouTaishou),
              (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s}));
}

TEST_F(CommUsedList, ApplyPassesOverRowsOutsideTheGrid)
{
    fill({{u"a"_s, 1, 1, {u"A"_s}}, {u"b"_s, 1, 2, {u"B"_s}}});
    build();
    const ListCols t(terms);
    // Term row 1 claims 99 occurrences from row 2 of a two-row grid: only row 2 takes X, and row 1
    // keeps A. Term row 2's negative IdNo points at no row and is passed over.
    terms.setValue(t[L::IdNo], 1, u"2"_s);
    terms.setValue(t[L::HitKaisuu], 1, u"99"_s);
    terms.setText(t[L::KouhoSentaku], 1, u"X"_s);
    terms.setValue(t[L::IdNo], 2, u"-5"_s);
    Comm_ApplyUsedList(config, occ, terms);
    EXPECT_EQ(column(occ, L::KouhoSentaku), (QStringList{u"A"_s, u"X"_s}));
    // The candidate column's caption is left unchanged.
    EXPECT_EQ(occ.caption(ListCols(occ)[L::KouhoSentaku]), u"候補選択"_s);
}

TEST_F(CommUsedList, CandidateState)
{
    fill({{u"a"_s, 0, 1, {}}, {u"b"_s, 1, 2, {u"B"_s}}});
    EXPECT_EQ(Comm_CandState(occ, 1), u"候補無"_s);
    EXPECT_EQ(Comm_CandState(occ, 2), u"候補有"_s);
    UsedListWindow w{occ, terms, DocWindow::Text};
    EXPECT_EQ(Comm_FilterChoice(w), u"すべて"_s);
    w.optSelect = {false, false, true};
    EXPECT_EQ(Comm_FilterChoice(w), u"候補無"_s);
    // With every option set, the with-candidate answer wins over すべて.
    w.optSelect = {true, true, true};
    EXPECT_EQ(Comm_FilterChoice(w), u"候補有"_s);
}

}  // namespace

namespace {

// Every cell of a grid as the windows see it: value, text, type, lock, items, colour.
QStringList everyCell(const grid::GridModel &g)
{
    QStringList out;
    for (int32_t row = 1; row <= g.maxRows(); ++row)
        for (int32_t col = 1; col <= g.maxCols(); ++col) {
            const grid::CellFormat f = g.format(col, row);
            // Colour packs as red * 65536 + green * 256 + blue, with -1 for none. The two-argument
            // arg fills value and text together.
            out << QStringLiteral("%1,%2:%3|%4|%5|%6|%7|%8")
                       .arg(col)
                       .arg(row)
                       .arg(g.value(col, row), g.text(col, row))
                       .arg(static_cast<int>(f.type))
                       .arg(f.locked)
                       .arg(f.items.join(u'/'))
                       .arg(f.foreColor ? f.foreColor->red * 65536 + f.foreColor->green * 256 + f.foreColor->blue : -1);
        }
    return out;
}

// Rows as a scan appends them, in document order: 開始位置 counts from each paragraph's start when
// perParagraph (the Word window), else through the whole text.
std::vector<Occ> scanOrder(bool perParagraph)
{
    std::vector<Occ> rows;
    const QString words[] = {u"ﾎﾟﾝﾌﾟ"_s, u"弁"_s, u"ポンプ"_s, u"a"_s, u"弁"_s, u"ﾎﾟﾝﾌﾟ"_s, u"b"_s};
    const int classes[] = {1, 0, 3, 2, 0, 3, 1};
    int start = 1;
    // i * 5 % 7 visits the seven words in the order 0, 5, 3, 1, 6, 4, 2 and repeats, so each term
    // and class recurs out of order.
    for (int i = 0; i < 40; ++i) {
        const std::size_t k = static_cast<std::size_t>(i * 5 % 7);
        // Class 0 gets no candidate, odd k a two-item combo, and even k a single candidate.
        const QStringList cands = classes[k] == 0 ? QStringList{}
                                  : k % 2         ? QStringList{u"[x] "_s + words[k], u"[y] 別"_s}
                                                  : QStringList{words[k] + u"!"_s};
        Occ o{words[k], classes[k], start, cands};
        // Nine rows per paragraph.
        o.paragraph = 1 + i / 9;
        // Starts advance by 3 to 6; per paragraph they restart at 1 after every ninth row. From i
        // = 0 the starts are 1, 4, 8, 13.
        start = perParagraph && i % 9 == 8 ? 1 : start + 3 + i % 4;
        rows.push_back(o);
    }
    return rows;
}

}  // namespace

// The list from the counts kept during the scan is the list the sort gives, in both windows: every
// cell of both grids, also after a second part is appended and built again (a split check), and when
// the counts do not describe the grid (the build then sorts).
TEST_F(CommUsedList, CountsKeptDuringTheScanGiveTheSortedList)
{
    struct Case {
        const char *name;
        DocWindow window;
        bool perParagraph;
        std::array<bool, 3> optSelect;
        void (*disturb)(grid::GridModel &occ);  // after counting, before the first build
        bool counted;                           // the counts describe the grid
    };
    // "starts not in order" writes per-paragraph starts for the text window, whose order runs
    // through the whole text, so the counts cannot give that order.
    const Case cases[] = {
        {"text window", DocWindow::Text, false, {true, false, false}, nullptr, true},
        {"word window", DocWindow::Word, true, {true, false, false}, nullptr, true},
        {"starts not in order", DocWindow::Text, true, {true, false, false}, nullptr, false},
        {"filter", DocWindow::Text, false, {false, true, false}, nullptr, true},
        {"term changed",
         DocWindow::Text,
         false,
         {true, false, false},
         [](grid::GridModel &g) { g.setValue(ListCols(g)[L::HitYougo], 5, u"zz"_s); },
         false},
        {"row not counted",
         DocWindow::Word,
         true,
         {true, false, false},
         [](grid::GridModel &g) { g.setMaxRows(g.maxRows() + 1); },
         false},
        {"starts no longer numbers",
         DocWindow::Text,
         false,
         {true, false, false},
         [](grid::GridModel &g) { g.setColumnFormat(ListCols(g)[L::KaishiIchi], grid::CellFormat{}); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Occ> rows = scanOrder(c.perParagraph);
        QStringList result[2];
        // Each case is built twice over the same rows, by sorting alone and then with the tally,
        // and every cell of both grids must match.
        for (const bool withTally : {false, true}) {
            UsedTermTally tally;
            HitListRow_SetUp(occ, c.window);
            const ListCols o(occ);
            UsedListWindow w{occ, terms, c.window, c.optSelect};
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Rows are appended and counted one at a time, as a scan adds them.
                const int32_t n = occ.maxRows() + 1;
                occ.setMaxRows(n);
                writeRow(rows[i], n);
                tally.add(occ, o, n, c.window);
                // Builds run only after row 25 and after the last row; the second build runs over
                // a grid already built once.
                if (i + 1 != 25 && i + 1 != rows.size()) continue;
                if (i + 1 == 25 && c.disturb) c.disturb(occ);
                if (withTally && i + 1 == 25) {
                    // Checked at row 25, after any disturbance: the tally gives an order only
                    // while its counts still describe the grid.
                    EXPECT_EQ(tally.occurrenceOrder(occ, o, c.window).has_value(), c.counted);
                }
                if (withTally)
                    Comm_BuildUsedList(config, w, tally);
                else
                    Comm_BuildUsedList(config, w);
            }
            // result[0] holds the sort-only build and result[1] the tally's build.
            result[withTally] = everyCell(occ) + everyCell(terms);
            EXPECT_GT(terms.maxRows(), 2);
        }
        EXPECT_EQ(result[1], result[0]);
    }
}
