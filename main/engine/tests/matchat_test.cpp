/*
 * Drives the dictionary matcher at a single 1-based position through HitMatchAt, which wraps hitAt
 * over a suite dictionary filled with the sample entries. After each call it checks gintHitLen,
 * which is the hit length or, on a miss, how far to skip. It also checks that glngHitPos is left
 * where it was. On a hit it checks what was published to the hit buffer: the headword text and
 * position tag, the ending, and the chosen candidate row's 標準表記番号. Other tests count dictionary
 * look-ups, check that a miss keeps the last published hit, use positions past 32,767, and close
 * the dictionary.
 */
#include "main/engine/tests/sample_dictionary.h"
#include "main/engine/tests/suite_dictionary_fixture.h"

#include <vector>

namespace {

using engine_test::Modes;

// Gives the fixture template its entries through a static entries() call that returns the shared
// sample list.
struct SampleEntries {
    static std::vector<engine_test::Entry> entries() { return engine_test::sampleEntries(); }
};

class HitMatchAt : public engine_test::SuiteDictionaryTest<SampleEntries> {
protected:
    bool matchAt(const QString &text, int32_t position) { return hitAt(text, position); }
};

// On a miss, length is the skip width, and the text fields stay empty and are not checked.
struct MatchCase {
    const char *name;
    Modes modes;
    QString text;
    int32_t position;
    bool hit;
    int32_t length;   // gintHitLen afterwards
    QString surface;  // txtMidashi (hits only)
    QString gobi;     // txtGobi (hits only)
    QString stdNo;    // 標準表記番号 of the chosen candidate row (hits only)
};

// kB0 and kB1 differ only in their second argument; the case names call them B and B with EBJ 1.
const Modes kJa = Modes::japanese();
const Modes kA = Modes::english(u"Ａ方式");
const Modes kB0 = Modes::english(u"Ｂ方式", u"0");
const Modes kB1 = Modes::english(u"Ｂ方式", u"1");

// Worked example: in データベー from 1, データ is a headword and the longer prefixes still begin one. The
// text ends before データベース, so the match falls back to データ with length 3. English misses skip the
// whole word (xyz gives 3) unless the start is a delimiter, and Japanese misses skip one
// character.
const MatchCase kMatches[] = {
    // Growth
    {"the longest headword wins over the shorter on the way", kJa, u"データベースの"_s, 1, true, 6, u"データベース"_s,
     u""_s, u"0000002"_s},
    {"growth past a prefix that ends the text falls back to the headword", kJa, u"データベー"_s, 1, true, 3,
     u"データ"_s, u""_s, u"0000001"_s},
    {"a start inside the text", kJa, u"このデータは"_s, 3, true, 3, u"データ"_s, u""_s, u"0000001"_s},
    {"a headword that ends on the last character", kJa, u"新データ"_s, 2, true, 3, u"データ"_s, u""_s, u"0000001"_s},
    {"a one-character headword as the last character", kJa, u"元素"_s, 2, true, 1, u"素"_s, u""_s, u"0000006"_s},
    // Width and case
    {"half-width katakana match the headword", kJa, u"ﾃﾞｰﾀ"_s, 1, true, 4, u"ﾃﾞｰﾀ"_s, u""_s, u"0000001"_s},
    {"full-width letters match the half-width headword", kJa, u"Ａ～Ｂ"_s, 1, true, 3, u"Ａ～Ｂ"_s, u""_s,
     u"0000004"_s},
    {"the full-width tilde is not the half-width one", kJa, u"A~B"_s, 1, false, 1, {}, {}, {}},
    {"the half-width tilde matches only itself", kJa, u"C~D"_s, 1, true, 3, u"C~D"_s, u""_s, u"0000005"_s},
    {"the half-width tilde is not the full-width one", kJa, u"C～D"_s, 1, false, 1, {}, {}, {}},
    {"a 麋 of the text is looked up and shown as the full-width tilde", kJa, u"A麋B"_s, 1, true, 3, u"A～B"_s, u""_s,
     u"0000004"_s},
    // Japanese endings
    {"サ変 ending する", kJa, u"計算する"_s, 1, true, 4, u"計算する"_s, u"する"_s, u"0000003"_s},
    {"しろ is taken before し", kJa, u"計算しろ"_s, 1, true, 4, u"計算しろ"_s, u"しろ"_s, u"0000003"_s},
    {"し alone", kJa, u"計算した"_s, 1, true, 3, u"計算し"_s, u"し"_s, u"0000003"_s},
    {"no ending follows", kJa, u"計算機"_s, 1, true, 2, u"計算"_s, u""_s, u"0000003"_s},
    {"an ending cut off by the end of the text is no ending", kJa, u"計算す"_s, 1, true, 2, u"計算"_s, u""_s,
     u"0000003"_s},
    // Misses
    {"a Japanese miss skips one character", kJa, u"xyz"_s, 1, false, 1, {}, {}, {}},
    {"English headwords are not Japanese terms", kJa, u"stop"_s, 1, false, 1, {}, {}, {}},
    {"an English miss skips the word", kA, u"xyz abc"_s, 1, false, 3, {}, {}, {}},
    {"an English miss on a delimiter skips one", kA, u"(xyz"_s, 1, false, 1, {}, {}, {}},
    // English endings
    {"A: a doubled consonant before -ing", kA, u"stopping now"_s, 1, true, 8, u"stopping"_s, u"ping"_s, u"0000008"_s},
    {"A: the ending keeps the letter case of the text", kA, u"STOPS."_s, 1, true, 5, u"STOPS"_s, u"S"_s, u"0000008"_s},
    {"A: a tail that is no ending skips the word", kA, u"stopx y"_s, 1, false, 5, {}, {}, {}},
    {"A: a stem with its ending", kA, u"studies"_s, 1, true, 7, u"studies"_s, u"ies"_s, u"0000009"_s},
    {"A: without ending the stem row gives way to the notation", kA, u"stud "_s, 1, true, 4, u"stud"_s, u""_s,
     u"0000010"_s},
    {"A: a stem alone is no hit and skips its length", kA, u"databas"_s, 1, false, 7, {}, {}, {}},
    {"A: upper-case full-width letters match the lower-case headword", kA, u"ＳＴＯＰ"_s, 1, true, 4, u"ＳＴＯＰ"_s,
     u""_s, u"0000008"_s},
    {"A: full-width letters match, a full-width ending does not", kA, u"ｓｔｏｐ"_s, 1, true, 4, u"ｓｔｏｐ"_s, u""_s,
     u"0000008"_s},
    {"A: a full-width ending does not fit", kA, u"ｓｔｏｐｓ"_s, 1, false, 5, {}, {}, {}},
    {"A: fall back to the longest headword at a word end", kA, u"data-linky"_s, 1, true, 4, u"data"_s, u""_s,
     u"0000001"_s},
    {"A: a headword followed by a letter is no hit", kA, u"netwo"_s, 1, false, 5, {}, {}, {}},
    {"A: a word with a delimiter inside is one word", kA, u"data-link."_s, 1, true, 9, u"data-link"_s, u""_s,
     u"0000011"_s},
    {"B: a headword followed by a letter is no hit", kB0, u"netwo"_s, 1, false, 5, {}, {}, {}},
    {"B: the run of letters ends at a hyphen", kB0, u"stops-x"_s, 1, true, 5, u"stops"_s, u"s"_s, u"0000008"_s},
    {"B with EBJ 1: a headword followed by a letter is a hit", kB1, u"netwo"_s, 1, true, 3, u"net"_s, u""_s,
     u"0000012"_s},
    {"B with EBJ 1: the first ending that follows is added", kB1, u"stopping"_s, 1, true, 8, u"stopping"_s, u"ping"_s,
     u"0000008"_s},
    {"B with EBJ 1: a term inside a word", kB1, u"xstopx"_s, 2, true, 4, u"stop"_s, u""_s, u"0000008"_s},
};

TEST_F(HitMatchAt, FindsTheLongestMatch)
{
    for (const MatchCase &c : kMatches) {
        SCOPED_TRACE(c.name);
        apply(c.modes);
        frmHitBuff &buff = engine.hitBuff();
        // Seeding both boxes with a dummy text makes any hit that fails to overwrite them show up.
        buff.txtMidashi.Text = u"before"_s;
        buff.txtGobi.Text = u"before"_s;
        EXPECT_EQ(matchAt(c.text, c.position), c.hit);
        EXPECT_EQ(engine.gintHitLen, c.length);
        // A hit or a miss must leave the cursor where it was; only gintHitLen reports how far to
        // go.
        EXPECT_EQ(engine.glngHitPos, c.position) << "the matcher moved the cursor";
        if (!c.hit) continue;
        EXPECT_EQ(buff.txtMidashi.Text, c.surface);
        // The headword box's Tag carries the start position as decimal text.
        EXPECT_EQ(buff.txtMidashi.Tag, QString::number(c.position));
        EXPECT_EQ(buff.txtGobi.Text, c.gobi);
        EXPECT_EQ(buff.cand(CandidateColumn::StdNo, buff.glngCandRow), c.stdNo);
    }
}

TEST_F(HitMatchAt, OneLookUpPerCharacterExamined)
{
    apply(kJa);
    // Taking a difference keeps the look-ups made while opening the dictionary and applying the
    // modes out of the count.
    const int64_t before = engine.lookUps();
    // デ, デー, データ, データベ, データベー: five prefixes, then the end of the text.
    ASSERT_TRUE(matchAt(u"データベー"_s, 1));
    EXPECT_EQ(engine.lookUps() - before, 5);
    const int64_t after = engine.lookUps();
    // データ, then データは begins no headword.
    ASSERT_TRUE(matchAt(u"データは"_s, 1));
    EXPECT_EQ(engine.lookUps() - after, 4);
}

TEST_F(HitMatchAt, MissLeavesThePublishedMatch)
{
    apply(kJa);
    ASSERT_TRUE(matchAt(u"計算する"_s, 1));
    // The hit before this one published 計算する with one candidate row, and the miss must leave both
    // the headword and the candidate grid as they were.
    ASSERT_FALSE(matchAt(u"xyz"_s, 1));
    EXPECT_EQ(engine.hitBuff().txtMidashi.Text, u"計算する"_s);
    EXPECT_EQ(engine.hitBuff().vaSpread1.maxRows(), 1);
}

TEST_F(HitMatchAt, PositionsBeyondSixteenBits)
{
    apply(kJa);
    // データベース starts at 40001 and is 6 long, so 計算した starts at 40007 and matches 計算 plus the ending
    // し.
    const QString text = QString(40000, u'x') + u"データベース計算した"_s;
    ASSERT_TRUE(matchAt(text, 40001));
    EXPECT_EQ(engine.gintHitLen, 6);
    EXPECT_EQ(engine.hitBuff().txtMidashi.Tag, u"40001"_s);
    ASSERT_TRUE(matchAt(text, 40007));
    EXPECT_EQ(engine.hitBuff().txtMidashi.Text, u"計算し"_s);
}

TEST_F(HitMatchAt, WithoutAnOpenDictionaryEveryStartIsAMiss)
{
    apply(kJa);
    // With the position block closed every look-up fails, so the start is a miss that skips one
    // character.
    Btr_Close(engine.gbytPosBlock);
    EXPECT_FALSE(matchAt(u"データ"_s, 1));
    EXPECT_EQ(engine.gintHitLen, 1);
}

}  // namespace
