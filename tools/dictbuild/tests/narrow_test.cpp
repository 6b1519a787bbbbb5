// The narrowing of the converted sources, with its protected characters.

#include "tools/dictbuild/clsNarrow.h"
#include "tools/dictbuild/tests/test_support.h"

namespace {

// Each case pairs an input with the text Conv_Narrow is expected to return for it.
struct NarrowCase {
    const char *name;
    QString in;
    QString out;
};

// The expected outputs narrow full-width letters, digits, katakana and punctuation to half width.
// A voiced kana becomes two characters, so the output may be longer than the input.
const NarrowCase kNarrowing[] = {
    {"full-width letters and digits", QStringLiteral("ＡＢＣ１２３"), QStringLiteral("ABC123")},
    {"protected characters stay full width", QStringLiteral("Ａ～Ｂ“ｃ”"), QStringLiteral("A～B“c”")},
    {"katakana becomes half width", QStringLiteral("カタカナ"), QStringLiteral("ｶﾀｶﾅ")},
    {"voiced and semi-voiced kana split in two", QStringLiteral("ガパヴ"), QStringLiteral("ｶﾞﾊﾟｳﾞ")},
    {"Japanese punctuation with half-width forms", QStringLiteral("「ー、。・」"), QStringLiteral("｢ｰ､｡･｣")},
    {"ideographic space", QStringLiteral("Ａ　Ｂ"), QStringLiteral("A B")},
    {"hiragana and kanji unchanged", QStringLiteral("ひらがな漢字"), QStringLiteral("ひらがな漢字")},
    {"a text holding a stand-in of old comes back as it was", QStringLiteral("OrgString_1 OrgString_2"),
     QStringLiteral("OrgString_1 OrgString_2")},
    {"full-width stand-in narrows like any text", QStringLiteral("ＯｒｇＳｔｒｉｎｇ＿１"),
     QStringLiteral("OrgString_1")},
    {"protected at both ends and side by side", QStringLiteral("～～Ａ～“”"), QStringLiteral("～～A～“”")},
    {"half-width text unchanged", QStringLiteral("ｶﾞabc~\t\r\n"), QStringLiteral("ｶﾞabc~\t\r\n")},
    {"empty text", QString(), QString()},
    {"characters outside the basic plane unchanged", QStringLiteral("𠀋Ａ"), QStringLiteral("𠀋A")},
};

TEST(ClsNarrow, NarrowsEveryCharacterButTheProtectedOnes)
{
    // Api_NarrowInit is expected to hand back a converter whose protected list is already ～, “ and
    // ”, in that order.
    const auto narrow = Api_NarrowInit();
    EXPECT_EQ(narrow->protectedStrings(),
              (QStringList{QStringLiteral("～"), QStringLiteral("“"), QStringLiteral("”")}));
    for (const NarrowCase &c : kNarrowing) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(narrow->Conv_Narrow(c.in), c.out);
    }
}

// A clsNarrow built by hand starts with an empty protected list, so each protected string here is
// added by the test itself.
TEST(ClsNarrow, TheProtectedListDecides)
{
    clsNarrow narrow;
    EXPECT_EQ(narrow.Conv_Narrow(QStringLiteral("“Ａ”")), QStringLiteral("“A”"))
        << "quotation marks have no half width";
    // An empty string in the list must not stop any character from narrowing.
    narrow.Add_NoChangeString(QString());
    EXPECT_EQ(narrow.Conv_Narrow(QStringLiteral("ＡＢ")), QStringLiteral("AB")) << "an empty string protects nothing";
    narrow.Add_NoChangeString(QStringLiteral("ＡＢ"));
    narrow.Add_NoChangeString(QStringLiteral("Ａ"));
    // In ＡＢＡＣ, ＡＢ is kept at index 0 because it comes first in the list, Ａ is kept at index 2 on
    // its own, and only Ｃ narrows.
    EXPECT_EQ(narrow.Conv_Narrow(QStringLiteral("ＡＢＡＣ")), QStringLiteral("ＡＢＡC"))
        << "a longer string first in the list wins where both start";
    // KoteiMember_Clear empties the list, so ＡＢ narrows again.
    narrow.KoteiMember_Clear();
    EXPECT_TRUE(narrow.protectedStrings().isEmpty());
    EXPECT_EQ(narrow.Conv_Narrow(QStringLiteral("ＡＢ")), QStringLiteral("AB"));
}

}  // namespace
