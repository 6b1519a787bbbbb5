/*
 * Tests the candidate grid. They check its 21 captions in column order and how Hit_LoadCandidates
 * fills every column of the rows for a headword and language flag from a sample dictionary. They
 * also check the row order the matcher leaves when records added after the build break key order,
 * the sort key that swaps kinds 1 and 2, and the row Hit_PickCandRow chooses for an English hit.
 * Each fixture builds its dictionary in its constructor and opens it in SetUp, and gtest makes a
 * new fixture for each test.
 */
#include "main/engine/tests/sample_dictionary.h"

namespace {

using C = CandidateColumn;
using engine_test::Modes;

// Every column of one row, in caption order, so a whole row can be compared with one list.
QStringList rowOf(const frmHitBuff &buff, int32_t row)
{
    QStringList cells;
    for (int c = 0; c < kCandidateColumns; ++c) cells << buff.cand(static_cast<C>(c), row);
    return cells;
}

TEST(FrmHitBuff, HasTheCandidateCaptionsInOrder)
{
    frmHitBuff buff;
    const QStringList expected{u"見出し語"_s,   u"日英"_s,       u"標準表記番号"_s,     u"表記種別"_s,
                               u"品詞"_s,       u"書式種別"_s,   u"書式付き見出し語"_s, u"日標"_s,
                               u"日標品詞"_s,   u"日標書式"_s,   u"日標書式見出し"_s,   u"英標"_s,
                               u"英標品詞"_s,   u"英標書式"_s,   u"英標書式見出し"_s,   u"英標２"_s,
                               u"英標２品詞"_s, u"英標２書式"_s, u"英標２書式見出し"_s, u"分野・出典"_s,
                               u"優先順位"_s};
    ASSERT_EQ(buff.vaSpread1.maxCols(), 21);
    for (int c = 1; c <= 21; ++c) {
        EXPECT_EQ(buff.vaSpread1.caption(c), expected[c - 1]);
        // Columns are 1-based: col(c) is the enum's index plus one.
        EXPECT_EQ(buff.col(static_cast<C>(c - 1)), c);
    }
    // A new buffer has no rows.
    EXPECT_EQ(buff.vaSpread1.maxRows(), 0);
}

class HitLoadCandidates : public engine_test::EngineFixture, public ::testing::Test {
protected:
    HitLoadCandidates() : dictionary(engine_test::sampleEntries()) {}
    void SetUp() override { open(dictionary); }
    bool load(const QString &headword, const QString &je)
    {
        // True when a record for the headword and flag is found.
        return Hit_LoadCandidates(engine.hitBuff(), engine.gbytPosBlock, headword, je);
    }
    engine_test::Dictionary dictionary;
};

TEST_F(HitLoadCandidates, FillsEveryColumnFromTheRecordAndItsEntry)
{
    ASSERT_TRUE(load(u"stud"_s, u"1"_s));
    const frmHitBuff &buff = engine.hitBuff();
    // Two rows: entry 9 of kind "3", a stem of study, and entry 10, the notation stud itself.
    ASSERT_EQ(buff.vaSpread1.maxRows(), 2);
    // The stem of study (entry 9), then the notation stud (entry 10), in key order.
    EXPECT_EQ(rowOf(buff, 1), (QStringList{u"stud"_s, u"1"_s,  u"0000009"_s, u"3"_s, u"4"_s,     u"1"_s,    u"study"_s,
                                           u"研究"_s, u"12"_s, u"0"_s,       u""_s,  u"study"_s, u"4"_s,    u"0"_s,
                                           u""_s,     u""_s,   u""_s,        u""_s,  u""_s,      u"学術"_s, u"3"_s}));
    EXPECT_EQ(rowOf(buff, 2), (QStringList{u"stud"_s, u"1"_s,  u"0000010"_s, u"0"_s, u"1"_s,    u"0"_s, u""_s,
                                           u"鋲"_s,   u"10"_s, u"0"_s,       u""_s,  u"stud"_s, u"1"_s, u"0"_s,
                                           u""_s,     u""_s,   u""_s,        u""_s,  u""_s,     u""_s,  u"0"_s}));
}

TEST_F(HitLoadCandidates, EnglishNotationTwoAndItsPriority)
{
    // The uppercase headword finds a record of kind "2" with priority "1". That record's English
    // notation 2 is storage.
    ASSERT_TRUE(load(u"STORAGE"_s, u"1"_s));
    const frmHitBuff &buff = engine.hitBuff();
    ASSERT_EQ(buff.vaSpread1.maxRows(), 1);
    EXPECT_EQ(buff.cand(C::Typ, 1), u"2"_s);
    EXPECT_EQ(buff.cand(C::Priority, 1), u"1"_s);
    EXPECT_EQ(buff.cand(C::EnStd, 1), u"memory"_s);
    EXPECT_EQ(buff.cand(C::EnStd2, 1), u"storage"_s);
    EXPECT_EQ(buff.cand(C::EnStd2Hinshi, 1), u"1"_s);
    EXPECT_EQ(buff.cand(C::JaStd, 1), u"記憶装置"_s);
    EXPECT_EQ(buff.cand(C::Bunya, 1), u"計算機"_s);
}

TEST_F(HitLoadCandidates, NoRecordEmptiesTheRows)
{
    ASSERT_TRUE(load(u"データ"_s, u"0"_s));
    // A failed load after a successful one leaves no rows.
    EXPECT_FALSE(load(u"データベ"_s, u"0"_s));
    EXPECT_EQ(engine.hitBuff().vaSpread1.maxRows(), 0);
    // Under flag "0" an English headword finds no record.
    EXPECT_FALSE(load(u"data"_s, u"0"_s)) << "an English headword under the Japanese flag";
}

TEST_F(HitLoadCandidates, StandardOfOneEntryAndSynonymOfAnother)
{
    apply(Modes::japanese());
    engine.Hit_SetText(u"記憶装置"_s);
    engine.Hit_SetPos(1);
    // Matching at position 1 with hit length 1 finds entry 7 as a standard notation and entry 13
    // as a kind "1" row.
    engine.gintHitLen = 1;
    ASSERT_TRUE(engine.Hit_MatchAt());
    const frmHitBuff &buff = engine.hitBuff();
    ASSERT_EQ(buff.vaSpread1.maxRows(), 2);
    EXPECT_EQ(buff.glngCandRow, 1);
    EXPECT_EQ(buff.cand(C::StdNo, 1), u"0000007"_s);
    EXPECT_EQ(buff.cand(C::Typ, 1), u"0"_s);
    EXPECT_EQ(buff.cand(C::StdNo, 2), u"0000013"_s);
    EXPECT_EQ(buff.cand(C::Typ, 2), u"1"_s);
    EXPECT_EQ(buff.cand(C::JaStd, 2), u"ﾈｯﾄﾜｰｸ"_s) << "headwords are stored in half width";
}

// Records added after the build break the key's order, which the matcher's sort restores.
class CandidateOrder : public engine_test::EngineFixture, public ::testing::Test {
protected:
    CandidateOrder() : dictionary(engine_test::sampleEntries())
    {
        // The records are added out of key order, and one entry number, 0000099, has no Japanese
        // standard notation.
        engine_test::insertRecords(dictionary,
                                   {
                                       {u"DATA"_s, "1", "0000001", "1", "1"},
                                       {u"Data"_s, "1", "0000001", "2", "1"},
                                       {u"data"_s, "1", "0000000", "4", "1"},
                                       {u"ﾃﾞｰﾀ"_s, "0", "0000000", "1", "10"},  // headwords are stored in half width
                                       {u"orphan"_s, "1", "0000099", "0", "1"},
                                   });
    }
    void SetUp() override { open(dictionary); }
    bool matchAt(const QString &text)
    {
        engine.Hit_SetText(text);
        engine.Hit_SetPos(1);
        engine.gintHitLen = 1;
        return engine.Hit_MatchAt();
    }
    QStringList column(C c) const
    {
        QStringList out;
        // hitBuff is called through a non-const engine, hence the const_cast.
        const frmHitBuff &buff = const_cast<HitEngine &>(engine).hitBuff();
        for (int32_t r = 1; r <= buff.vaSpread1.maxRows(); ++r) out << buff.cand(c, r);
        return out;
    }
    engine_test::Dictionary dictionary;
};

TEST_F(CandidateOrder, JapaneseRowsByEntryNumber)
{
    apply(Modes::japanese());
    ASSERT_TRUE(matchAt(u"データ"_s));
    // Entry 0000000 comes before 0000001 whatever the insertion order.
    EXPECT_EQ(column(C::StdNo), (QStringList{u"0000000"_s, u"0000001"_s}));
    EXPECT_EQ(engine.hitBuff().glngCandRow, 1);
}

TEST_F(CandidateOrder, EnglishRowsByEntryNumberThenKindPriority)
{
    apply(Modes::english(u"Ａ方式"));
    // Letter case does not part records: all four load together.
    ASSERT_TRUE(matchAt(u"data"_s));
    EXPECT_EQ(column(C::StdNo), (QStringList{u"0000000"_s, u"0000001"_s, u"0000001"_s, u"0000001"_s}));
    // Within entry 0000001 the kinds come 0, 2, 1, because the sort key swaps 1 and 2.
    EXPECT_EQ(column(C::Typ), (QStringList{u"4"_s, u"0"_s, u"2"_s, u"1"_s}));
    // Row 1 is a stem, so the hit without ending stands on the first whole notation.
    EXPECT_EQ(engine.hitBuff().glngCandRow, 2);
}

TEST_F(CandidateOrder, EntryWithoutJapaneseStandardLeavesItsColumnsEmpty)
{
    // The load still succeeds, and the columns taken from the missing Japanese entry stay empty.
    ASSERT_TRUE(Hit_LoadCandidates(engine.hitBuff(), engine.gbytPosBlock, u"orphan"_s, u"1"_s));
    const frmHitBuff &buff = engine.hitBuff();
    EXPECT_EQ(buff.cand(C::EnStd, 1), u"orphan"_s);
    EXPECT_EQ(buff.cand(C::JaStd, 1), u""_s);
    EXPECT_EQ(buff.cand(C::JaStdHinshi, 1), u""_s);
    EXPECT_EQ(buff.cand(C::Bunya, 1), u""_s);
}

TEST(HitKindSortKey, SwapsOneAndTwo)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"0", "0"}, {"1", "2"}, {"2", "1"}, {"3", "3"}, {"5", "5"}, {"", ""}, {"12", "12"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Hit_KindSortKey(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(HitPickCandRow, ChoosesTheRowOfAnEnglishHit)
{
    const struct {
        const char *name;
        QStringList kinds;
        int32_t gobiLength;
        int32_t result;
        int32_t candRow;  // glngCandRow afterwards (starts at 1)
    } cases[] = {
        {"no rows", {}, 0, 0, 1},
        {"an ending takes row 1 whatever its kind", {u"3"_s, u"0"_s}, 3, 1, 1},
        {"without ending the first whole notation", {u"3"_s, u"5"_s, u"2"_s, u"0"_s}, 0, 3, 3},
        {"a synonym is a whole notation", {u"4"_s, u"1"_s}, 0, 2, 2},
        {"stems only", {u"3"_s, u"4"_s, u"5"_s}, 0, 0, 1},
        {"a negative ending length is none", {u"3"_s, u"0"_s}, -2, 2, 2},
    };
    // Traced: kinds 3, 5, 2, 0 with no ending skip the stems 3 and 5 and give row 3, and
    // glngCandRow becomes 3. With stems only, the result is 0 and glngCandRow stays 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmHitBuff buff;
        buff.vaSpread1.setMaxRows(static_cast<int32_t>(c.kinds.size()));
        // Only the kind column is filled; rows are 1-based.
        for (int r = 0; r < c.kinds.size(); ++r) buff.vaSpread1.setValue(buff.col(C::Typ), r + 1, c.kinds[r]);
        // Reset for each case, so a case's expected candRow of 1 means the function left it
        // untouched.
        buff.glngCandRow = 1;
        EXPECT_EQ(Hit_PickCandRow(buff, c.gobiLength), c.result);
        EXPECT_EQ(buff.glngCandRow, c.candRow);
    }
}

}  // namespace
