/*
 * Tests Hit_LoadGobi, which fills a list with the inflection endings for a part-of-speech code.
 * The Japanese table is used for the flag "0" and the English table for any other flag. The tests
 * check each code's count and first and last ending, the codes that give an empty list, the
 * longest-first order that first-fit matching needs, and the grouping of the English endings into
 * families.
 */
#include "main/engine/mdlHitGobi.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QStringList gobi(const QString &je, const QString &hinshi)
{
    // Starts non-empty so the checks show that the list is replaced, not appended to.
    QStringList list{u"left over"_s};
    Hit_LoadGobi(list, je, hinshi, u"0"_s);
    return list;
}

struct RowCase {
    const char *name;
    QString je;
    QString hinshi;
    int count;
    QString first;
    QString last;
};

// Counts and ends as the rows of the table give them.
const RowCase kRows[] = {
    {"[12]名詞＆サ変動詞", u"0"_s, u"12"_s, 7, u"しろ"_s, u"せ"_s},
    {"[13]名詞＆ザ変動詞", u"0"_s, u"13"_s, 6, u"じろ"_s, u"ぜ"_s},
    {"[14]名詞＆形容動詞", u"0"_s, u"14"_s, 7, u"だっ"_s, u"に"_s},
    {"[15]形容詞", u"0"_s, u"15"_s, 5, u"かっ"_s, u"く"_s},
    {"[16]形容動詞", u"0"_s, u"16"_s, 7, u"だっ"_s, u"に"_s},
    {"[21]上(下)一段動詞", u"0"_s, u"21"_s, 4, u"よ"_s, u"ろ"_s},
    {"[22]ア(ワ)行五段動詞", u"0"_s, u"22"_s, 6, u"い"_s, u"わ"_s},
    {"[23]カ行五段活用", u"0"_s, u"23"_s, 6, u"い"_s, u"こ"_s},
    {"[24]カ変動詞(来る)", u"0"_s, u"24"_s, 4, u"る"_s, u"よ"_s},
    {"[25]カ行特別動詞(行く)", u"0"_s, u"25"_s, 7, u"い"_s, u"っ"_s},
    {"[26]ガ行五段活用", u"0"_s, u"26"_s, 6, u"い"_s, u"ご"_s},
    {"[27]サ行五段活用", u"0"_s, u"27"_s, 5, u"さ"_s, u"そ"_s},
    {"[28]サ変動詞(～する)", u"0"_s, u"28"_s, 7, u"しろ"_s, u"せ"_s},
    {"[29]ザ変動詞(～する)", u"0"_s, u"29"_s, 6, u"じろ"_s, u"ぜ"_s},
    {"[30]タ行五段活用", u"0"_s, u"30"_s, 6, u"た"_s, u"と"_s},
    {"[31]ナ行五段活用", u"0"_s, u"31"_s, 6, u"な"_s, u"ん"_s},
    {"[32]バ行五段活用", u"0"_s, u"32"_s, 6, u"ば"_s, u"ん"_s},
    {"[33]マ行五段活用", u"0"_s, u"33"_s, 6, u"ま"_s, u"ん"_s},
    {"[34]ラ行五段活用", u"0"_s, u"34"_s, 6, u"ら"_s, u"っ"_s},
    {"[1]普通名詞", u"1"_s, u"1"_s, 4, u"ies"_s, u"s"_s},
    {"[2]固有名詞", u"1"_s, u"2"_s, 4, u"ies"_s, u"s"_s},
    {"[3]名詞＆動詞", u"1"_s, u"3"_s, 50, u"bing"_s, u"d"_s},
    {"[4]動詞", u"1"_s, u"4"_s, 49, u"bing"_s, u"d"_s},
    {"[5]形容詞", u"1"_s, u"5"_s, 48, u"best"_s, u"r"_s},
    {"[7]記号、単位", u"1"_s, u"7"_s, 2, u"es"_s, u"s"_s},
    {"[8]名詞＆形容詞", u"1"_s, u"8"_s, 52, u"best"_s, u"r"_s},
    {"[9]名＆動＆形", u"1"_s, u"9"_s, 98, u"bing"_s, u"r"_s},
    {"[0]名＆動＆形＆副", u"1"_s, u"0"_s, 99, u"bing"_s, u"r"_s},
};

TEST(HitLoadGobi, RowsHaveTheirCountsAndEnds)
{
    int japanese = 0, english = 0;
    for (const RowCase &c : kRows) {
        SCOPED_TRACE(c.name);
        const QStringList list = gobi(c.je, c.hinshi);
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(list.first(), c.first);
        EXPECT_EQ(list.last(), c.last);
        // Endings are compared as a set; a smaller set means some ending repeats.
        EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), list.size()) << "an ending occurs twice";
        (c.je == u"0" ? japanese : english) += c.count;
    }
    // The rows add up to these totals (the table's own prose totals are off by four English endings).
    EXPECT_EQ(japanese, 113);
    // The Japanese counts add up to 113 (7 + 6 + … + 6 over 19 codes); the English ones add up to
    // 406 (4 + 4 + 50 + 49 + 48 + 2 + 52 + 98 + 99).
    EXPECT_EQ(english, 406);
}

// Codes are compared as exact strings, so "04" and " 12" match nothing.
TEST(HitLoadGobi, EmptyForCodesTheLanguageDoesNotList)
{
    const struct {
        const char *name;
        QString je;
        QString hinshi;
    } cases[] = {
        {"Japanese noun", u"0"_s, u"10"_s},
        {"Japanese proper noun", u"0"_s, u"11"_s},
        {"Japanese symbol", u"0"_s, u"35"_s},
        {"Japanese code outside the table", u"0"_s, u"17"_s},
        {"Japanese empty code", u"0"_s, u""_s},
        {"Japanese table has no English code", u"0"_s, u"4"_s},
        {"English adverb", u"1"_s, u"6"_s},
        {"English table has no Japanese code", u"1"_s, u"12"_s},
        {"English code outside 0 to 9", u"1"_s, u"10"_s},
        {"a leading zero is another code", u"1"_s, u"04"_s},
        {"a leading blank is another code", u"0"_s, u" 12"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(gobi(c.je, c.hinshi).isEmpty());
    }
}

TEST(HitLoadGobi, AnyFlagButZeroSelectsEnglish)
{
    EXPECT_EQ(gobi(u""_s, u"7"_s), (QStringList{u"es"_s, u"s"_s}));
    EXPECT_EQ(gobi(u"2"_s, u"7"_s), (QStringList{u"es"_s, u"s"_s}));
    EXPECT_TRUE(gobi(u""_s, u"12"_s).isEmpty());
}

TEST(HitLoadGobi, LongerEndingComesBeforeItsBeginning)
{
    // First fit takes the longest ending: wherever one ending begins another, the longer stands first.
    for (const RowCase &c : kRows) {
        SCOPED_TRACE(c.name);
        const QStringList list = gobi(c.je, c.hinshi);
        // Every pair is checked. No shorter ending may stand before a longer one that begins with
        // it, or first-fit matching would take the short one.
        for (int i = 0; i < list.size(); ++i)
            for (int j = i + 1; j < list.size(); ++j)
                EXPECT_FALSE(list[j].size() > list[i].size() && list[j].startsWith(list[i]))
                    << list[i].toStdString() << " stands before " << list[j].toStdString();
    }
}

TEST(HitLoadGobi, FamiliesInTableOrder)
{
    // Code 0 has 99 endings in families: ING at 0–20, EST at 21–42, ED at 43–63, ER at 64–85, and
    // 13 plain endings from 86 to 98.
    const QStringList all = gobi(u"1"_s, u"0"_s);
    // ING (21), EST (22, with i), ED (21), ER (22, with i), then the plain endings.
    EXPECT_EQ(all.mid(0, 3), (QStringList{u"bing"_s, u"cing"_s, u"ding"_s}));
    EXPECT_EQ(all[20], u"zing"_s);
    EXPECT_EQ(all[21], u"best"_s);
    EXPECT_TRUE(all.mid(21, 22).contains(u"iest"_s));
    EXPECT_EQ(all[43], u"bed"_s);
    // "ied" is absent from the ED family; it opens the plain endings instead.
    EXPECT_FALSE(all.mid(43, 21).contains(u"ied"_s));
    EXPECT_EQ(all[64], u"ber"_s);
    EXPECT_EQ(all.mid(86), (QStringList{u"ied"_s, u"ies"_s, u"ves"_s, u"ing"_s, u"est"_s, u"er"_s, u"st"_s, u"ed"_s,
                                        u"es"_s, u"ly"_s, u"s"_s, u"d"_s, u"r"_s}));
    EXPECT_EQ(gobi(u"0"_s, u"12"_s),
              (QStringList{u"しろ"_s, u"する"_s, u"すれ"_s, u"せよ"_s, u"さ"_s, u"し"_s, u"せ"_s}));
}

}  // namespace
