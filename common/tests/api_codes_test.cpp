/*
 * Tests the code tables and the language index: Api_LangIndex, the table fill functions, how a
 * missing code is entered with an empty label, and how labels lead back to codes in the two kind
 * tables. Each test builds its own tables through the fill functions.
 */
#include "common/mdlApi.h"
#include "testsupport/qt_print.h"

#include <gtest/gtest.h>

namespace {

TEST(ApiCodes, LanguageIndexIsZeroOnlyForAnExactZero)
{
    struct Case {
        QString je;
        int index;
    };
    // Only the exact text "0" gives index 0. An empty text, a leading blank, a full-width zero and
    // "00" all give 1.
    const Case cases[] = {{u"0"_qs, 0}, {u"1"_qs, 1}, {QString(), 1}, {u" 0"_qs, 1}, {u"０"_qs, 1}, {u"00"_qs, 1}};
    for (const Case &c : cases) EXPECT_EQ(Api_LangIndex(c.je), c.index) << c.je.toStdString();
}

TEST(ApiCodes, TablesHoldTheirEntriesInOrder)
{
    struct Case {
        const char *name;
        void (*fill)(std::unique_ptr<CodeTable> &);
        qsizetype count;
        QString firstCode, firstLabel, lastCode, lastLabel;
    };
    const Case cases[] = {
        {"language", Api_FillJE, 2, u"0"_qs, u"日本語"_qs, u"1"_qs, u"英語"_qs},
        {"kind, Japanese", Api_FillTypJ, 2, u"0"_qs, u"標準表記(日／英１)"_qs, u"1"_qs, u"同義語(日／英)"_qs},
        {"kind, English", Api_FillTypE, 6, u"0"_qs, u"標準表記(日／英１)"_qs, u"5"_qs, u"活用語幹(英２)"_qs},
        {"part of speech, Japanese", Api_FillHinshiJ, 22, u"10"_qs, u"[10]名詞"_qs, u"35"_qs, u"[35]記号"_qs},
        {"part of speech, English: 0 last", Api_FillHinshiE, 10, u"1"_qs, u"[1]普通名詞"_qs, u"0"_qs,
         u"[0]名＆動＆形＆副"_qs},
        {"display flag", Api_FillHideFlg, 2, u"0"_qs, u"表示"_qs, u"1"_qs, u"非表示"_qs},
        {"format flag", Api_FillTagMidashiFlg, 2, u"0"_qs, u"なし"_qs, u"1"_qs, u"有り"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CodeTable> table = std::make_unique<CodeTable>();
        // The old table holds an entry with code 99. A fill that added to it instead of replacing
        // it would fail both the pointer check and the count.
        table->add(u"99"_qs, u"old"_qs);
        CodeTable *old = table.get();
        c.fill(table);
        ASSERT_TRUE(table);
        EXPECT_NE(table.get(), old) << "a new table takes the place of the old one";
        ASSERT_EQ(table->count(), c.count);
        EXPECT_EQ(table->entries().front(), std::make_pair(c.firstCode, c.firstLabel));
        EXPECT_EQ(table->entries().back(), std::make_pair(c.lastCode, c.lastLabel));
    }
    std::unique_ptr<CodeTable> hinshi;
    Api_FillHinshiJ(hinshi);
    // The Japanese part-of-speech codes run from 10 to 35, which is 26 codes; without 17 to 20
    // that leaves the 22 entries checked above.
    EXPECT_FALSE(hinshi->exists(u"17"_qs)) << "there are no codes 17 to 20";
    EXPECT_EQ(hinshi->label(u"28"_qs), u"[28]サ変動詞(～する)"_qs);
}

TEST(ApiCodes, AMissingCodeIsEnteredWithAnEmptyLabel)
{
    std::unique_ptr<CodeTable> table;
    Api_FillHinshiJ(table);
    // No entry has an empty label yet, so an empty label leads to no code.
    EXPECT_EQ(Api_KeyOfItem(*table, QString()), QString()) << "no empty label before the read";
    // Reading the missing code 17 enters it with an empty label, raising the count from 22 to 23.
    EXPECT_EQ(table->label(u"17"_qs), QString());
    EXPECT_EQ(table->count(), 23);
    EXPECT_EQ(table->labels().back(), QString()) << "the list of labels now ends with an empty entry";
    EXPECT_EQ(Api_KeyOfItem(*table, QString()), u"17"_qs) << "the empty label leads back to the code";
    EXPECT_EQ(table->label(u"10"_qs), u"[10]名詞"_qs);
    // Reading code 18 enters a second empty label, but the lookup still returns the earlier code,
    // 17.
    table->label(u"18"_qs);
    EXPECT_EQ(Api_KeyOfItem(*table, QString()), u"17"_qs) << "the first code entered that way";
    // An unknown label gives "".
    EXPECT_EQ(Api_KeyOfItem(*table, u"[99]なし"_qs), QString());
}

TEST(ApiCodes, SharedKindLabelsGiveTheSameCodeInBothTables)
{
    std::unique_ptr<CodeTable> japanese, english;
    Api_FillTypJ(japanese);
    Api_FillTypE(english);
    // Every Japanese kind label must lead to the same code in the six-entry English table. A label
    // missing there would give "" and fail.
    for (const QString &label : japanese->labels())
        EXPECT_EQ(Api_KeyOfItem(*japanese, label), Api_KeyOfItem(*english, label)) << label.toStdString();
}

}  // namespace
