/*
 * Tests how a match is classed by comparing its text with the candidate row. Class 0 is an exact
 * standard notation, 1 a standard notation that differs in width or letter case, 2 a synonym as
 * stored, and 3 a synonym that differs, or no usable row. Rich_MarkHit adds a comparison of the
 * document's formatting when HITWITHFONT is exactly "TRUE". Each marking adds one hit to the total
 * and to one class counter. The counting tests check that Hit_CountHit and Hit_CountUnified keep
 * the total equal to the sum of the four class counters.
 */
#include "main/engine/mdlRichMark.h"
#include "main/engine/tests/suite_dictionary_fixture.h"
#include "platform/richtext/richtextbox.h"

#include <functional>

namespace {

using engine_test::Entry;
using engine_test::Modes;

// ファン is entry 3's notation and also a synonym of entry 2, so its case shows which of the two the
// classing prefers. Entries 8 and 9 carry markup for the formatting cases.
struct ClassEntries {
    static std::vector<Entry> entries()
    {
        return {
            /* 1 */ Entry(u"ポンプ"_s, u"pump"_s).jaSynonyms(u"揚水ポンプ\\"_s),
            /* 2 */ Entry(u"送風機"_s, u"blower"_s).jaSynonyms(u"ファン\\"_s).enSynonyms(u"fan\\"_s),
            /* 3 */ Entry(u"ファン"_s, u"ventilator"_s),
            /* 4 */ Entry(u"計算"_s, u"calculation"_s).jaPos(u"12"_s),
            /* 5 */ Entry(u"Ａ～Ｂ"_s, u"a to b"_s),
            /* 6 */ Entry(u"電池"_s, u"battery"_s).english2(u"storage"_s, u"1"_s),
            /* 7 */ Entry(u"供給"_s, u"provision"_s).enSynonyms(u"supply[4]\\"_s),
            /* 8 */ Entry(u"水"_s, u"H<sub>2</sub>O"_s).enPos(u"7"_s),
            /* 9 */ Entry(u"<b>ダイオード</b>"_s, u"diode"_s),
        };
    }
};

class HitClassify : public engine_test::SuiteDictionaryTest<ClassEntries> {};

struct ClassCase {
    const char *name;
    Modes modes;
    QString text;
    int16_t irowakeId;
};

const Modes kJa = Modes::japanese(u"半角");
const Modes kJaWide = Modes::japanese(u"全角");
const Modes kEn = Modes::english(u"Ａ方式");

const ClassCase kClasses[] = {
    {"半角: a half-width headword written in half width is exact", kJa, u"ﾎﾟﾝﾌﾟ"_s, 0},
    {"半角: the same headword written in full width is not", kJa, u"ポンプ"_s, 1},
    {"全角: full width is exact", kJaWide, u"ポンプ"_s, 0},
    {"全角: half width is not", kJaWide, u"ﾎﾟﾝﾌﾟ"_s, 1},
    {"半角: a synonym written as stored", kJa, u"揚水ﾎﾟﾝﾌﾟ"_s, 2},
    {"半角: a synonym in full width", kJa, u"揚水ポンプ"_s, 3},
    {"a synonym of a lower entry ranks before a standard notation", kJa, u"ﾌｧﾝ"_s, 2},
    {"the ending is not part of the comparison", kJa, u"計算する"_s, 0},
    {"半角: the tilde of the headword stays full width", kJa, u"A～B"_s, 0},
    {"半角: full-width letters around the tilde", kJa, u"Ａ～Ｂ"_s, 1},
    {"全角: the widened headword", kJaWide, u"Ａ～Ｂ"_s, 0},
    {"English: exact letters", kEn, u"pump"_s, 0},
    {"English: an upper-case letter is not exact", kEn, u"Pump"_s, 1},
    {"English: a synonym", kEn, u"fan"_s, 2},
    {"English: a synonym with a capital", kEn, u"Fan"_s, 3},
    {"English: standard notation 2", kEn, u"storage"_s, 0},
    {"English: stem of standard notation 1 with its ending", kEn, u"batteries"_s, 0},
    {"English: stem of a synonym with its ending", kEn, u"supplies"_s, 2},
    {"English: stem of a synonym, capital", kEn, u"Supplies"_s, 3},
};

// Each case is checked twice: by the returned class and by the class kept as text in txtIrowakeId.
TEST_F(HitClassify, ClassesByText)
{
    for (const ClassCase &c : kClasses) {
        SCOPED_TRACE(c.name);
        apply(c.modes);
        ASSERT_TRUE(hitAt(c.text, 1));
        EXPECT_EQ(engine.Hit_ClassifyText(), c.irowakeId);
        EXPECT_EQ(buff().txtIrowakeId.Text, QString::number(c.irowakeId));
    }
}

TEST_F(HitClassify, NoCandidateRowIsNotExact)
{
    apply(kJa);
    ASSERT_TRUE(hitAt(u"ﾎﾟﾝﾌﾟ"_s, 1));
    // With every row removed there is no headword to compare, so the match falls to class 3.
    buff().vaSpread1.setMaxRows(0);
    EXPECT_EQ(engine.Hit_ClassifyText(), 3) << "no row: an empty headword, no kind";
    buff().glngCandRow = 0;
    EXPECT_EQ(engine.Hit_ClassifyText(), 3) << "row 0 holds captions, not a candidate";
}

// A document whose formatting is set by the case, marked as the term check marks it.
struct FormatCase {
    const char *name;
    Modes modes;
    const char16_t *hitWithFont;
    QString text;
    std::function<void(richtext::RichTextBox &)> format;
    int16_t irowakeId;
};

// Lowers the "2" at index 1 of "H2O is" to match the <sub>2</sub> of entry 8.
void subscriptTwo(richtext::RichTextBox &box)
{
    box.select(1, 1);
    box.setSelCharOffset(-60);
}

// Makes the first five characters, ダイオード, bold, as in entry 9's <b> markup.
void boldWord(richtext::RichTextBox &box)
{
    box.select(0, 5);
    box.setSelBold(true);
}

void nothing(richtext::RichTextBox &) {}

// The text stays fixed while the formatting varies, so the class differs only through the
// comparison of formats. A stem record or a notation without markup is never downgraded by
// formatting.
const FormatCase kFormats[] = {
    {"the subscript as in the dictionary", kEn, u"TRUE", u"H2O is"_s, subscriptTwo, 0},
    {"the subscript on the base line", kEn, u"TRUE", u"H2O is"_s, nothing, 1},
    {"formats not compared without HITWITHFONT", kEn, u"FALSE", u"H2O is"_s, nothing, 0},
    {"only exactly TRUE compares", kEn, u"true", u"H2O is"_s, nothing, 0},
    {"全角: bold notation of voiced katakana stored in half width", kJaWide, u"TRUE", u"ダイオード。"_s, boldWord, 0},
    {"全角: the same not bold", kJaWide, u"TRUE", u"ダイオード。"_s, nothing, 1},
    {"a notation without markup has nothing to compare", kJa, u"TRUE", u"ﾎﾟﾝﾌﾟ"_s, boldWord, 0},
    {"a stem record is never compared", kEn, u"TRUE", u"batteries"_s, boldWord, 0},
    {"a variant without markup stays exact", kEn, u"TRUE", u"fan"_s, nothing, 2},
};

TEST_F(HitClassify, FormatComparison)
{
    for (const FormatCase &c : kFormats) {
        SCOPED_TRACE(c.name);
        apply(c.modes);
        config.setHitWithFont(QString::fromUtf16(c.hitWithFont));
        richtext::RichTextBox box;
        box.setText(c.text);
        c.format(box);
        ASSERT_TRUE(hitAt(box.Text(), 1));
        // The counters are reset so each marking must add exactly one hit to exactly one class.
        engine.Hit_ResetCounts();
        EXPECT_EQ(Rich_MarkHit(engine, box, 0), c.irowakeId);
        EXPECT_EQ(buff().txtIrowakeId.Text, QString::number(c.irowakeId));
        EXPECT_EQ(engine.glngHitCount, 1);
        EXPECT_EQ(engine.glngIroCount0 + engine.glngIroCount1 + engine.glngIroCount2 + engine.glngIroCount3, 1);
    }
}

struct CountCase {
    const char *name;
    std::vector<std::pair<char, QString>> calls;  // 'h' Hit_CountHit, 'u' Hit_CountUnified
    std::array<int32_t, 4> classes;
    int32_t total;
};

// Worked example for the third row: hits of classes 2 and 3, then unifying 2 and 3, move both to
// class 0. That leaves {2, 0, 0, 0} with the total still 2. Texts other than "0" to "3" count as
// class 3 on hit and are ignored on unify.
const CountCase kCounts[] = {
    {"each class counts apart",
     {{'h', u"0"_s}, {'h', u"1"_s}, {'h', u"2"_s}, {'h', u"3"_s}, {'h', u"1"_s}},
     {1, 2, 1, 1},
     5},
    {"any other text counts as class 3", {{'h', u""_s}, {'h', u"4"_s}, {'h', u"x"_s}}, {0, 0, 0, 3}, 3},
    {"unification moves a count to class 0",
     {{'h', u"2"_s}, {'h', u"3"_s}, {'u', u"2"_s}, {'u', u"3"_s}},
     {2, 0, 0, 0},
     2},
    {"unifying class 0 or another text changes nothing",
     {{'h', u"1"_s}, {'u', u"0"_s}, {'u', u""_s}, {'u', u"9"_s}},
     {0, 1, 0, 0},
     1},
};

TEST_F(HitClassify, CountersKeepTheTotal)
{
    for (const CountCase &c : kCounts) {
        SCOPED_TRACE(c.name);
        engine.Hit_ResetCounts();
        for (const auto &[kind, text] : c.calls) {
            if (kind == 'h')
                engine.Hit_CountHit(text);
            else
                engine.Hit_CountUnified(text);
            // The total must equal the sum of the four class counters after every single call, not
            // just at the end.
            EXPECT_EQ(engine.glngHitCount,
                      engine.glngIroCount0 + engine.glngIroCount1 + engine.glngIroCount2 + engine.glngIroCount3);
        }
        EXPECT_EQ((std::array<int32_t, 4>{engine.glngIroCount0, engine.glngIroCount1, engine.glngIroCount2,
                                          engine.glngIroCount3}),
                  c.classes);
        EXPECT_EQ(engine.glngHitCount, c.total);
    }
}

}  // namespace
