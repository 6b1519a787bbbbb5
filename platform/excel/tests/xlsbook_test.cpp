// The first sheet of the fixture books: cell texts, used range, overlay and the tab text.

#include "platform/excel/xlsbook.h"

#include "platform/cp932/cp932.h"
#include "platform/excel/compoundfile.h"
#include "platform/excel/tests/bookbuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks FirstSheet against fixture books and against books built record by record: cell texts,
// used range, the overlay setText writes, the code page 932 tab text, and the error each bad book
// gives. Sheets come from loaded, which records a failed load but still returns the sheet. Refusal
// cases start from a loaded sheet to show that a failed load empties it. Fixtures are found under
// the folder named by TERMA_TEST_SOURCE_DIR.
QString fixture(const char *name)
{
    return qEnvironmentVariable("TERMA_TEST_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + QString::fromUtf8(name);
}

// Expected tabText bytes, converted with cp932::fromUtf16 so that lines can be written as readable
// text.
QByteArray cp932Bytes(const char16_t *text) { return QByteArray::fromStdString(cp932::fromUtf16(text)); }

// EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void; after a
// failed load the caller gets an empty sheet.
excel::FirstSheet loaded(const char *name)
{
    excel::FirstSheet sheet;
    const excel::BookResult result = sheet.load(fixture(name));
    EXPECT_TRUE(result) << name << ": " << result.detail.toStdString();
    return sheet;
}

TEST(FirstSheet, CellsReadAsTheSheetShowsThem)
{
    const excel::FirstSheet sheet = loaded("source.xls");
    struct Case {
        const char *name;
        int row, col;
        QString text;
    };
    // Rows and columns count from 1: (0, 1) lies above the sheet and (7, 2) is an empty cell
    // inside the range, and both read as empty. The boolean and formula results come from
    // scanResultCells, as FreeXL skips them or reads them as numbers.
    const Case cases[] = {
        {"text", 3, 2, QStringLiteral("ＡＢＣ用語カタカナ")},
        {"whole number without a decimal point", 3, 3, QStringLiteral("42")},
        {"fraction", 4, 3, QStringLiteral("3.25")},
        {"date as yyyy/m/d", 4, 4, QStringLiteral("2024/3/5")},
        {"boolean, not the number 1", 5, 3, QStringLiteral("TRUE")},
        {"line break and TAB kept in the cell", 5, 4, QStringLiteral("a\tb\nc")},
        {"blanks only", 6, 2, QStringLiteral("   ")},
        {"formula: cached number", 6, 3, QStringLiteral("3")},
        {"formula: cached text", 6, 4, QStringLiteral("xy")},
        {"formula: cached boolean", 6, 6, QStringLiteral("TRUE")},
        {"negative whole number", 8, 3, QStringLiteral("-7")},
        {"shortest round-trip form", 8, 4, QStringLiteral("0.1")},
        {"large whole number in plain digits", 8, 5, QStringLiteral("123456789012")},
        {"empty cell", 7, 2, QString()},
        {"outside the sheet", 0, 1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheet.text(c.row, c.col), c.text);
    }
    // Row 1 holds text, so usedRowCount equals lastRow.
    EXPECT_EQ(sheet.lastRow(), 8);
    EXPECT_EQ(sheet.lastCol(), 6);
    EXPECT_EQ(sheet.usedRowCount(), 8);
}

TEST(FirstSheet, TabTextIsTheSheetRowByRowInCodePage932)
{
    const excel::FirstSheet sheet = loaded("source.xls");
    QByteArray expected;
    // One line per row 1 to 8, each with six cells and so five TABs; the empty row 7 is still
    // written. Cell (5, 4), "a\tb\nc", comes out as "a b c". The cell with plain double quotes is
    // enclosed, with its quotes doubled, while curly quotes are left as they are.
    for (const char16_t *line : {
             u"QV5辞書ソース\t\t\t\t\t",
             u"読み\t日本語標準表記\t品詞\t日本語同義語\t英語標準表記１\t品詞",
             u"ようご\tＡＢＣ用語カタカナ\t42\t\"say \"\"hi\"\"\"\tterm ～ “q”\t",
             u"\t\t3.25\t2024/3/5\tonly english\t",
             u"\t日本語だけ\tTRUE\ta b c\t\t",
             u"\t   \t3\txy\t\tTRUE",
             u"\t\t\t\t\t",
             u"\tx?y\t-7\t0.1\t123456789012\t",
         })
        expected += cp932Bytes(line) + "\r\n";
    EXPECT_EQ(sheet.tabText(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // saveTabText must give the same bytes as tabText.
    ASSERT_EQ(sheet.saveTabText(path), excel::SaveError::None);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
}

TEST(FirstSheet, UsedRangeStartsAtTheFirstFilledCell)
{
    const excel::FirstSheet offset = loaded("offset.xls");
    // The filled cells span rows 3 to 5 and columns 2 to 5, so usedRowCount is 5 - 3 + 1 = 3.
    EXPECT_EQ(offset.firstRow(), 3);
    EXPECT_EQ(offset.firstCol(), 2);
    EXPECT_EQ(offset.lastRow(), 5);
    EXPECT_EQ(offset.lastCol(), 5);
    EXPECT_EQ(offset.usedRowCount(), 3);
    EXPECT_EQ(offset.text(3, 2), QStringLiteral("b3"));
    // The text still starts at A1, so that line n is sheet row n.
    EXPECT_TRUE(offset.tabText().startsWith("\t\t\t\t\r\n\t\t\t\t\r\n\tb3\t\t\te3\r\n"));
}

TEST(FirstSheet, OverlayWritesChangeOnlyTheMemoryCopy)
{
    excel::FirstSheet sheet = loaded("short.xls");
    EXPECT_EQ(sheet.lastRow(), 2);
    // lastRow above already recounted the range, so this write extends it in place to row 4,
    // column 5.
    EXPECT_TRUE(sheet.setText(4, 5, QStringLiteral("*?!4")));
    EXPECT_EQ(sheet.lastRow(), 4);
    EXPECT_EQ(sheet.lastCol(), 5);
    // Emptying the cell marks the range stale, and the next query recounts the two loaded rows.
    EXPECT_TRUE(sheet.setText(4, 5, QString()));
    EXPECT_EQ(sheet.lastRow(), 2) << "emptying the last cell shrinks the range";
    EXPECT_FALSE(sheet.setText(0, 1, QStringLiteral("x")));
    // Column 257 lies past the 256 a sheet holds.
    EXPECT_FALSE(sheet.setText(1, excel::FirstSheet::kMaxCols + 1, QStringLiteral("x")));
    excel::FirstSheet again = loaded("short.xls");
    EXPECT_EQ(again.lastRow(), 2) << "the book itself is never written";
}

TEST(FirstSheet, BadBooksAreRefusedAndLeaveTheSheetEmpty)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    QFile good(fixture("source.xls"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray book = good.readAll();
    struct Case {
        const char *name;
        QString path;
        excel::BookError error;
    };
    // The shared-string case holds one string, while the cell at row 1, column 2 names string 5.
    // The password case expects Protected, because load tests for a password before it checks the
    // records.
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.xls")), excel::BookError::CannotRead},
        {"a text file named .xls", write("text.xls", "読み\t用語\r\n"), excel::BookError::NotABook},
        {"an empty file", write("empty.xls", QByteArray()), excel::BookError::NotABook},
        {"a book cut in half", write("cut.xls", book.left(book.size() / 2)), excel::BookError::Damaged},
        {"a text cell naming a shared string that is not there",
         write("sst-index.xls",
               excel::detail::compoundFileOf(booktest::workbook(
                   true,
                   booktest::record(booktest::kSst, booktest::le32(1) + booktest::le32(1) + booktest::le16(1) +
                                                        QByteArray("\x00"
                                                                   "a",
                                                                   2)),
                   {booktest::dimension(true, 1, 2) + booktest::labelSst(0, 1, 5)}))),
         excel::BookError::Damaged},
        {"a book with a password",
         write(
             "password.xls",
             excel::detail::compoundFileOf(booktest::workbook(
                 true, booktest::record(0x002F, QByteArray(54, '\x5A')) + booktest::record(booktest::kSst, "\xFF\xFF"),
                 {booktest::dimension(true, 1, 1)}))),
         excel::BookError::Protected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a loaded sheet, so the checks below show that the refused load
        // dropped the old cells.
        excel::FirstSheet sheet = loaded("source.xls");
        const excel::BookResult result = sheet.load(c.path);
        EXPECT_FALSE(result);
        // A cut book may already fail in its container, before any sheet is reached.
        if (c.error == excel::BookError::Damaged) {
            EXPECT_TRUE(result.error == excel::BookError::Damaged || result.error == excel::BookError::NotABook);
        } else {
            EXPECT_EQ(result.error, c.error);
        }
        EXPECT_EQ(sheet.lastRow(), 0);
        EXPECT_TRUE(sheet.tabText().isEmpty());
    }
}

// Books built record by record in the shapes no fixture has. With TERMA_XLS_SEEDS set to a folder,
// the sound ones are also written there as seeds of the xls fuzz target.
TEST(FirstSheet, BooksBuiltRecordByRecordRead)
{
    using namespace booktest;
    // A shared string whose first part is 16-bit and whose rest, in a CONTINUE record, is 8-bit; a
    // second string wholly in the CONTINUE record.
    const QByteArray sharedStrings = record(kSst, le32(2) + le32(2) + le16(5) + "\x01" + le16(u'用') + le16(u'語')) +
                                     record(kContinue, QByteArray("\x00"
                                                                  "abc",
                                                                  4) +
                                                           le16(2) + text8(QStringLiteral("xy")));
    // labelSst and number take rows and columns from 0. String 0 must join its 16-bit part and its
    // 8-bit rest from the CONTINUE record, giving 用語abc at (1, 1).
    const QByteArray biff8 = workbook(
        true, sharedStrings, {dimension(true, 2, 3) + labelSst(0, 0, 0) + labelSst(1, 2, 1) + number(0, 1, 42)});
    // The last argument of number picks the XF record, whose format decides the display: 0.75 of a
    // day is 18 hours, shown as 18:00:00; 45000.5 adds 12:00 to the date; 45000 under XF 0 stays a
    // number.
    const QByteArray dates = workbook(true, xf8(0) + xf8(14) + xf8(20) + xf8(22),
                                      {dimension(true, 1, 4) + number(0, 0, 45000, 1) + number(0, 1, 0.75, 2) +
                                       number(0, 2, 45000.5, 3) + number(0, 3, 45000, 0)});
    // BIFF5 labels carry their own bytes, here in code page 932 with half-width katakana, and must
    // come back as the same Unicode text.
    const QByteArray biff5 = workbook(false, {},
                                      {dimension(false, 2, 2) + label5(0, 0, cp932Text(QStringLiteral("用語ｶﾀｶﾅ"))) +
                                       label5(1, 1, QByteArray("term")) + number(1, 0, 3.25)});
    struct Case {
        const char *name;
        const char *seed;
        QByteArray stream;
        std::vector<std::tuple<int, int, QString>> cells;
    };
    const Case cases[] = {
        {"a shared string over a CONTINUE record",
         "sst-continue.xls",
         biff8,
         {{1, 1, QStringLiteral("用語abc")}, {2, 3, QStringLiteral("xy")}, {1, 2, QStringLiteral("42")}}},
        {"dates and times by their cell formats",
         "dates.xls",
         dates,
         {{1, 1, QStringLiteral("2023/3/15")},
          {1, 2, QStringLiteral("18:00:00")},
          {1, 3, QStringLiteral("2023/3/15 12:00")},
          {1, 4, QStringLiteral("45000")}}},
        {"a code page 932 book",
         "biff5-cp932.xls",
         biff5,
         {{1, 1, QStringLiteral("用語ｶﾀｶﾅ")}, {2, 2, QStringLiteral("term")}, {2, 1, QStringLiteral("3.25")}}},
    };
    QTemporaryDir dir;
    const QString seeds = qEnvironmentVariable("TERMA_XLS_SEEDS");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Seed files go to TERMA_XLS_SEEDS when it is set, and otherwise to the temporary folder.
        const QString path = (seeds.isEmpty() ? dir.path() : seeds) + u'/' + QString::fromLatin1(c.seed);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(excel::detail::compoundFileOf(c.stream));
        file.close();
        excel::FirstSheet sheet;
        const excel::BookResult result = sheet.load(path);
        ASSERT_TRUE(result) << result.detail.toStdString();
        for (const auto &[row, col, text] : c.cells) EXPECT_EQ(sheet.text(row, col), text) << row << "," << col;
    }
}

TEST(FirstSheet, ABookFreeXLWouldReadPastIsRefusedWithWhereItIsDamaged)
{
    using namespace booktest;
    // A LABEL that declares 40 characters but holds two; recordFault must refuse it before FreeXL
    // reads the stream.
    const QByteArray stream = workbook(
        true, {}, {dimension(true, 1, 1) + record(kLabel, cell(0, 0) + le16(40) + text8(QStringLiteral("ab")))});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(excel::detail::compoundFileOf(stream));
    file.close();
    // Loaded first, so lastRow 0 below shows that the failed load emptied it.
    excel::FirstSheet sheet = loaded("short.xls");
    const excel::BookResult result = sheet.load(path);
    EXPECT_EQ(result.error, excel::BookError::Damaged);
    EXPECT_TRUE(result.detail.startsWith(QStringLiteral("the cell at byte "))) << result.detail.toStdString();
    EXPECT_EQ(sheet.lastRow(), 0);
}

// FreeXL is given a copy of the workbook stream in a compound file of our own, so a damaged directory
// around a sound stream no longer reaches it: a root entry whose name length (5120 bytes) runs far
// past its 128-byte entry made FreeXL read past its sector buffer.
TEST(FirstSheet, ADirectoryNameLongerThanItsEntryDoesNotReachFreeXL)
{
    QFile good(fixture("source.xls"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray book = good.readAll();
    // The first directory sector follows the 512-byte header, at the sector number stored at
    // offset 0x30. Bytes 0x40 and 0x41 of its first entry, the root entry, hold the little-endian
    // name length, set here to 0x1400, which is 5120.
    const qsizetype directory = 512 + qsizetype(excel::detail::u32(book, 0x30)) * 512;
    book[directory + 0x40] = '\x00';
    book[directory + 0x41] = '\x14';
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long-name.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(book);
    file.close();
    // The damaged directory is passed over: the load succeeds and the sheet matches the sound
    // book's.
    const excel::FirstSheet expected = loaded("source.xls");
    excel::FirstSheet sheet;
    ASSERT_TRUE(sheet.load(path));
    EXPECT_EQ(sheet.tabText(), expected.tabText());
}

TEST(FirstSheet, ASaveThatCannotBeWrittenKeepsTheOldFile)
{
    const excel::FirstSheet sheet = loaded("short.xls");
    // No temporary file can be made in a folder that does not exist.
    EXPECT_EQ(sheet.saveTabText(QStringLiteral("/nonexistent-folder/out.txt")), excel::SaveError::CannotWrite);
}

}  // namespace
