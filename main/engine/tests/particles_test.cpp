/*
 * Checks the particle list and the test that uses it. Hit_LoadParticles fills gcolParticles with a
 * fixed list of 40 items, replacing any earlier list. Hit_IsParticleNext tells whether the text at
 * a position begins with one of those items. It returns false when the list was never loaded or
 * the position lies outside the text. Hit_EnglishStem is checked on its own, for the tail it cuts
 * from a word under each inflection code.
 */
#include "main/engine/tests/engine_fixture.h"

namespace {

class HitParticles : public engine_test::ConfigFixture, public ::testing::Test {
protected:
    // Base classes are built before members, so config already holds the fixture's settings when
    // engine is constructed from it.
    HitEngine engine{config};
};

TEST_F(HitParticles, LoadsTheFortyItemsInOrder)
{
    EXPECT_TRUE(engine.gcolParticles.isEmpty());
    engine.Hit_LoadParticles();
    ASSERT_EQ(engine.gcolParticles.size(), 40);
    EXPECT_EQ(engine.gcolParticles[0], u" "_s);
    EXPECT_EQ(engine.gcolParticles[1], u"　"_s);
    EXPECT_EQ(engine.gcolParticles[25], u"の"_s);
    EXPECT_EQ(engine.gcolParticles[26], u"のほか"_s);
    EXPECT_EQ(engine.gcolParticles[39], u"を"_s);
    engine.Hit_LoadParticles();
    EXPECT_EQ(engine.gcolParticles.size(), 40) << "a second load replaces the list";
}

struct ParticleCase {
    const char *name;
    QString text;
    int32_t position;
    bool particle;
};

// Position 3 in 計算を行う lands on を, while 計算 alone has nothing at 3. Only listed items count: the
// full-width full stop is in the list, but the half-width one, the ideographic comma, TAB and line
// ends are not.
const ParticleCase kParticles[] = {
    {"a particle right there", u"計算を行う"_s, 3, true},
    {"a longer item whose first item matches too", u"計算のほか"_s, 3, true},
    {"a two-character item", u"計算から"_s, 3, true},
    {"the kanji 等", u"計算等"_s, 3, true},
    {"the half-width space", u"pump is"_s, 5, true},
    {"the ideographic space", u"計算　"_s, 3, true},
    {"the full-width full stop", u"計算。"_s, 3, true},
    {"the half-width full stop is not listed", u"計算｡"_s, 3, false},
    {"a line break", u"計算\r\n"_s, 3, false},
    {"a TAB", u"計算\t"_s, 3, false},
    {"the ideographic comma", u"計算、"_s, 3, false},
    {"a closing bracket", u"計算）"_s, 3, false},
    {"する is no particle", u"計算する"_s, 3, false},
    {"at the end of the text the window is empty", u"計算"_s, 3, false},
    {"beyond the text", u"計算"_s, 9, false},
    {"before the text", u"を計算"_s, 0, false},
};

TEST_F(HitParticles, LooksAtTheTextAfterThePosition)
{
    engine.Hit_LoadParticles();
    for (const ParticleCase &c : kParticles) {
        SCOPED_TRACE(c.name);
        engine.Hit_SetText(c.text);
        EXPECT_EQ(engine.Hit_IsParticleNext(c.position), c.particle);
    }
}

TEST_F(HitParticles, NoListNoParticle)
{
    engine.Hit_SetText(u"計算を"_s);
    EXPECT_FALSE(engine.Hit_IsParticleNext(3));
}

struct StemCase {
    const char *word;
    const char *code;
    const char *stem;
};

// The code decides which tail is cut. half keeps its f under 5 but loses it under 1, and day and
// toy keep their y after a vowel while battery drops it. The kept part stays in the letter case
// given, and an empty word gives an empty stem.
const StemCase kStems[] = {
    {"battery", "1", "batter"}, {"Battery", "1", "Batter"}, {"BATTERY", "1", "BATTER"},  {"day", "1", "day"},
    {"toy", "1", "toy"},        {"fly", "4", "fl"},         {"by", "4", "by"},           {"ox", "1", "ox"},
    {"leaf", "1", "lea"},       {"half", "5", "half"},      {"half", "1", "hal"},        {"cliff", "", "cliff"},
    {"proof", "0", "proo"},     {"knife", "1", "kni"},      {"die", "4", "d"},           {"make", "4", "mak"},
    {"MAKE", "4", "MAK"},       {"pump", "1", "pump"},      {"quickly", "6", "quickly"}, {"", "1", ""},
    {"tie", "6", "tie"},        {"Knife", "1", "Kni"},
};

TEST(HitEnglishStem, CutsTheInflectableTail)
{
    for (const StemCase &c : kStems) {
        SCOPED_TRACE(std::string(c.word) + " [" + c.code + "]");
        EXPECT_EQ(Hit_EnglishStem(QString::fromLatin1(c.word), QString::fromLatin1(c.code)),
                  QString::fromLatin1(c.stem));
    }
}

}  // namespace
