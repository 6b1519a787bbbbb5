// The filling of the occurrence list, the candidate choice and the place of a row.
#include "main/dialogs/tests/usedlist_fixture.h"

namespace usedlist_test {
namespace {

// ポンプ stands at 0, 8 and 17: the \r\n counts as two characters in positions but is shown as one
// blank in the before and after texts.
const QString kPumps = u"ポンプとアース。ポンプの軸受。\r\nポンプ"_s;

TEST_F(UsedListTest, FillCopiesTheTermsOccurrencesInPlaceOrder)
{
    checkTerms(kPumps);
    // Whatever order the user has sorted the occurrence list into since.
    doc.vaSpread1.sortRows(
        std::array{grid::SortKey{ListCols(doc.vaSpread1)[L::KaishiIchi], grid::SortOrder::Descending}});
    ASSERT_TRUE(chooseTerm(u"ポンプ"_s));
    UsedList_Fill(list, doc);

    // Each combo item is its source in brackets padded with 11 blanks, then the notation; the
    // items are joined by " | ", as are the parallel source and entry-number cells.
    const QString pad(11, u' ');
    const QString items = u"[JIS"_s + pad + u"] ﾎﾟﾝﾌﾟ | [機械"_s + pad + u"] 揚水機"_s;
    const QString expected =
        u"使用箇所\t作業対象\t前\tﾋｯﾄ用語\t後\t候補選択\t分野・出典\t解説表示\t開始位置\t用語長さ\t規格番号\t標準表記番号\n"
        u"\t1\t\tポンプ\tとアース。ポンプの軸受。 ポンプ\t"_s +
        items + u"\tJIS\t\t0\t3\tJIS | 機械\t0000004 | 0000005\n"_s +
        u"\t1\tポンプとアース。\tポンプ\tの軸受。 ポンプ\t"_s + items +
        u"\tJIS\t\t8\t3\tJIS | 機械\t0000004 | 0000005\n"_s + u"\t1\tポンプとアース。ポンプの軸受。\tポンプ\t\t"_s +
        items + u"\tJIS\t\t17\t3\tJIS | 機械\t0000004 | 0000005\n"_s;
    EXPECT_EQ(List_TabText(list), expected);

    const ListCols u(list);
    // Every row starts on the first candidate, with the hit term in red, the before text static
    // and both editable cells unlocked.
    for (int32_t r = 1; r <= list.maxRows(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(list.text(u[L::KouhoSentaku], r), u"ﾎﾟﾝﾌﾟ"_s);
        EXPECT_EQ(list.cellType(u[L::KouhoSentaku], r), grid::CellType::Combo);
        EXPECT_EQ(list.format(u[L::HitYougo], r).foreColor, (grid::Rgb{255, 0, 0}));
        EXPECT_EQ(list.cellType(u[L::Mae], r), grid::CellType::Static);
        EXPECT_FALSE(list.isLocked(u[L::KouhoSentaku], r));
        EXPECT_FALSE(list.isLocked(u[L::SagyouTaishou], r));
    }
}

TEST_F(UsedListTest, FillOfAnEditCandidateAndOfATermWithoutCandidates)
{
    checkTerms(kPumps);
    const ListCols u(list);

    // アース has a single candidate, 接地, so its cell is an edit cell rather than a combo, and 分野
    // shows that entry's field.
    ASSERT_TRUE(chooseTerm(u"アース"_s));
    UsedList_Fill(list, doc);
    ASSERT_EQ(list.maxRows(), 1);
    EXPECT_EQ(list.cellType(u[L::KouhoSentaku], 1), grid::CellType::Edit);
    EXPECT_EQ(list.text(u[L::KouhoSentaku], 1), u"接地"_s);
    EXPECT_EQ(list.text(u[L::Bunya], 1), u"C8201-1-30"_s);

    // A class-0 term: nothing to choose and nothing to tick.
    ASSERT_TRUE(chooseTerm(u"軸受"_s));
    UsedList_Fill(list, doc);
    ASSERT_EQ(list.maxRows(), 1);
    EXPECT_EQ(list.text(u[L::KouhoSentaku], 1), QString());
    EXPECT_TRUE(list.isLocked(u[L::KouhoSentaku], 1));
    EXPECT_TRUE(list.isLocked(u[L::SagyouTaishou], 1));
}

// The same text under two classes: each term row lists its own occurrences only.
TEST_F(UsedListTest, FillTakesOnlyTheRowsOfTheTermsClass)
{
    // Three ポンプ at 5, 20 and 30; 5 and 30 fall under class 1 and 20 under class 3, so the term
    // list gets two ポンプ rows.
    doc.box.setText(textWith(40, {{5, u"ポンプ"_s}, {20, u"ポンプ"_s}, {30, u"ポンプ"_s}}));
    addHit(u"ポンプ"_s, 5, u"1"_s, u"揚水機"_s);
    addHit(u"ポンプ"_s, 20, u"3"_s, u"揚水機"_s);
    addHit(u"ポンプ"_s, 30, u"1"_s, u"揚水機"_s);
    buildUsedList();
    ASSERT_EQ(doc.vaSpread2.maxRows(), 2);

    ASSERT_TRUE(chooseTerm(u"ポンプ"_s, u"3"_s));
    UsedList_Fill(list, doc);
    EXPECT_EQ(column(list, L::KaishiIchi), QStringList{u"20"_s});
    ASSERT_TRUE(chooseTerm(u"ポンプ"_s, u"1"_s));
    UsedList_Fill(list, doc);
    EXPECT_EQ(column(list, L::KaishiIchi), (QStringList{u"5"_s, u"30"_s}));
}

// spoil damages the term list after a fill that worked.
struct NoTermCase {
    const char *name;
    std::function<void(grid::GridModel &terms)> spoil;
};

TEST_F(UsedListTest, FillWithoutAUsableTermRowGivesAnEmptyList)
{
    const NoTermCase cases[] = {
        {"no current row", [](grid::GridModel &t) { t.setCurrentCell(1, 0); }},
        {"ﾋｯﾄ回数 0", [](grid::GridModel &t) { t.setValue(ListCols(t)[L::HitKaisuu], t.currentRow(), u"0"_s); }},
        {"ID番号 beyond the occurrences",
         [](grid::GridModel &t) { t.setValue(ListCols(t)[L::IdNo], t.currentRow(), u"99"_s); }},
    };
    checkTerms(kPumps);
    // Each case rebuilds the term list because the previous case spoiled it, and the first fill of
    // three rows shows that the second fill empties the list rather than leaving it untouched.
    for (const NoTermCase &c : cases) {
        SCOPED_TRACE(c.name);
        buildUsedList();
        ASSERT_TRUE(chooseTerm(u"ポンプ"_s));
        UsedList_Fill(list, doc);
        ASSERT_EQ(list.maxRows(), 3);
        c.spoil(doc.vaSpread2);
        UsedList_Fill(list, doc);
        EXPECT_EQ(list.maxRows(), 0);
    }
}

struct ChoiceCase {
    const char *name;
    int index;
    QString candidate, source, entry;
};

TEST_F(UsedListTest, CandidateChoiceKeepsTheParallelCellsInStep)
{
    const ChoiceCase cases[] = {
        {"the second candidate", 1, u"揚水機"_s, u"機械"_s, u"0000005"_s},
        {"the first candidate", 0, u"ﾎﾟﾝﾌﾟ"_s, u"JIS"_s, u"0000004"_s},
        {"an index below 0 counts as 0", -1, u"ﾎﾟﾝﾌﾟ"_s, u"JIS"_s, u"0000004"_s},
    };
    checkTerms(kPumps);
    ASSERT_TRUE(chooseTerm(u"ポンプ"_s));
    UsedList_Fill(list, doc);
    const ListCols u(list);
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The user's pick as the grid leaves it: the item with its label.
        list.setValue(u[L::KouhoSentaku], 2, QString::number(std::max(c.index, 0)));
        // The choice copies the source, standard number and entry number of the item at index into
        // the row's parallel cells; -1 is treated as 0.
        UsedList_ChooseCand(list, u[L::KouhoSentaku], 2, c.index);
        EXPECT_EQ(list.text(u[L::KouhoSentaku], 2), c.candidate);
        EXPECT_EQ(list.text(u[L::Bunya], 2), c.source);
        EXPECT_EQ(list.text(u[L::KikakuNo], 2), c.source);
        EXPECT_EQ(list.text(u[L::HyoukiNo], 2), c.entry);
        // The other rows keep their own choice.
        EXPECT_EQ(list.text(u[L::HyoukiNo], 1), u"0000004"_s);
    }
}

TEST_F(UsedListTest, CandidateChoiceOfATextWithoutBracketOrInAnotherColumn)
{
    checkTerms(kPumps);
    ASSERT_TRUE(chooseTerm(u"ポンプ"_s));
    UsedList_Fill(list, doc);
    const ListCols u(list);
    // An item without a bracketed source loses its full-width and half-width blanks, leaving 揚水機.
    list.setComboItemList(u[L::KouhoSentaku], 1, {u"　揚水機 "_s, u"ポンプ"_s});
    list.setValue(u[L::KouhoSentaku], 1, u"0"_s);
    UsedList_ChooseCand(list, u[L::KouhoSentaku], 1, 0);
    EXPECT_EQ(list.text(u[L::KouhoSentaku], 1), u"揚水機"_s);

    // A call on a column other than 候補選択 changes nothing, so row 2 keeps its first entry, 0000004.
    UsedList_ChooseCand(list, u[L::Bunya], 2, 1);
    EXPECT_EQ(list.text(u[L::HyoukiNo], 2), u"0000004"_s);
}

TEST_F(UsedListTest, ButtonsSelectTheOccurrenceInTheDocument)
{
    checkTerms(kPumps);
    ASSERT_TRUE(chooseTerm(u"ポンプ"_s));
    UsedList_Fill(list, doc);
    const ListCols u(list);
    QString entry;

    // The 使用箇所 button selects row 3's occurrence at 17, length 3, and yields no entry number; the
    // 解説表示 button below yields the chosen candidate's.
    EXPECT_TRUE(UsedList_ShowPlace(list, doc, u[L::Shiyou], 3, &entry));
    EXPECT_EQ(doc.box.SelStart(), 17);
    EXPECT_EQ(doc.box.SelText(), u"ポンプ"_s);
    EXPECT_EQ(entry, QString());

    list.setValue(u[L::KouhoSentaku], 2, u"1"_s);
    UsedList_ChooseCand(list, u[L::KouhoSentaku], 2, 1);
    EXPECT_TRUE(UsedList_ShowPlace(list, doc, u[L::KaisetuHyouji], 2, &entry));
    EXPECT_EQ(doc.box.SelStart(), 8);
    EXPECT_EQ(doc.box.SelLength(), 3);
    EXPECT_EQ(entry, u"0000005"_s);

    doc.box.setSelStart(0);
    // ﾋｯﾄ用語 is not a button column: the call returns false and the selection stays where it was.
    EXPECT_FALSE(UsedList_ShowPlace(list, doc, u[L::HitYougo], 2, &entry));
    EXPECT_EQ(doc.box.SelStart(), 0);
}

}  // namespace
}  // namespace usedlist_test
