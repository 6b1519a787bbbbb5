// The conversion of the sources: a fixture book byte for byte with its marks, text sources, the
// preparation of a run and the failures that must never pass as an empty source.

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/clsNarrow.h"
#include "tools/dictbuild/sourceConvert.h"
#include "tools/dictbuild/sourceNames.h"
#include "tools/dictbuild/tests/test_support.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"
#include "platform/excel/compoundfile.h"
#include "platform/excel/tests/bookbuilder.h"
#include "testsupport/file_size_limit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using dictbuildtest::book;
using dictbuildtest::cp932Bytes;

namespace {

// Builds the bytes a converted text is expected to hold: each line is encoded by cp932Bytes and
// ended with CRLF, so the comparison covers the line ends byte for byte as well as the text.
QByteArray lines(std::initializer_list<const char16_t *> texts)
{
    QByteArray out;
    for (const char16_t *line : texts) out += cp932Bytes(QString::fromUtf16(line)) + "\r\n";
    return out;
}

// Each test gets its own temporary directory, with a "temp/" work folder inside it, and one
// narrowing object from Api_NarrowInit that every conversion of the test passes to ConvertSource.
class Convert : public ::testing::Test {
protected:
    // The work folder is made before any conversion writes into it; the unwritable case below
    // passes a folder that was never made instead.
    void SetUp() override { work = dir.path() + QStringLiteral("/temp/"), QDir().mkpath(work); }
    // The flag defaults to 1, under which empty or blank cells of B and E get marks; 0 leaves them
    // empty, as WithoutTheBoxEmptyCellsStayEmpty shows.
    ConvertResult convert(const QString &source, int16_t flag = 1)
    {
        return ConvertSource(source, work, flag, *narrow);
    }

    QTemporaryDir dir;
    QString work;
    std::unique_ptr<clsNarrow> narrow = Api_NarrowInit();
};

TEST_F(Convert, ABookBecomesItsNarrowedTextWithMarksInBAndE)
{
    const ConvertResult result = convert(book("source.xls"));
    ASSERT_TRUE(result);
    // The text is written into the work folder under WorkTextPath, not beside the source.
    EXPECT_EQ(result.path, WorkTextPath(work, book("source.xls")));
    // Line n is sheet row n; rows 1 and 2 get no marks, every later row up to the last used one does
    // where B or E is empty or blank, the empty row 7 included.
    EXPECT_EQ(dictbuildtest::fileBytes(result.path),
              lines({
                  u"QV5辞書ｿｰｽ\t\t\t\t\t",
                  u"読み\t日本語標準表記\t品詞\t日本語同義語\t英語標準表記1\t品詞",
                  u"ようご\tABC用語ｶﾀｶﾅ\t42\t\"say \"\"hi\"\"\"\tterm ～ “q”\t",
                  u"\t*?!4\t3.25\t2024/3/5\tonly english\t",
                  u"\t日本語だけ\tTRUE\ta b c\t*?!5\t",
                  u"\t*?!6\t3\txy\t*?!6\tTRUE",
                  u"\t*?!7\t\t\t*?!7\t",
                  u"\tx?y\t-7\t0.1\t123456789012\t",
              }));
}

TEST_F(Convert, TheLibraryBuildsTheConvertedBookWithSheetRowsAsEntryNumbers)
{
    // entries.xls is converted first and the library then builds from the text, so the marks are
    // what let rows without a notation still become entries.
    const ConvertResult result = convert(book("entries.xls"));
    ASSERT_TRUE(result);
    // The dictionary is placed in the test's directory itself, outside the work folder.
    const QString dictionary = dir.filePath(QStringLiteral("check.qv5"));
    DicCreateSummary summary;
    // Btr_DicCreate returns 0 on success; on failure the summary's messages are printed to say
    // why.
    ASSERT_EQ(Btr_DicCreate(1, result.path, dictionary, summary), 0) << summary.Messages.toStdString();
    EXPECT_EQ(summary.LineCount, 6) << "rows 3 to 8, every one with both notations or their marks";
    EXPECT_EQ(summary.JeCount, 6);
    PosBlock pos;
    ASSERT_EQ(Btr_Open(dictionary, pos), 0);
    DicFields fields;
    int16_t length = 0;
    struct Case {
        const char *name;
        QString headword, je, no;
    };
    // Each case looks a headword up on the side the je value names ("0" for the Japanese records,
    // "1" for the English, as the cases pair them) and expects the sheet row as a seven-digit
    // entry number; row 3 gives "0000003".
    const Case cases[] = {
        {"narrowed notation of row 3", QStringLiteral("ﾃﾞﾝｼ"), QStringLiteral("0"), QStringLiteral("0000003")},
        {"row 4 without reading", QStringLiteral("computer"), QStringLiteral("1"), QStringLiteral("0000004")},
        {"the mark of row 5 stands for its English notation", QStringLiteral("*?!5"), QStringLiteral("1"),
         QStringLiteral("0000005")},
        {"the mark of row 6 stands for its Japanese notation", QStringLiteral("*?!6"), QStringLiteral("0"),
         QStringLiteral("0000006")},
        {"the empty row 7 is an entry of two marks", QStringLiteral("*?!7"), QStringLiteral("0"),
         QStringLiteral("0000007")},
        {"narrowed English notation of row 8", QStringLiteral("machine"), QStringLiteral("1"),
         QStringLiteral("0000008")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Btr_FindByMidashi(pos, fields, length, c.headword, c.je), 0);
        EXPECT_EQ(fields.No, c.no);
    }
    // The position block opened by Btr_Open is closed once every lookup is done.
    Btr_Close(pos);
}

TEST_F(Convert, WithoutTheBoxEmptyCellsStayEmpty)
{
    // With the flag at 0, row 4's empty B cell stays empty, so its line starts with two tabs
    // before 3.25.
    const ConvertResult result = convert(book("source.xls"), 0);
    ASSERT_TRUE(result);
    const QByteArray text = dictbuildtest::fileBytes(result.path);
    EXPECT_FALSE(text.contains("*?!"));
    EXPECT_TRUE(text.contains(cp932Bytes(QStringLiteral("\r\n\t\t3.25\t"))));
}

TEST_F(Convert, MarksStandInSheetColumnsAndRowsWhereverTheUsedRangeStarts)
{
    // Column A and rows 1 and 2 are empty: the used range starts at B3.
    const ConvertResult result = convert(book("offset.xls"));
    ASSERT_TRUE(result);
    // Marks carry sheet row numbers, not line numbers: the second line of the used range B3 is
    // sheet row 4 and gets "*?!4". Column A keeps its leading empty field, and rows 1 and 2 stay
    // as empty lines.
    EXPECT_EQ(dictbuildtest::fileBytes(result.path),
              lines({u"\t\t\t\t", u"\t\t\t\t", u"\tb3\t\t\te3", u"\t*?!4\tc4\t\t*?!4", u"\tb5\t\t\t*?!5"}));
}

// A stray cell far down the sheet: the entries end with the last row that holds a headword, not with
// the stray cell's row.
TEST_F(Convert, MarksAndLinesStopAtTheLastRowWithAHeadword)
{
    using namespace booktest;
    // label8 takes a zero-based row and column, so label8(2, 1, ...) fills B3 and label8(3, 4,
    // ...) fills E4. The dimension claims 65536 rows, and the stray cell sits in the sheet's last
    // row.
    const QByteArray sheet = dimension(true, 65536, 5) + label8(0, 0, u"head"_qs) + label8(1, 0, u"captions"_qs) +
                             label8(2, 1, u"電子"_qs) + label8(2, 4, u"electron"_qs) + label8(3, 4, u"output"_qs) +
                             label8(4, 0, u"reading"_qs) + label8(65535, 0, u"stray"_qs);
    const QString path = dir.filePath(QStringLiteral("stray.xls"));
    // The workbook stream is wrapped in a compound file so that it is read the way a saved .xls
    // is.
    dictbuildtest::writeFile(path, excel::detail::compoundFileOf(workbook(true, {}, {sheet})));
    const ConvertResult result = convert(path);
    ASSERT_TRUE(result);
    // Row 5 holds only column A and no headword, so the text ends at row 4: B4 is empty and gets
    // "*?!4", and neither row 5 nor the stray row gets a line.
    EXPECT_EQ(dictbuildtest::fileBytes(result.path),
              lines({u"head\t\t\t\t", u"captions\t\t\t\t", u"\t電子\t\t\telectron", u"\t*?!4\t\t\toutput"}));
}

TEST_F(Convert, ABookWithoutDataRowsGetsNoMarks)
{
    const ConvertResult result = convert(book("short.xls"));
    ASSERT_TRUE(result);
    // short.xls has only the two caption rows, so nothing is marked.
    EXPECT_EQ(dictbuildtest::fileBytes(result.path), lines({u"head\t", u"\tcaptions"}));
}

TEST_F(Convert, ATextSourceIsCopiedAndNarrowedWithoutMarks)
{
    const QString source = dir.filePath(QStringLiteral("語彙.txt"));
    const QByteArray original = cp932Bytes(QStringLiteral("h1\r\nh2\r\nよみ\t\tＮＯＴＥ～\t\t\r\n"));
    dictbuildtest::writeFile(source, original);
    const ConvertResult result = convert(source);
    ASSERT_TRUE(result);
    // Full-width ＮＯＴＥ is narrowed to NOTE while the kana and ～ stay, and the empty fields get no
    // marks, because marks are only made for books.
    EXPECT_EQ(dictbuildtest::fileBytes(result.path), cp932Bytes(QStringLiteral("h1\r\nh2\r\nよみ\t\tNOTE～\t\t\r\n")));
    EXPECT_EQ(dictbuildtest::fileBytes(source), original) << "the source itself is not touched";
}

TEST_F(Convert, FailuresAreReportedAndLeaveNoOldText)
{
    const QString textNamedBook = dir.filePath(QStringLiteral("plain.xls"));
    dictbuildtest::writeFile(textNamedBook, "not a book");
    // An older text of that source must not survive a failed conversion.
    dictbuildtest::writeFile(WorkTextPath(work, textNamedBook), "old text");
    struct Case {
        const char *name;
        QString source;
        ConvertError error;
    };
    const Case cases[] = {
        {"no source", dir.filePath(QStringLiteral("none.xls")), ConvertError::NoSource},
        {"a text named .xls is no book", textNamedBook, ConvertError::CannotRead},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertResult result = convert(c.source);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result);
        // A failed result may carry no path; when it does carry one, nothing may exist there, so
        // the old text is gone.
        if (!result.path.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(result.path));
        }
    }
    // A work folder that does not exist makes the write fail, and the message must start with the
    // work-folder text.
    const ConvertResult unwritable =
        ConvertSource(book("short.xls"), dir.filePath(QStringLiteral("missing/")), 1, *narrow);
    EXPECT_EQ(unwritable.error, ConvertError::CannotWrite);
    EXPECT_TRUE(unwritable.message.startsWith(u"作業ﾌｫﾙﾀﾞに書き込めませんでした。\n"_qs))
        << unwritable.message.toStdString();
    EXPECT_GT(unwritable.message.size(), 19) << "the system's reason follows";
}

// A disk that takes only part of the text: no cut-off text is ever built from.
TEST_F(Convert, AConversionTheDiskTakesOnlyInPartFailsAndLeavesNoText)
{
    const QString source = dir.filePath(QStringLiteral("語彙.txt"));
    QByteArray original;
    for (int line = 0; line < 200; ++line)
        original += cp932Bytes(QStringLiteral("電子回路%1\telectronic circuit %1\t\t\t\r\n").arg(line));
    // The source is kept well over the 4096-byte limit, so the disk can take only part of its
    // text.
    ASSERT_GT(original.size(), 6000);
    dictbuildtest::writeFile(source, original);
    const QString text = WorkTextPath(work, source);
    dictbuildtest::writeFile(text, "old text");
    // Inside the limited run, only a CannotWrite result counts as 0. A result reported as
    // converted gives 1 and any other error gives 2, matching the failure message below.
    const int code = testsupport::runUnderFileSizeLimit(4096, [&] {
        const ConvertResult result = convert(source);
        return result.error == ConvertError::CannotWrite ? 0 : result ? 1 : 2;
    });
    EXPECT_EQ(code, 0) << "1: reported as converted, 2: another error";
    EXPECT_FALSE(QFileInfo::exists(text));
    // Not even a hidden partial file may remain in the work folder.
    EXPECT_EQ(QDir(work).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Convert, TwoSourcesOfOneNameKeepTheirOwnTexts)
{
    QDir().mkpath(dir.filePath(QStringLiteral("a")));
    QDir().mkpath(dir.filePath(QStringLiteral("b")));
    const QString a = dir.filePath(QStringLiteral("a/words.txt")), b = dir.filePath(QStringLiteral("b/words.txt"));
    dictbuildtest::writeFile(a, "a\r\n");
    dictbuildtest::writeFile(b, "b\r\n");
    // The two sources share the name words.txt in different folders, so their work texts must not
    // take the same path.
    const ConvertResult ra = convert(a), rb = convert(b);
    EXPECT_NE(ra.path, rb.path);
    EXPECT_EQ(dictbuildtest::fileBytes(ra.path), QByteArray("a\r\n"));
    EXPECT_EQ(dictbuildtest::fileBytes(rb.path), QByteArray("b\r\n"));
}

TEST_F(Convert, PreparationCountsTheDataRowsOfTickedBooks)
{
    const QString text = dir.filePath(QStringLiteral("t.txt"));
    dictbuildtest::writeFile(text, "a\r\nb\r\nc\r\n");
    grid::GridModel list;
    BuildList_SetUp(list);
    BuildList_AppendSource(list, book("source.xls"), QStringLiteral("/x/a.qv5"));
    BuildList_AppendSource(list, book("offset.xls"), QStringLiteral("/x/b.qv5"));
    BuildList_AppendSource(list, text, QStringLiteral("/x/c.qv5"));
    BuildList_AppendSource(list, book("short.xls"), QStringLiteral("/x/d.qv5"));
    BuildList_AppendSource(list, book("source.xls"), QStringLiteral("/x/e.qv5"));
    BuildList_AppendSource(list, dir.filePath(QStringLiteral("none.xls")), QStringLiteral("/x/f.qv5"));
    // Row 5, the second copy of source.xls, is unticked and so counts 0.
    Spr_SetValue(list, Spr_FindCol(list, buildlist::k作業対象), 5, QStringLiteral("0"));
    // PrepareSources returns one count per list row, with index 0 unused and left at 0.
    // source.xls's last used row 8 gives 8 - 2 = 6, and offset.xls's last row 5 gives 3.
    const std::vector<int32_t> rows = PrepareSources(list, work);
    // Sheet rows 3 to the last used row: 8 - 2 and 5 - 2; a text, a book without data rows, an
    // unticked row and a missing book count 0.
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 6, 3, 0, 0, 0, 0}));
    EXPECT_EQ(dictbuildtest::fileBytes(WorkCopyPath(work, book("source.xls"))),
              dictbuildtest::fileBytes(book("source.xls")))
        << "ticked books are copied into the work folder";
    EXPECT_FALSE(QFileInfo::exists(WorkCopyPath(work, text))) << "texts are not copied";
}

TEST_F(Convert, TheConversionReadsThePreparedCopy)
{
    const QString source = dir.filePath(QStringLiteral("book.xls"));
    ASSERT_TRUE(QFile::copy(book("short.xls"), source));
    grid::GridModel list;
    BuildList_SetUp(list);
    BuildList_AppendSource(list, source, QStringLiteral("/x/a.qv5"));
    // Preparing copies the ticked book to WorkCopyPath. The conversion below then gives
    // short.xls's two caption lines even though offset.xls now sits at the source path.
    PrepareSources(list, work);
    // The source changes after the run was prepared; the run converts what it counted.
    QFile::remove(source);
    ASSERT_TRUE(QFile::copy(book("offset.xls"), source));
    const ConvertResult result = convert(source);
    ASSERT_TRUE(result);
    EXPECT_EQ(dictbuildtest::fileBytes(result.path), lines({u"head\t", u"\tcaptions"}));
}

}  // namespace
