// Tab text: code page 932 lines of the data rows.

#include "platform/grid/gridfiles.h"
#include "platform/grid/tests/test_support.h"
#include "testsupport/qt_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using grid::FileError;
using grid::GridModel;

namespace {

// Three caption strings shared by the tests that build report grids and by the check that a load
// keeps the captions.
const QString kCaptions[] = {QStringLiteral("見出し語"), QStringLiteral("JJ重複箇所"), QStringLiteral("EE重複箇所")};

void report(GridModel &g, const QList<QStringList> &rows)
{
    gridtest::fill(g, {kCaptions[0], kCaptions[1], kCaptions[2]}, rows);
}

// No caption line is written; each row ends in CR LF, and an empty cell still writes its tab, so
// an empty middle cell leaves two tabs side by side.
TEST(TabText, WritesCp932LinesWithCrLfAndNoCaptions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_words.tb2"));
    GridModel g;
    report(g, {{QStringLiteral("電子"), QStringLiteral("B3, B7"), QString()},
               {QStringLiteral("ｱ"), QString(), QStringLiteral("E5")}});
    ASSERT_TRUE(grid::saveTabFile(g, path));
    // 電子 is 93 64 8E 71 in code page 932, the half-width ｱ is B1.
    EXPECT_EQ(gridtest::fileBytes(path), QByteArray("\x93\x64\x8E\x71\tB3, B7\t\r\n\xB1\t\tE5\r\n"));
}

// Cells holding tabs, line breaks and quotes must come back unchanged, and a row with all cells
// empty still counts, so the load gives three rows.
TEST(TabText, RoundTripKeepsCellsWithTabsBreaksAndQuotes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.tb2"));
    GridModel saved, loaded;
    const QList<QStringList> rows = {
        {QStringLiteral("a\tb"), QStringLiteral("行1\r\n行2"), QStringLiteral("\"引用\"")},
        {QString(), QStringLiteral("x\"y"), QStringLiteral("～")},
        {QString(), QString(), QString()},
    };
    report(saved, rows);
    ASSERT_TRUE(grid::saveTabFile(saved, path));
    // The grid to load into has the captions but no rows, so the caption check shows that the load
    // leaves the columns as they were.
    report(loaded, {});
    ASSERT_TRUE(grid::loadTabFile(loaded, path));
    ASSERT_EQ(loaded.maxRows(), 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(loaded.text(c, r), rows[r - 1][c - 1]) << c << "," << r;
    EXPECT_EQ(loaded.caption(2), kCaptions[1]) << "the load keeps the columns";
}

// The emoji has no code page 932 form, and the expected bytes show it written as a single question
// mark.
TEST(TabText, CharactersWithoutCp932FormBecomeQuestionMarks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.tb2"));
    GridModel g;
    gridtest::fill(g, {QStringLiteral("a")}, {{QStringLiteral("x😀y")}});
    ASSERT_TRUE(grid::saveTabFile(g, path));
    EXPECT_EQ(gridtest::fileBytes(path), QByteArray("x?y\r\n"));
}

// The file mixes LF and CR LF endings and its last line has no ending; the widest line has four
// cells, so the grid grows from two columns to four, the old row is replaced, and column 1 stays a
// check box column.
TEST(TabText, LoadAddsColumnsForWideLinesAndKeepsFormats)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.txt"));
    testsupport::writeFile(path, QByteArray("1\tb\tc\td\n0\r\nlast"));
    GridModel g;
    gridtest::fill(g, {QStringLiteral("作業対象"), QStringLiteral("B")}, {{QStringLiteral("old")}});
    grid::CellFormat check;
    check.type = grid::CellType::CheckBox;
    g.setColumnFormat(1, check);
    ASSERT_TRUE(grid::loadTabFile(g, path));
    EXPECT_EQ(g.maxCols(), 4);
    EXPECT_EQ(g.maxRows(), 3);
    EXPECT_EQ(gridtest::columnTexts(g, 1), QStringLiteral("1,0,last"));
    EXPECT_EQ(g.cellType(1, 1), grid::CellType::CheckBox);
    EXPECT_EQ(g.text(4, 1), QStringLiteral("d"));
}

// An empty file loads as zero rows and leaves the three columns as they were.
TEST(TabText, EmptyFileGivesNoRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.tb2"));
    testsupport::writeFile(path, QByteArray());
    GridModel g;
    report(g, {{QStringLiteral("a")}});
    ASSERT_TRUE(grid::loadTabFile(g, path));
    EXPECT_EQ(g.maxRows(), 0);
    EXPECT_EQ(g.maxCols(), 3);
}

// Each damaged or foreign file must report its own error and leave the one row "keep", "me" in
// place.
TEST(TabText, DamagedOrForeignFilesChangeNothing)
{
    struct Bad {
        const char *name;
        QByteArray bytes;
        FileError error;
    };
    const Bad cases[] = {
        {"quoted cell never closed", QByteArray("a\t\"open\r\nb\r\n"), FileError::Damaged},
        {"text after a closing quote", QByteArray("\"a\"b\r\n"), FileError::Damaged},
        {"binary file", QByteArray("a\0b", 3), FileError::NotAListFile},
        {"bytes that are no CP932", QByteArray("\x85\x40\r\n"), FileError::NotAListFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.tb2"));
        testsupport::writeFile(path, c.bytes);
        GridModel g;
        report(g, {{QStringLiteral("keep"), QStringLiteral("me")}});
        const auto result = grid::loadTabFile(g, path);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(g.maxRows(), 1);
        EXPECT_EQ(g.text(1, 1), QStringLiteral("keep"));
    }
    // A path that cannot be opened reports CannotRead rather than a damaged or foreign file.
    GridModel g;
    EXPECT_EQ(grid::loadTabFile(g, QStringLiteral("/nonexistent/x.tb2")).error, FileError::CannotRead);
}

}  // namespace
