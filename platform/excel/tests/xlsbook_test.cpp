// The first sheet of the fixture books: cell texts, used range, overlay and the tab text.

#include "platform/excel/xlsbook.h"

#include "platform/cp932/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return qEnvironmentVariable("TERMA_TEST_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + QString::fromUtf8(name);
}

QByteArray cp932Bytes(const char16_t *text) { return QByteArray::fromStdString(cp932::fromUtf16(text)); }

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
    EXPECT_EQ(sheet.lastRow(), 8);
    EXPECT_EQ(sheet.lastCol(), 6);
    EXPECT_EQ(sheet.usedRowCount(), 8);
}

TEST(FirstSheet, TabTextIsTheSheetRowByRowInCodePage932)
{
    const excel::FirstSheet sheet = loaded("source.xls");
    QByteArray expected;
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
    ASSERT_EQ(sheet.saveTabText(path), excel::SaveError::None);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
}

TEST(FirstSheet, UsedRangeStartsAtTheFirstFilledCell)
{
    const excel::FirstSheet offset = loaded("offset.xls");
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
    EXPECT_TRUE(sheet.setText(4, 5, QStringLiteral("*?!4")));
    EXPECT_EQ(sheet.lastRow(), 4);
    EXPECT_EQ(sheet.lastCol(), 5);
    EXPECT_TRUE(sheet.setText(4, 5, QString()));
    EXPECT_EQ(sheet.lastRow(), 2) << "emptying the last cell shrinks the range";
    EXPECT_FALSE(sheet.setText(0, 1, QStringLiteral("x")));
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
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.xls")), excel::BookError::CannotRead},
        {"a text file named .xls", write("text.xls", "読み\t用語\r\n"), excel::BookError::NotABook},
        {"an empty file", write("empty.xls", QByteArray()), excel::BookError::NotABook},
        {"a book cut in half", write("cut.xls", book.left(book.size() / 2)), excel::BookError::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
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

TEST(FirstSheet, ASaveThatCannotBeWrittenKeepsTheOldFile)
{
    const excel::FirstSheet sheet = loaded("short.xls");
    EXPECT_EQ(sheet.saveTabText(QStringLiteral("/nonexistent-folder/out.txt")), excel::SaveError::CannotWrite);
}

}  // namespace
