/*
 * Checks cp932::narrow and cp932::widen against tables of input and expected output, and checks
 * that each direction undoes the other over whole character ranges. Each table is walked in a loop
 * under SCOPED_TRACE, so a failure names its row. The last test runs the UTF-8 forms, which
 * convert to UTF-16, apply the same functions and convert back.
 */
#include "platform/cp932/width.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of a case table: a label that is shown only when the row fails, the input text and the
// expected output.
struct WidthCase {
    const char *name;
    std::u16string in;
    std::u16string out;
};

const WidthCase kNarrowing[] = {
    {"full-width letters and digits", u"ＡＢＣ１２３ａｚ", u"ABC123az"},
    {"full-width symbols", u"！＃（）＋，－．／：；＜＝＞？＠［］＿｛｜｝＂＇", u"!#()+,-./:;<=>?@[]_{|}\"'"},
    {"full-width tilde is never narrowed", u"Ａ～Ｂ", u"A～B"},
    {"the engine's width-mode example", u"ＡＢ～ｃ１", u"AB～c1"},
    {"half-width tilde stays", u"a~b", u"a~b"},
    {"ideographic space", u"Ａ　Ｂ", u"A B"},
    {"full-width backslash and yen sign both become the backslash", u"＼￥", u"\\\\"},
    {"quotation marks are not converted", u"’‘“”", u"’‘“”"},
    {"plain katakana", u"アイウエオンヲ", u"ｱｲｳｴｵﾝｦ"},
    {"small katakana", u"ァィゥェォャュョッ", u"ｧｨｩｪｫｬｭｮｯ"},
    {"voiced katakana split into base and mark", u"ガギグゲゴザダドバボ", u"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞﾀﾞﾄﾞﾊﾞﾎﾞ"},
    {"semi-voiced katakana split into base and mark", u"パピプペポ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
    {"voiced u", u"ヴ", u"ｳﾞ"},
    {"voiced wa and wo", u"ヷヺ", u"ﾜﾞｦﾞ"},
    {"katakana without a half-width form", u"ヮヰヱヵヶ", u"ヮヰヱヵヶ"},
    {"long vowel mark and punctuation", u"ー、。「」・", u"ｰ､｡｢｣･"},
    {"voicing marks", u"゛゜", u"ﾞﾟ"},
    {"hiragana and kanji unchanged", u"ひらがな漢字が", u"ひらがな漢字が"},
    {"already half width unchanged", u"ABC ｶﾞ\\~", u"ABC ｶﾞ\\~"},
    {"other full-width signs unchanged", u"￠￡￢※〜", u"￠￡￢※〜"},
    {"characters beyond the BMP unchanged", u"Ａ\U0001F600Ｂ", u"A\U0001F600B"},
    {"empty text", u"", u""},
};

TEST(WidthConversion, Narrows)
{
    for (const auto &c : kNarrowing) {
        // The label is attached to any EXPECT that fails inside this iteration, so a failure names
        // the row that produced it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::narrow(c.in), c.out);
    }
}

const WidthCase kWidening[] = {
    {"letters and digits", u"abc123XYZ", u"ａｂｃ１２３ＸＹＺ"},
    {"the engine's width-mode example: the tilde stays", u"ab~1", u"ａｂ~１"},
    {"symbols", u"!\"#'()-/:<>?@[]_{|}", u"！＂＃＇（）－／：＜＞？＠［］＿｛｜｝"},
    {"backslash widens to the full-width backslash", u"a\\b", u"ａ＼ｂ"},
    {"space", u"a b", u"ａ　ｂ"},
    {"plain half-width katakana", u"ｱｲｳｴｵﾝｦ", u"アイウエオンヲ"},
    {"base and voiced mark join", u"ｶﾞｷﾞｻﾞﾀﾞﾄﾞﾊﾞﾎﾞ", u"ガギザダドバボ"},
    {"base and semi-voiced mark join", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"パピプペポ"},
    {"u and voiced mark join", u"ｳﾞ", u"ヴ"},
    {"mark that cannot join stays a mark", u"ｱﾞｶﾟﾏﾞ", u"ア゛カ゜マ゛"},
    {"wa and wo with a voiced mark stay two characters", u"ﾜﾞｦﾞ", u"ワ゛ヲ゛"},
    {"marks alone", u"ﾞﾟ", u"゛゜"},
    {"mark at the start and after ASCII", u"ﾞaﾞ", u"゛ａ゛"},
    {"base at the end", u"ｶ", u"カ"},
    {"punctuation and long vowel mark", u"ｰ､｡｢｣･", u"ー、。「」・"},
    {"hiragana and kanji unchanged", u"ひらがな漢字", u"ひらがな漢字"},
    {"already full width unchanged", u"ＡＢ～ガ", u"ＡＢ～ガ"},
    {"controls unchanged", u"a\tb\r\n", u"ａ\tｂ\r\n"},
};

TEST(WidthConversion, Widens)
{
    for (const auto &c : kWidening) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::widen(c.in), c.out);
    }
}

// Every half-width character and every printable ASCII character but the tilde comes back from a
// widening and a narrowing, so the two directions use one table.
TEST(WidthConversion, NarrowUndoesWiden)
{
    // 0x20 to 0x7D is the space followed by ASCII 0x21-0x7D; 0x7E, the tilde, has no wide form and
    // is checked on its own after the loops.
    for (char16_t c = 0x20; c <= 0x7D; ++c) {
        const std::u16string one(1, c);
        EXPECT_EQ(cp932::narrow(cp932::widen(one)), one) << static_cast<int>(c);
        // This also shows that each character in the range has a wide form: the space becomes
        // U+3000 and 'A' becomes U+FF21, for example.
        EXPECT_NE(cp932::widen(one), one) << static_cast<int>(c);
    }
    // Every half-width katakana, punctuation mark and voicing mark, taken one at a time so that no
    // base character is ever followed by a mark that could join it.
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
        const std::u16string one(1, c);
        EXPECT_EQ(cp932::narrow(cp932::widen(one)), one) << static_cast<int>(c);
    }
    EXPECT_EQ(cp932::widen(u"~"), u"~");
}

TEST(WidthConversion, WidenUndoesNarrowOnKatakana)
{
    // ァ U+30A1 up to ヴ U+30F4; ヵ and ヶ come after ヴ, so the loop never reaches them.
    for (char16_t c = u'ァ'; c <= u'ヴ'; ++c) {
        const std::u16string one(1, c);
        const std::u16string narrowed = cp932::narrow(one);
        if (narrowed == one) continue;  // ヮ ヰ ヱ have no half-width form
        EXPECT_EQ(cp932::widen(narrowed), one) << static_cast<int>(c);
    }
}

TEST(WidthConversion, Utf8FormsUseTheSameTable)
{
    EXPECT_EQ(cp932::narrowUtf8("ＡＢＣガ～パ、"), "ABCｶﾞ～ﾊﾟ､");
    EXPECT_EQ(cp932::widenUtf8("ABCｶﾞ~ﾊﾟ､"), "ＡＢＣガ~パ、");
    // A four-byte sequence outside the BMP becomes a surrogate pair in UTF-16, is left alone by
    // the narrowing and is written back as the same four bytes.
    EXPECT_EQ(cp932::narrowUtf8("漢\xF0\x9F\x98\x80"), "漢\xF0\x9F\x98\x80");
    // 0xFF cannot start a UTF-8 sequence, so it turns into U+FFFD, which is written back as EF BF
    // BD. The literal is split so that b is not read as another hex digit of the escape.
    EXPECT_EQ(cp932::narrowUtf8("a\xFF"
                                "b"),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
