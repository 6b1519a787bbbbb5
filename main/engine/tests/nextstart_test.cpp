/*
 * Walks Hit_NextStart over short texts under the Japanese, A and B modes. It checks which
 * positions it stops at as word starts and where it calls the line-end hook. The walk treats every
 * start as a one-character miss and advances the cursor by one itself, so every character gets
 * examined. The hook gets the pending words by reference and a position offset by Hit_SetShift. It
 * runs before each CR LF and once at the end of the text, and a throw from it does not stop the
 * walk. Hit_WordExtent is checked separately for the length of an English word.
 */
#include "main/engine/tests/engine_fixture.h"

#include <utility>
#include <vector>

namespace {

using engine_test::Modes;

// The start positions of a text when every start is a miss of one character, and the hook calls
// (position; pending text seen) along the way.
struct Walk {
    std::vector<int> starts;
    std::vector<int> hooks;
};

// Every start must report a length of 1, so stepping glngHitPos by one skips nothing and the next
// call resumes right after that start.
Walk walk(HitEngine &engine, const QString &text, int shift = 0)
{
    Walk w;
    engine.setLineEndHook([&w](QString &, int32_t position) { w.hooks.push_back(position); });
    engine.Hit_SetText(text);
    engine.Hit_SetPos(1);
    engine.Hit_SetShift(shift);
    while (engine.Hit_NextStart()) {
        w.starts.push_back(engine.glngHitPos);
        EXPECT_EQ(engine.gintHitLen, 1);
        engine.glngHitPos += 1;
    }
    return w;
}

struct StartCase {
    const char *name;
    Modes modes;
    QString text;
    std::vector<int> starts;
    std::vector<int> hooks;
};

const Modes kJa = Modes::japanese();
const Modes kA = Modes::english(u"Ａ方式");
const Modes kB = Modes::english(u"Ｂ方式");

// Hook positions: in ab CR LF cd the CR is at 3, so the hook gets 2, and at the end it gets the
// text length, 6; an empty text hooks at 0. Under A, (a)b 1c starts at 1, at 2 after the bracket
// and at 6 after the blank. It does not start at 4 after the closing bracket or at 7 after the
// digit 1.
const StartCase kStarts[] = {
    {"Japanese: every non-blank is a start, the last one too", kJa, u"電子　計算"_s, {1, 2, 4, 5}, {5}},
    {"Japanese: TAB and space are passed", kJa, u"a\tb c"_s, {1, 3, 5}, {5}},
    {"Japanese: CR LF is passed with a hook before the CR", kJa, u"ab\r\ncd"_s, {1, 2, 5, 6}, {2, 6}},
    {"Japanese: a lone CR and a lone LF are starts", kJa, u"a\rb\nc"_s, {1, 2, 3, 4, 5}, {5}},
    {"Japanese: CR LF at the end hooks twice", kJa, u"ab\r\n"_s, {1, 2}, {2, 4}},
    {"Japanese: only blanks and line ends", kJa, u" \r\n\t\r\n　"_s, {}, {1, 4, 7}},
    {"Japanese: empty text hooks at 0", kJa, u""_s, {}, {0}},
    {"Japanese: one character is a start", kJa, u"x"_s, {1}, {1}},
    {"Japanese: unknown language is Japanese", Modes{u"中国語", u"半角", u"Ａ方式", u"1"}, u"a,b"_s, {1, 2, 3}, {3}},
    {"B: every non-blank is a start, also inside a word", kB, u"ab cd"_s, {1, 2, 4, 5}, {5}},
    {"A: position 1 and after a blank", kA, u"non linear"_s, {1, 5}, {10}},
    {"A: hyphenated word starts twice", kA, u"non-linear x"_s, {1, 5, 12}, {12}},
    {"A: no start after a comma", kA, u"a,b c"_s, {1, 5}, {5}},
    {"A: no start after a closing bracket or a digit", kA, u"(a)b 1c"_s, {1, 2, 6}, {7}},
    {"A: starts after opening brackets and signs",
     kA,
     u"{a[b<c_d\\e/f'g\"h+i*j$k#l%m@n"_s,
     {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28},
     {28}},
    {"A: full-width delimiters count after narrowing", kA, u"（a［b＜c＼d／e"_s, {1, 2, 4, 6, 8, 10}, {10}},
    {"A: the first character of a line is a start", kA, u"ab\r\ncd"_s, {1, 5}, {2, 6}},
    {"A: a lone CR before a word makes a start, a lone LF does not", kA, u"a\rb\nc"_s, {1, 3}, {5}},
    {"A: the last character starts after a delimiter", kA, u"ab x"_s, {1, 4}, {4}},
};

TEST(HitNextStart, FindsStartPositions)
{
    engine_test::ConfigFixture f;
    HitEngine engine(f.config);
    // One engine serves every case while f.apply changes, between cases, the config it was built
    // from. The cases therefore also rely on the engine reading the modes at each call.
    for (const StartCase &c : kStarts) {
        SCOPED_TRACE(c.name);
        f.apply(c.modes);
        const Walk w = walk(engine, c.text);
        EXPECT_EQ(w.starts, c.starts);
        EXPECT_EQ(w.hooks, c.hooks);
    }
}

TEST(HitNextStart, HookPositionsCountTheShift)
{
    engine_test::ConfigFixture f;
    f.apply(kJa);
    HitEngine engine(f.config);
    // A shift of 10 moves the hooks at 2 and 6 to 12 and 16; an empty text hooks at 0 plus 3.
    EXPECT_EQ(walk(engine, u"ab\r\ncd"_s, 10).hooks, (std::vector<int>{12, 16}));
    EXPECT_EQ(walk(engine, u""_s, 3).hooks, (std::vector<int>{3}));
}

TEST(HitNextStart, HookEmptiesThePendingWordsAndItsFailureIsSwallowed)
{
    engine_test::ConfigFixture f;
    f.apply(kJa);
    HitEngine engine(f.config);
    std::vector<QString> seen;
    // The hook empties the pending text it gets by reference and then throws. The second and third
    // calls see an empty string, which shows that the clear reached gstrYakugoPending and that the
    // walk went on after each throw.
    engine.setLineEndHook([&seen](QString &pending, int32_t) {
        seen.push_back(pending);
        pending.clear();
        throw std::runtime_error("insertion failed");
    });
    engine.gstrYakugoPending = u"[word]"_s;
    engine.Hit_SetText(u"\r\n\r\n"_s);
    engine.Hit_SetPos(1);
    // The text holds only line ends, so no start is found; the hook still runs for both CR LFs and
    // for the end.
    EXPECT_FALSE(engine.Hit_NextStart());
    EXPECT_EQ(seen, (std::vector<QString>{u"[word]"_s, u""_s, u""_s}));
}

TEST(HitNextStart, CursorBelowOneCountsAsOne)
{
    engine_test::ConfigFixture f;
    f.apply(kJa);
    HitEngine engine(f.config);
    engine.Hit_SetText(u"ab"_s);
    engine.Hit_SetPos(0);
    ASSERT_TRUE(engine.Hit_NextStart());
    EXPECT_EQ(engine.glngHitPos, 1);
}

TEST(HitNextStart, PositionsBeyondSixteenBits)
{
    // A text of 40,000 blanks and a term: the cursor and the hook run past 32,767.
    engine_test::ConfigFixture f;
    f.apply(kJa);
    HitEngine engine(f.config);
    const QString text = QString(40000, u' ') + u"x\r\n"_s;
    const Walk w = walk(engine, text);
    // The blanks fill 1 to 40000, x is at 40001 and the CR at 40002. So the hook before the CR
    // gets 40001 and the final hook gets the length, 40003.
    EXPECT_EQ(w.starts, (std::vector<int>{40001}));
    EXPECT_EQ(w.hooks, (std::vector<int>{40001, 40003}));
}

struct ExtentCase {
    const char *name;
    Modes modes;
    QString text;
    int q;
    int m;
    int extent;
};

// Under A, ab CR LF cd from 1 stops before the CR, giving 2. ａｂ，c counts the two full-width
// letters but stops at the full-width comma. Under B without EBJ 1, ab1(c gives the run ab1, which
// is 3 long.
const ExtentCase kExtents[] = {
    {"Japanese measures nothing", kJa, u"abc"_s, 1, 1, 0},
    {"A: up to the next word-end delimiter", kA, u"abc,d"_s, 1, 1, 3},
    {"A: any character but a delimiter belongs to the word", kA, u"ab(c)d"_s, 1, 1, 4},
    {"A: ends before CR LF", kA, u"ab\r\ncd"_s, 1, 1, 2},
    {"A: full-width letters count, a full-width comma ends", kA, u"ａｂ，c"_s, 1, 1, 2},
    {"A: never less than the minimum, even over a delimiter", kA, u"ab,"_s, 1, 3, 3},
    {"A: a start that is no letter or digit measures one", kA, u"(ab"_s, 1, 1, 1},
    {"A: to the end of the text", kA, u"x abc"_s, 3, 1, 3},
    {"B: the run of letters and digits", Modes::english(u"Ｂ方式", u"0"), u"ab1(c"_s, 1, 1, 3},
    {"B: a hyphen ends the run", Modes::english(u"Ｂ方式", u"0"), u"ab-c"_s, 1, 1, 2},
    {"B with EBJ 1 measures no word", kB, u"abcd"_s, 1, 2, 2},
};

TEST(HitWordExtent, MeasuresEnglishWords)
{
    engine_test::ConfigFixture f;
    HitEngine engine(f.config);
    for (const ExtentCase &c : kExtents) {
        SCOPED_TRACE(c.name);
        f.apply(c.modes);
        engine.Hit_SetText(c.text);
        EXPECT_EQ(engine.Hit_WordExtent(c.q, c.m), c.extent);
    }
}

}  // namespace
