// Where the Word window's occurrence rows lie in the fixture document, and ﾋｯﾄ確認's search over a table
// of cursor places.
#include "main/wordwin/wordPlaces.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/wordwin/tests/wordwin_fixture.h"

namespace {

using namespace Qt::StringLiterals;
using L = ListColumn;

struct Row {
    int32_t paragraph, start, length;
};

class WordPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        HitListRow_SetUp(hits, DocWindow::Word);
        TermListRow_SetUp(terms);
    }
    // Rows in the order given, which need not be document order; each its own term row number.
    void fill(const std::vector<Row> &rows)
    {
        const ListCols c(hits);
        hits.setMaxRows(static_cast<int32_t>(rows.size()));
        for (int32_t r = 1; r <= hits.maxRows(); ++r) {
            const Row &row = rows[static_cast<std::size_t>(r - 1)];
            hits.setValue(c[L::DanrakuNo], r, QString::number(row.paragraph));
            hits.setValue(c[L::KaishiIchi], r, QString::number(row.start));
            hits.setValue(c[L::YougoNagasa], r, QString::number(row.length));
            hits.setValue(c[L::HitKakuninId], r, QString::number(r));
        }
    }
    QString placeOf(int32_t row)
    {
        const ListCols c(hits);
        return hits.value(c[L::DanrakuNo], row) + u':' + hits.value(c[L::KaishiIchi], row);
    }

    wordlayer::Document doc;
    grid::GridModel hits, terms;
};

// Paragraph starts of the fixture: 1 at 0, 3 at 19, 4 at 24, 9 at 37.
const std::vector<Row> kRows = {
    {9, 7, 3},   // ポンプ     44..47
    {1, 10, 2},  // 接地       10..12
    {3, 0, 3},   // ポンプ     19..22
    {1, 4, 5},   // ダイオード  4..9
    {9, 3, 3},   // モータ     40..43
    {4, 0, 5},   // ダイオード 24..29
    {1, 1, 2},   // 動機        1..3
};

TEST_F(WordPlaces, PlaceIsTheParagraphsCurrentStartPlusTheOffset)
{
    fill(kRows);
    EXPECT_EQ(Word_PlaceOfRow(doc, hits, 1), (std::pair{44, 47}));
    EXPECT_EQ(Word_PlaceOfRow(doc, hits, 6), (std::pair{24, 29}));
    Word_SelectRow(doc, hits, 5);
    EXPECT_EQ(doc.selection().text(), u"モータ"_s);

    // Text typed in paragraph 1 moves the later paragraphs, not the offsets stored in the rows.
    ASSERT_EQ(doc.typeText(0, 0, u"前書き。"_s), wordlayer::PasteStatus::Ok);
    EXPECT_EQ(Word_PlaceOfRow(doc, hits, 5), (std::pair{44, 47}));
    Word_SelectRow(doc, hits, 5);
    EXPECT_EQ(doc.selection().text(), u"モータ"_s);

    // A paragraph the document does not have: no place, nothing selected.
    const ListCols c(hits);
    hits.setValue(c[L::DanrakuNo], 5, u"10"_s);
    EXPECT_EQ(Word_PlaceOfRow(doc, hits, 5), std::nullopt);
    doc.range(2, 2).select();
    Word_SelectRow(doc, hits, 5);
    EXPECT_EQ(doc.selection().start(), 2);
    EXPECT_EQ(doc.selection().end(), 2);
}

TEST_F(WordPlaces, HitCheckFindsTheOccurrenceAtOrAfterTheCursor)
{
    const struct {
        const char *name;
        int32_t cursor;
        const char *found;  // 段落番号:開始位置
    } cases[] = {
        {"before the first occurrence", 0, "1:1"},
        {"inside the third of the first paragraph's three", 11, "1:10"},
        {"on the start of one", 4, "1:4"},
        {"just after the last character of one", 9, "1:4"},
        {"between two, in one paragraph", 13, "3:0"},
        {"between two paragraphs' occurrences", 30, "9:3"},
        {"in a table cell", 26, "4:0"},
        {"just after the last occurrence", 47, "9:7"},
        {"after the last occurrence", 48, "9:7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fill(kRows);
        const int32_t row = Word_FindHitRow(doc, hits, c.cursor);
        ASSERT_GE(row, 1);
        EXPECT_EQ(placeOf(row), QString::fromLatin1(c.found));
    }
    // The list is left in document order.
    QStringList order;
    for (int32_t r = 1; r <= hits.maxRows(); ++r) order << placeOf(r);
    EXPECT_EQ(order, (QStringList{u"1:1"_s, u"1:4"_s, u"1:10"_s, u"3:0"_s, u"4:0"_s, u"9:3"_s, u"9:7"_s}));

    hits.setMaxRows(0);
    EXPECT_EQ(Word_FindHitRow(doc, hits, 5), 0);
}

}  // namespace
