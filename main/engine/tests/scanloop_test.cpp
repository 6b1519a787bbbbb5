/*
 * Tests Hit_ScanText, the loop that walks a text through the engine over the sample dictionary. A
 * recording client logs each hit, line-end hook call, progress report and pump. It can also stop
 * the scan through its stop test or after a given hit, or shift later positions as a run that
 * inserts text would. Further tests check that Hit_BeginRun clears a run's counts and pending
 * words, and that Hit_ParagraphScan cuts a paragraph to a selection and gives the first position
 * to scan.
 */
#include "main/engine/hitScanLoop.h"
#include "main/engine/tests/sample_dictionary.h"

#include <functional>
#include <utility>

namespace {

using engine_test::Modes;

// One reported hit: the engine's glngHitPos and the matched heading text. The defaulted == lets
// whole vectors of hits be compared.
struct Hit {
    int32_t position;
    QString surface;
    bool operator==(const Hit &) const = default;
};

// Lets gtest print a Hit as position:surface in failure messages.
std::ostream &operator<<(std::ostream &out, const Hit &h)
{
    return out << h.position << ":" << h.surface.toStdString();
}

// A run without a window: records what the loop asks of it.
struct RecordingRun : ScanClient {
    // Installs a line-end hook that records each position it is called at and empties the pending
    // text, so nothing carries over between calls.
    explicit RecordingRun(HitEngine &e) : engine(e)
    {
        engine.setLineEndHook([this](QString &pending, int32_t position) {
            hooks.push_back(position);
            pending.clear();
        });
    }
    void pump() override { ++pumps; }
    // Answers stopAnswer only when the pump count equals stopAtPump; the default -1 never matches,
    // so the scan runs on.
    ScanStop stopTest() override { return stopAtPump == pumps ? stopAnswer : ScanStop::None; }
    ScanStop onHit() override
    {
        // Adding shiftPerHit to glngHitShift models a run that inserts text after each hit, which
        // moves every later hook position.
        hits.push_back({engine.glngHitPos, engine.hitBuff().txtMidashi.Text});
        engine.glngHitShift += shiftPerHit;
        // Stops after the stopAtHit-th hit; the default -1 never equals a count.
        return static_cast<int>(hits.size()) == stopAtHit ? stopAnswer : ScanStop::None;
    }
    void progress(int32_t scanned) override { progressValues.push_back(scanned); }

    HitEngine &engine;
    std::vector<Hit> hits;
    std::vector<int32_t> hooks;
    std::vector<int32_t> progressValues;
    int pumps = 0;
    int stopAtPump = -1;
    int stopAtHit = -1;
    ScanStop stopAnswer = ScanStop::Text;
    int32_t shiftPerHit = 0;
};

class HitScanText : public engine_test::EngineFixture, public ::testing::Test {
protected:
    // The dictionary is built once for the suite; each test opens it afresh in Japanese mode.
    static void SetUpTestSuite()
    {
        dictionary_ = std::make_unique<engine_test::Dictionary>(engine_test::sampleEntries());
    }
    static void TearDownTestSuite() { dictionary_.reset(); }
    void SetUp() override
    {
        open(*dictionary_);
        apply(Modes::japanese());
    }
    static std::unique_ptr<engine_test::Dictionary> dictionary_;
};

std::unique_ptr<engine_test::Dictionary> HitScanText::dictionary_;

// Positions: データベース 1-6, を 7, 計算する 8-11, 。 12, CR LF 13-14, 元 15, 素 16.
const QString kJapanese = u"データベースを計算する。\r\n元素"_s;

TEST_F(HitScanText, ScansToTheLastCharacter)
{
    RecordingRun run(engine);
    EXPECT_EQ(Hit_ScanText(engine, run, kJapanese), ScanStop::None);
    EXPECT_EQ(run.hits, (std::vector<Hit>{{1, u"データベース"_s}, {8, u"計算する"_s}, {16, u"素"_s}}));
    // The loop ended on its position test after the last hit: no end-of-text call.
    EXPECT_EQ(run.hooks, (std::vector<int32_t>{12}));
    // One progress report and one pump per step: six steps, ending at 6, 7, 11, 12, 15 and 16.
    EXPECT_EQ(run.progressValues, (std::vector<int32_t>{6, 7, 11, 12, 15, 16}));
    EXPECT_EQ(run.pumps, 6);
}

TEST_F(HitScanText, FlushAtEndReachesTheEndOfTheText)
{
    RecordingRun run(engine);
    ScanOptions options;
    options.flushAtEnd = true;
    Hit_ScanText(engine, run, kJapanese, options);
    EXPECT_EQ(run.hooks, (std::vector<int32_t>{12, 16}));
}

TEST_F(HitScanText, HookPositionsFollowTheRunsShift)
{
    RecordingRun run(engine);
    run.shiftPerHit = 3;  // a run that inserts three characters after each hit
    ScanOptions options;
    options.flushAtEnd = true;
    Hit_ScanText(engine, run, kJapanese, options);
    // Two hits (at 1 and 8) come before the hook at 12, adding 6. Three come before the end of the
    // text at 16, adding 9.
    EXPECT_EQ(run.hooks, (std::vector<int32_t>{12 + 6, 16 + 9}));
}

TEST_F(HitScanText, StopTestEndsTheScanBeforeTheStep)
{
    RecordingRun run(engine);
    // The third pump makes the stop test answer Text. By then one hit and two progress reports are
    // recorded, so the step at 計算する never runs.
    run.stopAtPump = 3;
    EXPECT_EQ(Hit_ScanText(engine, run, kJapanese), ScanStop::Text);
    EXPECT_EQ(run.hits, (std::vector<Hit>{{1, u"データベース"_s}}));
    EXPECT_EQ(run.progressValues.size(), 2u);
}

TEST_F(HitScanText, StopAfterAHitEndsTheScan)
{
    RecordingRun run(engine);
    run.stopAtHit = 2;
    run.stopAnswer = ScanStop::All;
    EXPECT_EQ(Hit_ScanText(engine, run, kJapanese), ScanStop::All);
    EXPECT_EQ(run.hits.size(), 2u);
    // 計算する starts at 8 and is four characters long, so the cursor ends at 8 + 4 = 12.
    EXPECT_EQ(engine.glngHitPos, 12) << "the hit was handled and the cursor moved past it";
}

TEST_F(HitScanText, StartsAtTheGivenPositionWithNoShift)
{
    RecordingRun run(engine);
    // A stale shift of 99 must not carry into the scan: the hook still comes at 12. firstPos 8
    // skips データベース.
    engine.glngHitShift = 99;
    ScanOptions options;
    options.firstPos = 8;
    Hit_ScanText(engine, run, kJapanese, options);
    EXPECT_EQ(run.hits.front(), (Hit{8, u"計算する"_s}));
    EXPECT_EQ(run.hooks, (std::vector<int32_t>{12}));
}

TEST_F(HitScanText, EmptyTextRunsNoStep)
{
    RecordingRun run(engine);
    EXPECT_EQ(Hit_ScanText(engine, run, u""_s), ScanStop::None);
    EXPECT_EQ(run.pumps, 0);
    EXPECT_TRUE(run.hooks.empty());
}

TEST_F(HitScanText, OneCharacterTermAtTheEndOfALongText)
{
    RecordingRun run(engine);
    // 40000 filler characters put 素 at position 40001, which is also the last progress value.
    const QString text = QString(40000, u'x') + u"素"_s;
    Hit_ScanText(engine, run, text);
    EXPECT_EQ(run.hits, (std::vector<Hit>{{40001, u"素"_s}}));
    EXPECT_EQ(run.progressValues.back(), 40001);
}

TEST_F(HitScanText, EnglishWordsAndSkips)
{
    apply(Modes::english(u"Ａ方式"));
    RecordingRun run(engine);
    // Stop is at 1, studies at 10 and data-linky at 19; 29 is the closing full stop. The hits show
    // studies taken whole and data-link not taken where a letter follows it.
    Hit_ScanText(engine, run, u"Stop the studies, data-linky."_s);
    EXPECT_EQ(run.hits, (std::vector<Hit>{{1, u"Stop"_s}, {10, u"studies"_s}, {19, u"data"_s}}));
    EXPECT_EQ(run.hooks, (std::vector<int32_t>{29}));
}

TEST(HitBeginRun, ClearsCountsAndPendingWords)
{
    engine_test::ConfigFixture f;
    HitEngine engine(f.config);
    engine.glngHitCount = 5;
    engine.glngIroCount2 = 3;
    engine.gstrYakugoPending = u"[left over]"_s;
    engine.Hit_BeginRun();
    EXPECT_EQ(engine.glngHitCount, 0);
    EXPECT_EQ(engine.glngIroCount2, 0);
    EXPECT_TRUE(engine.gstrYakugoPending.isEmpty());
}

}  // namespace

namespace {

TEST(HitParagraphScan, CutsTheParagraphAtTheSelection)
{
    // A paragraph of ten characters (its mark included) at document position 100.
    const QString paragraph = u"abcdefghi\r"_s;
    // Each case gives selection bounds in document positions, the text the scan should get and the
    // 1-based character where scanning starts.
    const struct {
        const char *name;
        int32_t selStart, selEnd;
        QString text;
        int32_t firstPos;
    } cases[] = {
        {"the whole document", 0, 500, paragraph, 1},
        {"a selection inside the paragraph", 102, 105, u"abcde"_s, 3},
        {"a selection from before the paragraph into it", 50, 104, u"abcd"_s, 1},
        {"a selection from inside the paragraph beyond it", 107, 300, paragraph, 8},
        {"a selection that starts at the paragraph start", 100, 103, u"abc"_s, 1},
        {"a selection before the paragraph", 10, 100, u""_s, 1},
        {"a selection after the paragraph", 110, 120, u""_s, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The paragraph starts at 100, so position p is character p - 99. A selection from 102 to
        // 105 starts at character 3 and cuts the text after character 5 (abcde). Starts before the
        // paragraph clamp to 1, and selections ending at 100 or starting at 110 leave no text.
        const ParagraphScan scan = Hit_ParagraphScan(100, paragraph, c.selStart, c.selEnd);
        EXPECT_EQ(scan.text, c.text);
        EXPECT_EQ(scan.firstPos, c.firstPos);
    }
}

}  // namespace
