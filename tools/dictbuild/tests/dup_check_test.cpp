// The duplicate-headword check: location codes, the groups of the key-0 walk, the report file byte for
// byte, and the three outcomes a build-list row gets.

#include "lib/dictdb/tests/diccreate_fixture.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/dupCheck.h"
#include "tools/dictbuild/tests/test_support.h"

#include "common/mdlSpr.h"

#include <QFileInfo>
#include <QTemporaryDir>

using diccreate_test::row;
using dictbuildtest::cp932Bytes;

namespace {

// The code is one letter, taken from the language flag and the notation kind, followed by the line
// number without its leading zeros. Japanese kinds 0 and 1 give B and D, and English kinds 0, 2
// and 1 give E, G and I, so "0000012" of kind 0 becomes B12.
TEST(ApiLocationCode, LetterOfTheNotationKindAndTheLine)
{
    struct Case {
        const char *name;
        QString je, no, typ, code;
    };
    const Case cases[] = {
        {"Japanese standard notation", u"0"_qs, u"0000012"_qs, u"0"_qs, u"B12"_qs},
        {"Japanese synonym", u"0"_qs, u"0000009"_qs, u"1"_qs, u"D9"_qs},
        {"English standard notation 1", u"1"_qs, u"0000003"_qs, u"0"_qs, u"E3"_qs},
        {"English synonym", u"1"_qs, u"0000040"_qs, u"1"_qs, u"I40"_qs},
        {"English standard notation 2", u"1"_qs, u"0001234"_qs, u"2"_qs, u"G1234"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_LocationCode(c.je, c.no, c.typ), c.code);
    }
}

// Fixture with a temporary folder, a work subfolder inside it, and a build list that holds one
// source row, words.txt with dictionary words.qv5.
class DupCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The work path ends with a slash because file names are appended to it directly, both
        // here and by CheckDicPath.
        work = dir.path() + u"/temp/"_qs;
        QDir().mkpath(work);
        BuildList_SetUp(list);
        BuildList_AppendSource(list, dir.path() + u"/words.txt"_qs, dir.path() + u"/words.qv5"_qs);
    }
    // Writes the source lines (from line 3) as the converted text and checks it for row 1.
    DupOutcome check(const std::vector<std::string> &lines)
    {
        // Each call overwrites the same converted text, so a second check in one test sees only
        // its own lines.
        dictbuildtest::writeFile(text(), QByteArray::fromStdString(diccreate_test::source(lines)));
        // The check dictionary goes into the work folder under the source dictionary's file name,
        // so repeated checks reuse one name.
        return CheckDupRow(list, 1, text(), CheckDicPath(work, dir.path() + u"/words.qv5"_qs), nullptr);
    }
    // The text and the report share one base name and differ only in extension, which matches what
    // DupReportPath derives.
    QString text() const { return work + u"_words-00000000.txt"_qs; }
    QString report() const { return work + u"_words-00000000.tb2"_qs; }
    QString cell(const QString &caption) { return Spr_GetValue(list, Spr_FindCol(list, caption), 1); }

    QTemporaryDir dir;
    QString work;
    grid::GridModel list;
};

struct GroupCase {
    const char *name;
    std::vector<std::string> lines;  // from line 3
    std::u16string report;           // the report's lines, each ended by CR LF
};

TEST_F(DupCheck, ReportsEachHeadwordThatOneSideHoldsTwice)
{
    const GroupCase cases[] = {
        {"one Japanese notation in lines 3 and 7",
         {row({"", "電子", "", "", "electron"}), row({"", "計算", "", "", "compute"}),
          row({"", "入力", "", "", "input"}), row({"", "出力", "", "", "output"}),
          row({"", "電子", "", "", "electronic"})},
         u"電子\tB3, B7\t\r\n"},
        {"one term on each side is no duplicate",
         {row({"", "abc", "", "", "first"}), row({"", "二", "", "", "second"}), row({"", "三", "", "", "abc"})},
         u""},
        {"a standard notation that is also a synonym",
         {row({"", "歯車", "", "", "gear"}), row({"", "二", "", "", "two"}), row({"", "三", "", "", "three"}),
          row({"", "四", "", "", "four"}), row({"", "五", "", "", "five"}), row({"", "六", "", "", "six"}),
          row({"", "七", "", "ギア\\歯車\\", "seven"})},
         u"歯車\tB3, D9\t\r\n"},
        {"a stem equal to another headword is not counted",
         {row({"", "学ぶ", "", "", "study", "3"}), row({"", "鋲", "", "", "stud", "3"})},
         u""},
        {"synonyms that differ only in letter case are not one headword",
         {row({"", "一", "", "", "one", "", "", "", "Gear\\"}), row({"", "二", "", "", "two", "", "", "", "gear\\"})},
         u""},
        {"every English kind counts, in line order",
         {row({"", "一", "", "", "power"}), row({"", "二", "", "", "two", "", "power"}),
          row({"", "三", "", "", "three", "", "", "", "power\\"})},
         u"power\t\tE3, G4, I5\r\n"},
        {"both lists in full when one side is duplicated; katakana narrowed as stored",
         {row({"", "ガス", "", "", "gas"}), row({"", "ガス", "", "", "fuel"}), row({"", "三", "", "", "gas"}),
          row({"", "abc", "", "", "x"}), row({"", "abc", "", "", "abc"})},
         u"abc\tB6, B7\tE7\r\ngas\t\tE3, E5\r\nｶﾞｽ\tB3, B4\t\r\n"},
    };
    for (const GroupCase &c : cases) {
        SCOPED_TRACE(c.name);
        const DupOutcome outcome = check(c.lines);
        // An empty expected report means Clean, and any report line means Duplicates.
        EXPECT_EQ(outcome, c.report.empty() ? DupOutcome::Clean : DupOutcome::Duplicates);
        ASSERT_TRUE(QFileInfo::exists(report())) << "an empty report is still written";
        EXPECT_EQ(dictbuildtest::fileBytes(report()), cp932Bytes(QString::fromStdU16String(c.report)));
    }
}

// A link planted in the work folder in the report's place: the report replaces the link, and the file
// it names stays as it was.
TEST_F(DupCheck, TheReportIsNeverWrittenThroughALink)
{
    const QString elsewhere = dir.path() + u"/elsewhere.txt"_qs;
    dictbuildtest::writeFile(elsewhere, "not the report's");
    // The link is planted before the check, in the exact place where the report will be written.
    ASSERT_TRUE(QFile::link(elsewhere, report()));
    check({row({"", "電子", "", "", "electron"}), row({"", "電子", "", "", "electronic"})});
    // After the check, the report is a regular file with the expected content, and the linked file
    // keeps its own bytes.
    EXPECT_FALSE(QFileInfo(report()).isSymLink());
    EXPECT_EQ(dictbuildtest::fileBytes(report()), cp932Bytes(u"電子\tB3, B4\t\r\n"_qs));
    EXPECT_EQ(dictbuildtest::fileBytes(elsewhere), QByteArray("not the report's"));
}

TEST_F(DupCheck, TheRowTakesTheOutcome)
{
    const int32_t checkCol = Spr_FindCol(list, buildlist::k重複ﾁｪｯｸ);
    Spr_SetValue(list, checkCol, 1, u"処理中"_qs);
    Spr_SetValue(list, Spr_FindCol(list, buildlist::kｴﾗｰﾒｯｾｰｼﾞ), 1, u"前回のﾒｯｾｰｼﾞ"_qs);

    // Duplicates: the button, the value the caller put there underneath.
    ASSERT_EQ(check({row({"", "電子", "", "", "a"}), row({"", "電子", "", "", "b"})}), DupOutcome::Duplicates);
    // With duplicates, the check cell becomes a button captioned 重複有り, while its value stays the
    // "処理中" set above.
    EXPECT_EQ(list.cellType(checkCol, 1), grid::CellType::Button);
    EXPECT_EQ(list.format(checkCol, 1).buttonCaption, u"重複有り"_qs);
    EXPECT_EQ(cell(buildlist::k重複ﾁｪｯｸ), u"処理中"_qs);
    // The row is unticked, and the earlier message is replaced by the check error.
    EXPECT_EQ(cell(buildlist::k作業対象), u"0"_qs);
    EXPECT_EQ(cell(buildlist::kｴﾗｰﾒｯｾｰｼﾞ), u"辞書重複ﾁｪｯｸｴﾗｰ。"_qs);

    // Clean again: the button goes, the old message stays.
    Spr_SetValue(list, Spr_FindCol(list, buildlist::kｴﾗｰﾒｯｾｰｼﾞ), 1, u"前回のﾒｯｾｰｼﾞ"_qs);
    // 電子 and 原子 are different headwords, so this check is clean.
    ASSERT_EQ(check({row({"", "電子", "", "", "a"}), row({"", "原子", "", "", "b"})}), DupOutcome::Clean);
    EXPECT_EQ(list.cellType(checkCol, 1), grid::CellType::Edit);
    // A clean result removes the cell's own format entirely, not just its button type.
    EXPECT_FALSE(list.hasOwnFormat(checkCol, 1));
    EXPECT_EQ(cell(buildlist::k重複ﾁｪｯｸ), u"OK"_qs);
    EXPECT_EQ(cell(buildlist::k作業対象), u"1"_qs);
    EXPECT_EQ(cell(buildlist::kｴﾗｰﾒｯｾｰｼﾞ), u"前回のﾒｯｾｰｼﾞ"_qs);

    // No valid entry: no check dictionary, an error that names what is wrong with the lines; an
    // older report stays.
    const QByteArray before = dictbuildtest::fileBytes(report());
    ASSERT_EQ(check({row({"よみだけ"}), row({"", "電子"})}), DupOutcome::Failed);
    EXPECT_EQ(cell(buildlist::k重複ﾁｪｯｸ), u"ｴﾗｰ"_qs);
    EXPECT_EQ(cell(buildlist::k作業対象), u"0"_qs);
    EXPECT_EQ(cell(buildlist::kｴﾗｰﾒｯｾｰｼﾞ),
              u"辞書重複ﾁｪｯｸｴﾗｰ。\n[3] 行目：　日本語標準表記なし。\n[4] 行目：　英語標準表記１なし。"_qs);
    EXPECT_EQ(dictbuildtest::fileBytes(report()), before);
}

TEST_F(DupCheck, AnOlderCheckDictionaryIsReplaced)
{
    // This first check leaves a check dictionary with two 電子 entries under the same name the next
    // check uses.
    ASSERT_EQ(check({row({"", "電子", "", "", "a"}), row({"", "電子", "", "", "b"})}), DupOutcome::Duplicates);
    // The same name again, now without duplicates: the walk reads the new dictionary alone.
    ASSERT_EQ(check({row({"", "電子", "", "", "a"})}), DupOutcome::Clean);
    // An empty report shows that the second walk saw only its one entry, not the two from the
    // older dictionary.
    EXPECT_EQ(dictbuildtest::fileBytes(report()), QByteArray());
}

TEST(ApiFindDuplicates, AMissingDictionaryIsAFailureAndWritesNoReport)
{
    QTemporaryDir dir;
    grid::GridModel report;
    DupReport_SetUp(report);
    // A missing dictionary gives -1, and no report file is created.
    EXPECT_EQ(Api_FindDuplicates(report, dir.path() + u"/none.qv5"_qs, dir.path() + u"/r.tb2"_qs), -1);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/r.tb2"_qs));
}

TEST(DupReportPaths, FromTheTextAndTheDictionary)
{
    // Only the extension changes, from .txt to .tb2, and the folder stays the same.
    EXPECT_EQ(DupReportPath(u"/d/temp/_words-1a2b3c4d.txt"_qs), u"/d/temp/_words-1a2b3c4d.tb2"_qs);
    // The dictionary keeps its file name and moves into the work folder, which is given with a
    // trailing slash.
    EXPECT_EQ(CheckDicPath(u"/d/temp/"_qs, u"/x/y/辞書.qv5"_qs), u"/d/temp/辞書.qv5"_qs);
}

}  // namespace
