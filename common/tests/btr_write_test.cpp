// The record writers and the listing look-ups of DictAdmin, on a small dictionary of their own per test.
#include "common/mdlBtr.h"
#include "testsupport/qt_print.h"

#include <QStringList>

#include "lib/dictdb/tests/diccreate_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace diccreate_test;

// Four entries: 電子/electron (field 電気), 入力/input with a Japanese synonym インプット, 出力/output,
// 計算機/computer with a second English notation calculator.
class BtrWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string text = source({
            row({"でんし", "電子", "10", "", "electron", "1", "", "", "", "", "", "", "", "", "電気"}),
            row({"にゅうりょく", "入力", "12", "インプット\\", "input", "3", "", "", "", "", "", "", "", "", "情報"}),
            row({"しゅつりょく", "出力", "12", "", "output", "3", "", "", "", "", "", "", "", "", ""}),
            row({"けいさんき", "計算機", "10", "", "computer", "1", "calculator", "1", "", "", "", "", "", "", "機械"}),
        });
        const BuildOutcome outcome = build(folder, text);
        // A build code of -2, or of zero and above, lets the test run; -1 and any code below -2
        // stop it with the build messages printed.
        ASSERT_GE(outcome.code, -2) << outcome.messages;
        ASSERT_NE(outcome.code, -1) << outcome.messages;
        path = QString::fromStdString(folder.dictionaryFile().string());
        // Every look-up and writer in the tests works through this one position block, and
        // TearDown closes it, so each test leaves the dictionary closed.
        ASSERT_EQ(Btr_Open(path, pos), 0);
    }
    void TearDown() override { EXPECT_EQ(Btr_Close(pos), 0); }

    // Headword/JE/Typ of every record of an entry in key-4 order.
    QStringList entry(const QString &no)
    {
        // Starts at the first record of the entry and steps with FindByNoNext until the status is
        // no longer 0, so an unknown number gives an empty list.
        QStringList out;
        DicFields f;
        int16_t status = Btr_FindByNo(pos, f, length, no);
        while (status == 0) {
            // Each record becomes headword, a slash, then JE and Typ run together, for example
            // "入力/00" for the Japanese standard notation of entry 0000002.
            out << f.Midashi + u'/' + f.JE + f.Typ;
            status = Btr_FindByNoNext(pos, f, length, no);
        }
        return out;
    }

    BuildFolder folder;
    QString path;
    PosBlock pos;
    DicFields fields;
    // Receives the record length of the last record read, which the insert test compares with the
    // length it wrote.
    int16_t length = 0;
};

// Copies exactly width bytes, embedded NULs included, so a comparison sees the NUL and the padding
// after the text and not just the text.
std::string bytes(const char *field, std::size_t width) { return std::string(field, width); }

TEST(BtrFieldsToRec, EachFieldItsTextANulAndSpaces)
{
    DicFields f;
    f.Midashi = u"ab"_qs;
    f.JE = u"1"_qs;
    f.No = u"0000012"_qs;
    f.Typ = u"10"_qs;  // too long for its byte: cut
    f.HideFlg = QString();
    f.Hinshi = u"3"_qs;
    f.TagMidashiFlg = u"0"_qs;
    f.TagMidashi = QString(101, QChar(u'漢'));      // 202 bytes: 100 characters fit before the NUL
    f.Yomi = u"a"_qs + QString(100, QChar(u'よ'));  // 201 bytes: the last character would end inside it
    f.Bunya = u"分野"_qs;
    DicRecord r;
    // Filling with 0x7F means any byte the writer leaves alone shows up, since it can match
    // neither a space nor a NUL.
    std::memset(&r, 0x7F, sizeof r);
    Btr_FieldsToRec(f, r);
    // A text field holds its bytes, one NUL, and spaces to its last byte, here byte 200 of
    // Midashi.
    EXPECT_EQ(bytes(r.Midashi, 4), std::string("ab\0 ", 4));
    EXPECT_EQ(r.Midashi[200], ' ');
    EXPECT_EQ(bytes(r.JE, 1), "1");
    // A code field filled to its full width gets no room for a NUL.
    EXPECT_EQ(bytes(r.No, 7), "0000012") << "a full code field has no NUL";
    EXPECT_EQ(bytes(r.Typ, 1), "1");
    EXPECT_EQ(bytes(r.HideFlg, 1), std::string("\0", 1));
    EXPECT_EQ(bytes(r.Hinshi, 3), std::string("3\0 ", 3));
    // With two bytes per character, the hundredth character takes bytes 198 and 199; the 101st
    // would need byte 200, which the NUL keeps.
    EXPECT_EQ(r.TagMidashi[199], static_cast<char>(0xBF)) << "the trail byte of the hundredth character";
    EXPECT_EQ(r.TagMidashi[200], '\0') << "a text field keeps its NUL";
    // "a" takes byte 0 and 99 of the two-byte characters take bytes 1 to 198; the hundredth would
    // need bytes 199 and 200, so the text stops at byte 198.
    EXPECT_EQ(r.Yomi[198], static_cast<char>(0xE6));
    EXPECT_EQ(bytes(r.Yomi + 199, 2), std::string("\0 ", 2)) << "cut before the character that would not fit";
    EXPECT_EQ(bytes(r.Bunya, 6), std::string("\x95\xaa\x96\xec\0 ", 6));
    EXPECT_EQ(bytes(r.Kaisetu, 2), std::string("\0 ", 2));
    EXPECT_EQ(r.Kaisetu[3000], ' ');

    // Two characters and the NUL fill the three-byte field, leaving no space for padding.
    f.Hinshi = u"12"_qs;
    Btr_FieldsToRec(f, r);
    EXPECT_EQ(bytes(r.Hinshi, 3), std::string("12\0", 3));
}

TEST_F(BtrWrite, ListingLookUpsWalkTheirRange)
{
    struct Case {
        const char *name;
        bool byKind;
        QString textOrKind, je;
        QStringList expected;
    };
    const Case cases[] = {
        {"Japanese standard notations in the order written",
         true,
         u"0"_qs,
         u"0"_qs,
         {u"電子"_qs, u"入力"_qs, u"出力"_qs, u"計算機"_qs}},
        {"English standard notations 1",
         true,
         u"0"_qs,
         u"1"_qs,
         {u"electron"_qs, u"input"_qs, u"output"_qs, u"computer"_qs}},
        {"English second notations", true, u"2"_qs, u"1"_qs, {u"calculator"_qs}},
        {"English prefix ignores letter case", false, u"COMP"_qs, u"1"_qs, {u"computer"_qs}},
        {"Japanese prefix, full-width katakana narrowed", false, u"イン"_qs, u"0"_qs, {u"ｲﾝﾌﾟｯﾄ"_qs}},
        {"a prefix no headword begins with", false, u"zz"_qs, u"1"_qs, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList found;
        // The two look-ups take their text and JE arguments in opposite orders, so the kind walk
        // passes je first and the prefix walk passes it last.
        int16_t status = c.byKind ? Btr_FindByTyp(pos, fields, length, c.je, c.textOrKind)
                                  : Btr_FindByPrefix(pos, fields, length, c.textOrKind, c.je);
        while (status == 0) {
            found << fields.Midashi;
            status = c.byKind ? Btr_FindByTypNext(pos, fields, length, c.je, c.textOrKind)
                              : Btr_FindByPrefixNext(pos, fields, length, c.textOrKind, c.je);
        }
        EXPECT_EQ(found, c.expected);
        // A walk may end either by leaving its range or with status 9; either ends it without
        // failing the case.
        EXPECT_TRUE(status == BtrOutOfRange || status == 9) << status;
    }
}

TEST_F(BtrWrite, EntryNumberLookUps)
{
    EXPECT_EQ(entry(u"0000002"_qs), (QStringList{u"入力/00"_qs, u"ｲﾝﾌﾟｯﾄ/01"_qs, u"input/10"_qs}));
    // Status 9 for a number no record has leaves the fields as they were, which the untouched
    // Kaisetu shows.
    fields.Kaisetu = u"untouched"_qs;
    EXPECT_EQ(Btr_FindByNo(pos, fields, length, u"9999999"_qs), 9);
    EXPECT_EQ(fields.Kaisetu, u"untouched"_qs);
    // No record carries number 0000000, so the look-up lands on the first record, that of 0000001,
    // and reports it as out of range.
    EXPECT_EQ(Btr_FindByNo(pos, fields, length, u"0000000"_qs), BtrOutOfRange);
    EXPECT_EQ(fields.No, u"0000001"_qs) << "the record read fills the fields outside the range too";
}

TEST_F(BtrWrite, InsertUpdateAndDeleteReadBackThroughTheLibrary)
{
    DicFields added;
    added.Midashi = u"ｲﾝﾌﾟｯﾄﾃﾞｰﾀ"_qs;
    added.JE = u"0"_qs;
    added.No = u"0000002"_qs;
    added.Typ = u"1"_qs;
    added.HideFlg = u"0"_qs;
    added.Hinshi = u"10"_qs;
    added.TagMidashiFlg = u"1"_qs;
    added.TagMidashi = u"入力データ"_qs;
    // The length passed is the fixed part plus ten bytes; the read below must give back the same
    // length.
    ASSERT_EQ(Btr_Insert(pos, added, static_cast<int16_t>(DicFixedPartSize + 10)), 0);
    EXPECT_EQ(entry(u"0000002"_qs).back(), u"ｲﾝﾌﾟｯﾄﾃﾞｰﾀ/01"_qs) << "an added record comes last in its entry";
    DicFields read;
    ASSERT_EQ(Btr_FindByNo(pos, read, length, u"0000002"_qs), 0);
    // After the first record, three steps reach the fourth record of entry 0000002, the one just
    // added.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Btr_FindByNoNext(pos, read, length, u"0000002"_qs), 0);
    EXPECT_EQ(read, added);
    EXPECT_EQ(length, DicFixedPartSize + 10);

    read.Yomi = u"にゅうりょくでーた"_qs;
    read.Hinshi = u"12"_qs;
    // The update rewrites the record the position block is on, the added one just read, with its
    // new Yomi and Hinshi.
    ASSERT_EQ(Btr_Update(pos, read), 0);
    DicFields again;
    ASSERT_EQ(Btr_FindByMidashi(pos, again, length, u"ｲﾝﾌﾟｯﾄﾃﾞｰﾀ"_qs, u"0"_qs), 0);
    EXPECT_EQ(again, read);

    // The delete removes the record last found by headword, so the entry is back to its three
    // built records.
    ASSERT_EQ(Btr_Delete(pos), 0);
    EXPECT_EQ(entry(u"0000002"_qs), (QStringList{u"入力/00"_qs, u"ｲﾝﾌﾟｯﾄ/01"_qs, u"input/10"_qs}));
    EXPECT_EQ(Btr_Insert(pos, added, 214), BtrBadLength) << "a length shorter than the fixed part";
    // The refused insert added no record.
    EXPECT_EQ(entry(u"0000002"_qs).size(), 3);
}

}  // namespace
