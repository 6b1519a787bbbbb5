// What the engine keeps of a term within a run: the rows it gives must always be those the open
// dictionary holds, also when another dictionary is opened without a run beginning in between.
#include "main/engine/tests/engine_fixture.h"

#include "main/engine/hitRowCells.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/listRows.h"

#include <cstring>
#include <vector>

namespace {

using C = CandidateColumn;
using engine_test::Dictionary;
using engine_test::Entry;

class TermCache : public engine_test::EngineFixture, public ::testing::Test {
protected:
    void SetUp() override { apply(engine_test::Modes::japanese()); }

    // The 標準表記番号 and 分野・出典 of every candidate row of the hit at position 1 of text.
    QStringList hitRows(const QString &text)
    {
        engine.Hit_SetText(text);
        engine.Hit_SetPos(1);
        engine.gintHitLen = 1;
        if (!engine.Hit_MatchAt()) return {};
        QStringList rows;
        const frmHitBuff &buff = engine.hitBuff();
        for (int32_t row = 1; row <= buff.vaSpread1.maxRows(); ++row)
            rows << buff.cand(C::StdNo, row) + u' ' + buff.cand(C::Bunya, row);
        return rows;
    }

    Dictionary first{{Entry(u"軸受"_s, u"bearing"_s).field(u"B1506"_s), Entry(u"歯車"_s, u"gear"_s)}};
    Dictionary second{{Entry(u"ポンプ"_s, u"pump"_s), Entry(u"軸受"_s, u"bearing"_s).field(u"機械"_s),
                       Entry(u"転がり軸受"_s, u"rolling bearing"_s).jaSynonyms(u"軸受\\"_s)}};
};

TEST_F(TermCache, LaterHitsOfARunGetTheRowsOfTheFirst)
{
    open(first);
    engine.Hit_BeginRun();
    const QStringList once = hitRows(u"軸受"_s);
    ASSERT_EQ(once, QStringList{u"0000001 B1506"_s});
    EXPECT_EQ(hitRows(u"軸受です"_s), once);
    EXPECT_EQ(hitRows(u"歯車"_s), QStringList{u"0000002 "_s});
    EXPECT_EQ(hitRows(u"軸受"_s), once) << "after another term";
    EXPECT_EQ(engine.hitBuff().glngCandRow, 1);
}

TEST_F(TermCache, AnotherDictionaryIsReadAfresh)
{
    open(first);
    engine.Hit_BeginRun();
    ASSERT_EQ(hitRows(u"軸受"_s), QStringList{u"0000001 B1506"_s});
    ASSERT_EQ(Btr_Close(engine.gbytPosBlock), 0);

    // No run begins: the engine must still see that its dictionary changed.
    open(second);
    EXPECT_EQ(hitRows(u"軸受"_s), (QStringList{u"0000002 機械"_s, u"0000003 "_s}));
    EXPECT_TRUE(hitRows(u"歯車"_s).isEmpty());
    ASSERT_EQ(Btr_Close(engine.gbytPosBlock), 0);

    // The first file again, in a run of its own.
    open(first);
    engine.Hit_BeginRun();
    EXPECT_EQ(hitRows(u"軸受"_s), QStringList{u"0000001 B1506"_s});
}

TEST_F(TermCache, TheTermNameFollowsTheHitBuffer)
{
    open(first);
    engine.Hit_BeginRun();
    ASSERT_FALSE(hitRows(u"軸受"_s).isEmpty());
    const QString bearing = engine.Hit_TermName();
    EXPECT_FALSE(bearing.isEmpty());
    ASSERT_FALSE(hitRows(u"歯車"_s).isEmpty());
    EXPECT_NE(engine.Hit_TermName(), bearing);
    ASSERT_FALSE(hitRows(u"軸受です"_s).isEmpty());
    EXPECT_EQ(engine.Hit_TermName(), bearing);
    EXPECT_TRUE(hitRows(u"ポンプ"_s).isEmpty());
    EXPECT_TRUE(engine.Hit_TermName().isEmpty()) << "a miss leaves no term";
    engine.Hit_BeginRun();
    EXPECT_TRUE(engine.Hit_TermName().isEmpty()) << "a new run forgets the terms";
    ASSERT_FALSE(hitRows(u"軸受"_s).isEmpty());
    EXPECT_NE(engine.Hit_TermName(), bearing) << "names of an earlier run are never given again";
}

// Every row of a term pasted from its first row (addRow) reads as the row built cell by cell (context
// cells, then fill), in both windows' layouts, paragraph numbers given or not.
TEST_F(TermCache, RowsPastedFromATermsFirstRowEqualRowsBuiltCellByCell)
{
    open(second);
    const QString text = u"軸受とポンプ。転がり軸受、ﾎﾟﾝﾌﾟと軸受。ポンプの軸受"_s;
    for (const DocWindow window : {DocWindow::Text, DocWindow::Word}) {
        SCOPED_TRACE(window == DocWindow::Text ? "text window" : "word window");
        grid::GridModel built, pasted;
        HitListRow_SetUp(built, window);
        HitListRow_SetUp(pasted, window);
        const ListCols cb(built), cp(pasted);
        HitCheckCells byCells(engine), byRows(engine);
        struct Client : ScanClient {
            ScanStop onHit() override { return add(); }
            std::function<ScanStop()> add;
        } client;
        client.add = [&] {
            engine.Hit_ClassifyHit();
            const int32_t n = built.maxRows() + 1;
            built.setMaxRows(n);
            pasted.setMaxRows(n);
            // The Word window's rows carry paragraphs; every third row here has none.
            const int32_t para = window == DocWindow::Word && n % 3 != 0 ? n : 0;
            Hit_SetContextCells(engine, built, cb, n, engine.glngHitPos - 1, para);
            byCells.fill(built, cb, n);
            byRows.addRow(pasted, cp, n, engine.glngHitPos - 1, para);
            return ScanStop::None;
        };
        engine.Hit_BeginRun();
        Hit_ScanText(engine, client, text);
        ASSERT_GE(built.maxRows(), 6);
        for (int32_t row = 1; row <= built.maxRows(); ++row)
            for (int32_t col = 1; col <= built.maxCols(); ++col) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
                EXPECT_EQ(pasted.value(col, row), built.value(col, row));
                EXPECT_EQ(pasted.text(col, row), built.text(col, row));
                EXPECT_EQ(pasted.format(col, row), built.format(col, row));
            }
    }
}

// The classes of a term's later hits, from what the run keeps of the term, equal the classes read from
// the hit buffer afresh at every hit; also when the width mode changes between two scans of one run.
TEST_F(TermCache, ClassesOfLaterHitsEqualClassesReadAfresh)
{
    open(second);
    const QString text = u"軸受とポンプ。転がり軸受、ﾎﾟﾝﾌﾟと軸受。ポンプの軸受。ﾎﾟﾝﾌﾟ"_s;
    const auto classes = [&](bool afresh) {
        QStringList out;
        struct Client : ScanClient {
            ScanStop onHit() override { return add(); }
            std::function<ScanStop()> add;
        } client;
        client.add = [&] {
            if (afresh) engine.Hit_BeginRun();  // forgets every term: the classes are read from the hit buffer
            out << engine.hitBuff().txtMidashi.Text + u'=' + QString::number(engine.Hit_ClassifyHit());
            return ScanStop::None;
        };
        Hit_ScanText(engine, client, text);
        return out;
    };
    engine.Hit_BeginRun();
    const QStringList half = classes(false);
    ASSERT_GE(half.size(), 7);
    apply(engine_test::Modes::japanese(u"全角"));
    const QStringList full = classes(false);  // the run's terms were classified in the other width
    EXPECT_NE(full, half);
    EXPECT_EQ(full, classes(true));
    apply(engine_test::Modes::japanese(u"半角"));
    EXPECT_EQ(half, classes(true));
}

// The cache's own naming of terms: hundreds of names (the table grows several times), names that
// differ only in the way of loading, the language or where the language ends and the key begins.
TEST(HitTermCacheNames, EachNameFindsTheTermStoredForItAndNoOther)
{
    using Load = HitTermCache::Load;
    HitTermCache cache;
    PosBlock pos, other;
    std::memset(&pos, 'a', sizeof pos);
    std::memset(&other, 'b', sizeof other);
    struct Name {
        Load load;
        QString je, key;
    };
    std::vector<Name> names = {{Load::Sorted, u"0"_s, u"軸受"_s}, {Load::AsRead, u"0"_s, u"軸受"_s},
                               {Load::Sorted, u"1"_s, u"軸受"_s}, {Load::Sorted, u"0"_s, u"軸"_s},
                               {Load::Sorted, u"0軸"_s, u"受"_s}, {Load::Sorted, u"0"_s, u"ab"_s},
                               {Load::Sorted, u"0"_s, u"AB"_s}};
    for (int i = 0; i < 300; ++i) names.push_back({Load::Sorted, u"0"_s, u"語"_s + QString::number(i)});
    auto marked = [](qsizetype i) {
        HitCachedTerm term;
        term.endings << QString::number(i);
        return term;
    };
    for (qsizetype i = 0; i < static_cast<qsizetype>(names.size()); ++i) {
        const Name &n = names[static_cast<std::size_t>(i)];
        EXPECT_EQ(cache.find(pos, n.je, n.key, n.load), nullptr) << n.key.toStdString();
        cache.store(pos, n.je, n.key, n.load, marked(i));
    }
    EXPECT_EQ(cache.size(), static_cast<qsizetype>(names.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(names.size()); ++i) {
        const Name &n = names[static_cast<std::size_t>(i)];
        const HitCachedTerm *term = cache.find(pos, n.je, n.key, n.load);
        ASSERT_NE(term, nullptr) << n.key.toStdString();
        EXPECT_EQ(term->endings, QStringList{QString::number(i)}) << n.key.toStdString();
    }
    EXPECT_EQ(cache.find(pos, u"0"_s, u"語300"_s, Load::Sorted), nullptr);

    // Stored again, a name holds the new term only.
    cache.store(pos, u"0"_s, u"軸受"_s, Load::Sorted, marked(-1));
    EXPECT_EQ(cache.size(), static_cast<qsizetype>(names.size()));
    EXPECT_EQ(cache.find(pos, u"0"_s, u"軸受"_s, Load::Sorted)->endings, QStringList{u"-1"_s});

    // Another block empties the cache and changes its generation.
    const uint64_t generation = cache.generation();
    EXPECT_EQ(cache.find(other, u"0"_s, u"軸受"_s, Load::Sorted), nullptr);
    EXPECT_EQ(cache.size(), 0);
    EXPECT_NE(cache.generation(), generation);
    EXPECT_EQ(cache.find(pos, u"0"_s, u"軸受"_s, Load::Sorted), nullptr);
}

}  // namespace
