// The list windows' grid procedures: row moves, block deletes, column fills, fitted heights, and list
// files with their kind and version.

#include "common/mdlSpr.h"
#include "testsupport/qt_print.h"

#include "platform/grid/gridfiles.h"
#include "platform/host/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using grid::GridModel;

namespace {

const QString kName = QStringLiteral("名前");
const QString kButton = QStringLiteral("起動");

// A list in small: a check box, a name, a button column and the version column, rows a1..aN.
void makeList(GridModel &g, int rows)
{
    // The last column carries the version caption that the list-file save and load look for.
    const QStringList captions = {QStringLiteral("作業対象"), kName, kButton, SprVersionCaption};
    g.setMaxCols(int32_t(captions.size()));
    for (int c = 1; c <= captions.size(); ++c) g.setCaption(c, captions[c - 1]);
    grid::CellFormat check;
    check.type = grid::CellType::CheckBox;
    g.setColumnFormat(1, check);
    grid::CellFormat button;
    button.type = grid::CellType::Button;
    button.buttonCaption = kButton;
    g.setColumnFormat(3, button);
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        // Odd rows are ticked and even rows are not, so the ticks show which rows moved.
        g.setValue(1, r, r % 2 ? QStringLiteral("1") : QStringLiteral("0"));
        g.setValue(2, r, QStringLiteral("a%1").arg(r));
    }
}

QStringList names(GridModel &g)
{
    QStringList out;
    // Reads the name column of rows 1 to maxRows.
    for (int r = 1; r <= g.maxRows(); ++r) out << g.value(2, r);
    return out;
}

struct MoveCase {
    const char *name;
    int first, last;  // the selected rows; 0: nothing selected
    int16_t direction;
    QStringList names;
    int selected;  // the selected row afterwards; 0: as before
};

// Direction 0 moves up and any other value moves down; a move off either end, a block of rows or
// no selection leaves the list and its selection unchanged.
const MoveCase kMoves[] = {
    {"row 2 up", 2, 2, 0, {"a2", "a1", "a3", "a4"}, 1},
    {"row 2 down (any flag but 0)", 2, 2, 7, {"a1", "a3", "a2", "a4"}, 3},
    {"first row up: unchanged", 1, 1, 0, {"a1", "a2", "a3", "a4"}, 0},
    {"last row down: unchanged", 4, 4, 1, {"a1", "a2", "a3", "a4"}, 0},
    {"a block of rows: unchanged", 2, 3, 1, {"a1", "a2", "a3", "a4"}, 0},
    {"nothing selected: unchanged", 0, 0, 1, {"a1", "a2", "a3", "a4"}, 0},
};

TEST(SprMoveRow, MovesTheOneSelectedRow)
{
    for (const MoveCase &c : kMoves) {
        SCOPED_TRACE(c.name);
        GridModel g;
        makeList(g, 4);
        // A first row of 0 leaves the grid with nothing selected.
        if (c.first) g.selectRows(c.first, c.last);
        Spr_MoveRow(g, c.direction);
        EXPECT_EQ(names(g), c.names);
        if (c.selected) {
            EXPECT_EQ(g.selBlockRow(), c.selected);
            EXPECT_EQ(g.selBlockRow2(), c.selected);
        } else {
            // A refused move keeps the selection where it was, checked by its first row.
            EXPECT_EQ(g.selBlockRow(), c.first);
        }
    }
}

TEST(SprMoveRow, RepeatedMovesCarryTheRowAndItsCheckBox)
{
    GridModel g;
    makeList(g, 4);
    g.selectRows(1, 1);
    // Three moves down carry a1 from row 1 to row 4, one row each, since the selection follows the
    // row.
    for (int i = 0; i < 3; ++i) Spr_MoveRow(g, 1);
    EXPECT_EQ(names(g), (QStringList{"a2", "a3", "a4", "a1"}));
    EXPECT_EQ(g.value(1, 4), QStringLiteral("1")) << "the tick moved with its row";
    EXPECT_EQ(g.value(1, 1), QStringLiteral("0"));
    EXPECT_EQ(g.selectionMode(), grid::SelectionMode::Normal) << "blocks can be selected again afterwards";
}

TEST(SprMoveRow, CellSettingsStayInTheirRowPosition)
{
    GridModel g;
    makeList(g, 3);
    // Row 2's name cell is a button of its own; row 3's is plain text.
    g.setCellType(2, 2, grid::CellType::Button);
    g.setButtonCaption(2, 2, QStringLiteral("重複あり"));
    g.selectRows(3, 3);
    // Moving row 3 up swaps only the values; the button set on cell 2,2 stays on row 2 and now
    // holds a3.
    Spr_MoveRow(g, 0);
    EXPECT_EQ(g.value(2, 2), QStringLiteral("a3"));
    EXPECT_EQ(g.value(2, 3), QStringLiteral("a2"));
    EXPECT_EQ(g.cellType(2, 2), grid::CellType::Button);
    EXPECT_EQ(g.format(2, 2).buttonCaption, QStringLiteral("重複あり"));
    EXPECT_EQ(g.cellType(2, 3), grid::CellType::Edit);
}

TEST(SprDeleteRows, DeletesTheSelectedBlock)
{
    struct Case {
        const char *name;
        int rows, first, last;
        QStringList names;
    };
    const Case cases[] = {
        {"rows 2 to 4 of 4", 4, 2, 4, {"a1"}},
        {"every row", 3, 1, 3, {}},
        {"one row in the middle", 3, 2, 2, {"a1", "a3"}},
        {"nothing selected", 3, 0, 0, {"a1", "a2", "a3"}},
        {"empty list", 0, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        makeList(g, c.rows);
        if (c.first) g.selectRows(c.first, c.last);
        Spr_DeleteRows(g);
        EXPECT_EQ(names(g), c.names);
        // The row count shrinks to the rows that remain, down to 0 when every row goes.
        EXPECT_EQ(g.maxRows(), c.names.size());
    }
}

TEST(SprFillCol, WritesEveryRowOfOneColumnOnly)
{
    GridModel g;
    makeList(g, 3);
    // Column 4 is the version column; only its values change.
    Spr_FillCol(g, 4, QStringLiteral("1.0"));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.value(4, r), QStringLiteral("1.0"));
        EXPECT_EQ(g.value(2, r), QStringLiteral("a%1").arg(r));
    }
    EXPECT_EQ(g.maxRows(), 3);
    EXPECT_EQ(g.cellType(3, 2), grid::CellType::Button) << "formats are not touched";

    GridModel empty;
    makeList(empty, 0);
    // An empty list stays empty: the fill adds no rows.
    Spr_FillCol(empty, 4, QStringLiteral("1.0"));
    EXPECT_EQ(empty.maxRows(), 0);
    Spr_FillCol(g, 0, QStringLiteral("x"));  // a caption not found: nothing
    EXPECT_EQ(g.value(1, 1), QStringLiteral("1"));
}

TEST(SprFitRows, ANarrowedColumnMakesWrappingRowsTaller)
{
    GridModel g;
    makeList(g, 2);
    grid::CellFormat wrapping;
    wrapping.multiLine = true;
    g.setColumnFormat(2, wrapping);
    g.setValue(2, 1, QStringLiteral("あいうえおかきくけこ"));
    // At width 30 the ten characters fit on one line, where a negative height means the grid's
    // default height.
    g.setColumnWidth(2, 30);
    Spr_FitRows(g);
    EXPECT_LT(g.rowHeight(1), 0) << "one line: the default height";
    // At width 6 the same text wraps, so the fitted height is more than one line.
    g.setColumnWidth(2, 6);
    Spr_FitRows(g);
    EXPECT_GT(g.rowHeight(1), g.textMeasure().lineHeight()) << "the text now wraps";
    EXPECT_LT(g.rowHeight(2), 0) << "a2 still fits";
}

// --- list files ---

class SprListFile : public ::testing::Test {
protected:
    // Each test's files go in its own temporary folder, removed with the fixture.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    SprLoad load(GridModel &g, const QString &file, const QString &kind = SprKindBuildList)
    {
        // Every load in these tests expects version 1.0 and, unless told otherwise, the build-list
        // kind; messages go to the scripted prompter.
        return Spr_LoadFile(g, file, QStringLiteral("1.0"), kind, prompter);
    }
    // The messages checked here are OK-only boxes titled メッセージ with the given text and icon.
    static host::Message message(const char *text, host::Icon icon)
    {
        return {QString::fromUtf8(text), QStringLiteral("メッセージ"), icon, host::Buttons::Ok};
    }

    QTemporaryDir dir;
    host::ScriptedPrompter prompter;
};

// The same warning is shown for another version and for a list of another kind.
const char kWrongVersion[] = "選択されたファイルのバーション情報は正しくありません。";

TEST_F(SprListFile, RoundTripKeepsRowsButtonsAndVersion)
{
    GridModel saved;
    makeList(saved, 3);
    saved.setCellType(2, 2, grid::CellType::Button);
    saved.setButtonCaption(2, 2, QStringLiteral("重複あり"));
    // The save writes 1.0 into each empty cell of the version column of the grid itself, not just
    // of the file.
    ASSERT_TRUE(Spr_SaveFile(saved, path("list.ss0"), QStringLiteral("1.0"), SprKindBuildList));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(saved.value(4, r), QStringLiteral("1.0")) << "an empty version column is filled before the save";

    GridModel loaded;
    EXPECT_EQ(load(loaded, path("list.ss0")), SprLoad::Loaded);
    // A matching version loads without any message.
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(names(loaded), (QStringList{"a1", "a2", "a3"}));
    EXPECT_EQ(loaded.value(1, 1), QStringLiteral("1"));
    EXPECT_EQ(loaded.format(2, 2).buttonCaption, QStringLiteral("重複あり"));
    EXPECT_EQ(loaded.format(3, 1).buttonCaption, kButton);
    EXPECT_EQ(loaded.caption(4), SprVersionCaption);
}

TEST_F(SprListFile, VersionRule)
{
    struct Case {
        const char *name;
        int rows;
        bool versionColumn;
        QString row1Version;  // set before the save; "" leaves it empty
        SprLoad outcome;
        QString savedRow1;  // what row 1 holds after the save
    };
    // Only row 1's version is checked, and it must match exactly, so "1.0 " with its trailing
    // blank warns; a list with no rows or no version column warns too, yet still loads.
    const Case cases[] = {
        {"empty list: no row 1 to carry the version", 0, true, QString(), SprLoad::VersionWarned, QString()},
        {"another version stays and warns", 2, true, QStringLiteral("0.9"), SprLoad::VersionWarned,
         QStringLiteral("0.9")},
        {"letter case counts", 1, true, QStringLiteral("1.0 "), SprLoad::VersionWarned, QStringLiteral("1.0 ")},
        {"no version column: saved unchanged, warns", 2, false, QString(), SprLoad::VersionWarned, QString()},
        {"empty row 1 gets the version", 2, true, QString(), SprLoad::Loaded, QStringLiteral("1.0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.asked.clear();
        GridModel g;
        makeList(g, c.rows);
        // Three columns leaves the list without its version column.
        if (!c.versionColumn) g.setMaxCols(3);
        if (!c.row1Version.isEmpty()) g.setValue(4, 1, c.row1Version);
        ASSERT_TRUE(Spr_SaveFile(g, path("v.ss0"), QStringLiteral("1.0"), SprKindBuildList));
        EXPECT_EQ(g.value(4, 1), c.savedRow1);
        GridModel loaded;
        EXPECT_EQ(load(loaded, path("v.ss0")), c.outcome);
        // A version warning does not refuse the file: the rows are loaded all the same.
        EXPECT_EQ(loaded.maxRows(), c.rows) << "the list stays loaded";
        if (c.outcome == SprLoad::VersionWarned) {
            ASSERT_EQ(prompter.asked.size(), 1u);
            EXPECT_EQ(prompter.asked[0], message(kWrongVersion, host::Icon::Warning));
        } else {
            EXPECT_TRUE(prompter.asked.empty());
        }
    }
}

TEST_F(SprListFile, LaterRowsWithoutVersionStayEmpty)
{
    GridModel g;
    makeList(g, 1);
    g.setValue(4, 1, QStringLiteral("1.0"));
    // The second row added after row 1 had its version gets none, and the load still succeeds
    // because only row 1 is checked.
    g.setMaxRows(2);  // a row added after opening
    ASSERT_TRUE(Spr_SaveFile(g, path("later.ss0"), QStringLiteral("1.0"), SprKindBuildList));
    GridModel loaded;
    EXPECT_EQ(load(loaded, path("later.ss0")), SprLoad::Loaded);
    EXPECT_EQ(loaded.value(4, 2), QString());
}

TEST_F(SprListFile, RefusedFilesLeaveTheGridAsItWas)
{
    GridModel merge;
    makeList(merge, 1);
    // A list saved with the merge kind, to be offered to the build-list load.
    ASSERT_TRUE(Spr_SaveFile(merge, path("merge.ss1"), QStringLiteral("1.0"), SprKindMergeList));
    {
        QFile junk(path("junk.ss0"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a list");
    }
    QFile good(path("good.ss0"));
    {
        GridModel g;
        makeList(g, 2);
        ASSERT_TRUE(Spr_SaveFile(g, good.fileName(), QStringLiteral("1.0"), SprKindBuildList));
    }
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();
    {
        QFile cut(path("cut.ss0"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // Half the bytes of a valid list make a file that starts right but is cut short.
        cut.write(goodBytes.left(goodBytes.size() / 2));
    }
    struct Case {
        const char *name;
        QString file;
        const char *text;
        host::Icon icon;
    };
    // A list of the wrong kind gets the version warning; a foreign, damaged or missing file gets
    // the error that it could not be opened; all four are refused.
    const Case cases[] = {
        {"a merge list in the build list", path("merge.ss1"), kWrongVersion, host::Icon::Warning},
        {"a foreign file", path("junk.ss0"), "ファイルを開けませんでした。", host::Icon::Error},
        {"a damaged list", path("cut.ss0"), "ファイルを開けませんでした。", host::Icon::Error},
        {"a missing file", path("none.ss0"), "ファイルを開けませんでした。", host::Icon::Error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.asked.clear();
        GridModel g;
        makeList(g, 3);
        // The changed last name shows that a refused load keeps the grid's own rows.
        g.setValue(2, 3, QStringLiteral("mine"));
        EXPECT_EQ(load(g, c.file), SprLoad::Refused);
        EXPECT_EQ(names(g), (QStringList{"a1", "a2", "mine"}));
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0], message(c.text, c.icon));
    }
}

TEST_F(SprListFile, ASaveThatCannotBeWrittenReportsIt)
{
    GridModel g;
    makeList(g, 1);
    // The save reports false when its folder does not exist.
    EXPECT_FALSE(Spr_SaveFile(g, path("missing/list.ss0"), QStringLiteral("1.0"), SprKindBuildList));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ss0")));
    EXPECT_FALSE(Spr_SaveFile(g, path("folder.ss0"), QStringLiteral("1.0"), SprKindBuildList))
        << "a folder of that name is not replaced";
    // The failed save left the folder in place.
    EXPECT_TRUE(QFileInfo(path("folder.ss0")).isDir());
}

}  // namespace
