/*
 * Tests three configuration helpers: width conversion by language and width mode, the language
 * flag, and the exact-"TRUE" check. Each case goes through a ConfigFixture.
 */
#include "main/engine/tests/engine_fixture.h"

#include "main/engine/mdlComm.h"

namespace {

using engine_test::Modes;

struct WidthCase {
    const char *name;
    Modes modes;
    QString in;
    QString out;
};

// Only Japanese is converted. 半角 narrows but keeps the full-width tilde, 全角 widens but keeps the
// half-width one, and an unknown mode widens.
const WidthCase kWidths[] = {
    {"半角: letters, digits and the full-width tilde kept", Modes::japanese(u"半角"), u"ＡＢ～ｃ１"_s, u"AB～c1"_s},
    {"全角: letters and digits widened, the half-width tilde kept", Modes::japanese(u"全角"), u"ab~1"_s, u"ａｂ~１"_s},
    {"半角: katakana narrowed, hiragana and kanji alone", Modes::japanese(u"半角"), u"データかな漢字"_s,
     u"ﾃﾞｰﾀかな漢字"_s},
    {"全角: half-width katakana joined with their marks", Modes::japanese(u"全角"), u"ﾃﾞｰﾀ"_s, u"データ"_s},
    {"半角: a 麋 of the text is no tilde", Modes::japanese(u"半角"), u"麋～"_s, u"麋～"_s},
    {"全角: a 麋 of the text is no tilde", Modes::japanese(u"全角"), u"麋~"_s, u"麋~"_s},
    {"an unknown width mode widens", Modes::japanese(u"?"), u"A"_s, u"Ａ"_s},
    {"English documents are not converted", Modes::english(u"Ａ方式"), u"ＡＢ ab"_s, u"ＡＢ ab"_s},
    {"an unknown language is not converted", Modes{u"中国語", u"半角", u"Ａ方式", u"1"}, u"ＡＢ"_s, u"ＡＢ"_s},
};

TEST(CommConvWidth, ConvertsByWidthMode)
{
    engine_test::ConfigFixture f;
    for (const WidthCase &c : kWidths) {
        SCOPED_TRACE(c.name);
        f.apply(c.modes);
        EXPECT_EQ(Comm_ConvWidth(f.config, c.in), c.out);
    }
}

// Only the exact text "英語" gives "1"; a trailing blank or the English word does not.
TEST(CommLangFlag, OnlyEnglishIsOne)
{
    engine_test::ConfigFixture f;
    const struct {
        const char16_t *je;
        const char *flag;
    } cases[] = {{u"英語", "1"}, {u"日本語", "0"}, {u"", "0"}, {u"英語 ", "0"}, {u"English", "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.je).toStdString());
        f.config.setJE(QString::fromUtf16(c.je));
        EXPECT_EQ(Comm_LangFlag(f.config), QString::fromLatin1(c.flag));
    }
}

// Comm_NotTrue is false only for the exact upper-case "TRUE".
TEST(CommNotTrue, OnlyExactTrueIsTrue)
{
    EXPECT_FALSE(Comm_NotTrue(u"TRUE"_s));
    EXPECT_TRUE(Comm_NotTrue(u"true"_s));
    EXPECT_TRUE(Comm_NotTrue(u""_s));
    EXPECT_TRUE(Comm_NotTrue(u"FALSE"_s));
}

}  // namespace
