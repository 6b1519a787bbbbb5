// The grid model: values and texts by cell type, addressing outside the grid, formats, rows, positions.

#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using grid::CellCopy;
using grid::CellType;
using grid::GridModel;

namespace {

// One row of the write table: the cell type that prepare sets up, whether the input goes through
// setText or setValue, what that call must return, and the value and text the cell must report
// afterwards. A refused write expects the state that prepare left: an empty cell, or choice 1 for
// a combo.
struct WriteCase {
    const char *name;
    CellType type;
    bool byText;  // setText instead of setValue
    QString input;
    bool accepted;
    QString value, text;
};

// A combo with three items and the choice on item 1 before each write.
void prepare(GridModel &g, CellType type)
{
    // The grid is made one column by one row, so (1,1) is the only data cell. The type is set
    // before any items because setComboItems is refused on cells that are not combos (see
    // SettingsApplyOnlyToTheirType).
    g.setMaxCols(1);
    g.setMaxRows(1);
    g.setCellType(1, 1, type);
    if (type == CellType::Combo) {
        // One tab-separated string gives three items, indexed 0, 1 and 2. Items 0 and 2 are equal,
        // so writing that text must select index 0, the first match, not index 2.
        g.setComboItems(1, 1, QStringLiteral("[JIS] 電子\t[ISO] 電気\t[JIS] 電子"));
        // A choice made in advance lets a refused combo write be seen. The cell then still reports
        // value 1 and the text of item 1, not an empty cell.
        g.setValue(1, 1, QStringLiteral("1"));
    }
}

TEST(GridCells, ValueAndTextByType)
{
    // Traced expectations: " 007 " is trimmed and reduced to "7", and "-0", "+5" and "00" are
    // normalised the same way. Eight digits with a minus sign are taken, but the nine-digit
    // "100000000" is refused. Any number ticks a check box, which then reads back "1". A combo's
    // value is an index into its items: "3" is past the last index 2 and is refused, and "-1"
    // empties both the value and the text.
    const WriteCase cases[] = {
        {"edit keeps any text", CellType::Edit, false, QStringLiteral("a\tb"), true, QStringLiteral("a\tb"),
         QStringLiteral("a\tb")},
        {"edit keeps text longer than its maximum", CellType::Edit, true, QString(300, u'x'), true, QString(300, u'x'),
         QString(300, u'x')},
        {"integer in plain decimal", CellType::Integer, false, QStringLiteral(" 007 "), true, QStringLiteral("7"),
         QStringLiteral("7")},
        {"integer takes empty", CellType::Integer, true, QString(), true, QString(), QString()},
        {"integer minus zero is zero", CellType::Integer, false, QStringLiteral("-0"), true, QStringLiteral("0"),
         QStringLiteral("0")},
        {"integer plus sign dropped", CellType::Integer, false, QStringLiteral("+5"), true, QStringLiteral("5"),
         QStringLiteral("5")},
        {"integer leading zeros dropped", CellType::Integer, false, QStringLiteral("00"), true, QStringLiteral("0"),
         QStringLiteral("0")},
        {"integer zero kept", CellType::Integer, false, QStringLiteral("0"), true, QStringLiteral("0"),
         QStringLiteral("0")},
        {"integer refuses words", CellType::Integer, false, QStringLiteral("12a"), false, QString(), QString()},
        {"integer refuses a lone minus", CellType::Integer, false, QStringLiteral("-"), false, QString(), QString()},
        {"integer refuses a minus inside", CellType::Integer, false, QStringLiteral("1-2"), false, QString(),
         QString()},
        {"integer refuses nine digits", CellType::Integer, false, QStringLiteral("100000000"), false, QString(),
         QString()},
        {"integer takes eight negative digits", CellType::Integer, false, QStringLiteral("-99999999"), true,
         QStringLiteral("-99999999"), QStringLiteral("-99999999")},
        {"check box ticked", CellType::CheckBox, false, QStringLiteral("1"), true, QStringLiteral("1"),
         QStringLiteral("1")},
        {"check box other number ticks", CellType::CheckBox, true, QStringLiteral("-1"), true, QStringLiteral("1"),
         QStringLiteral("1")},
        {"check box refuses words", CellType::CheckBox, false, QStringLiteral("True"), false, QString(), QString()},
        {"combo value is the item index", CellType::Combo, false, QStringLiteral("0"), true, QStringLiteral("0"),
         QStringLiteral("[JIS] 電子")},
        {"combo value beyond the items is refused", CellType::Combo, false, QStringLiteral("3"), false,
         QStringLiteral("1"), QStringLiteral("[ISO] 電気")},
        {"combo value -1 clears the choice", CellType::Combo, false, QStringLiteral("-1"), true, QString(), QString()},
        {"combo text selects the first equal item", CellType::Combo, true, QStringLiteral("[JIS] 電子"), true,
         QStringLiteral("0"), QStringLiteral("[JIS] 電子")},
        {"combo text not listed is refused when not editable", CellType::Combo, true, QStringLiteral("電子"), false,
         QStringLiteral("1"), QStringLiteral("[ISO] 電気")},
        {"button keeps its value under the caption", CellType::Button, false, QStringLiteral("処理中"), true,
         QStringLiteral("処理中"), QStringLiteral("処理中")},
        {"static takes text from code", CellType::Static, true, QStringLiteral("x"), true, QStringLiteral("x"),
         QStringLiteral("x")},
    };
    // Each case gets a fresh model, so no write carries over into the next case. SCOPED_TRACE adds
    // the case name to any failure message.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        prepare(g, c.type);
        // Both setters return whether the write was taken. Value and text are checked separately
        // because for a combo they differ: the value is an index and the text is the item at that
        // index.
        const bool accepted = c.byText ? g.setText(1, 1, c.input) : g.setValue(1, 1, c.input);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(g.value(1, 1), c.value);
        EXPECT_EQ(g.text(1, 1), c.text);
    }
}

TEST(GridCells, EditableComboKeepsChoiceUnderEditedText)
{
    GridModel g;
    prepare(g, CellType::Combo);
    // Only an editable combo takes text that is not one of its items. The same text is refused by
    // the non-editable combo in ValueAndTextByType.
    ASSERT_TRUE(g.setComboEditable(1, 1, true));
    // Index 2 is chosen before the free text is written, so the test can see whether the edit
    // disturbs the choice.
    ASSERT_TRUE(g.setValue(1, 1, QStringLiteral("2")));
    ASSERT_TRUE(g.setText(1, 1, QStringLiteral("電子")));  // the bare notation after its label is cut
    // The value still reports choice 2 even though the shown text no longer equals item 2.
    EXPECT_EQ(g.value(1, 1), QStringLiteral("2"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("電子"));
}

TEST(GridCells, OutsideTheGridReadsNothingAndWritesNothing)
{
    struct Address {
        const char *name;
        int col, row;
    };
    // Each address misses the 2x2 grid filled below in a different way. Column 0 is not a data
    // column, 3 is one past both maxRows and maxCols, and there are negatives and the largest
    // int32.
    const Address addresses[] = {
        {"column 0 (a caption not found)", 0, 1},
        {"row beyond maxRows", 1, 3},
        {"column beyond maxCols", 3, 1},
        {"negative row", 1, -1},
        {"negative column", -1, 1},
        {"huge numbers", INT32_MAX, INT32_MAX},
    };
    for (const auto &a : addresses) {
        SCOPED_TRACE(a.name);
        GridModel g;
        gridtest::fill(g, {QStringLiteral("A"), QStringLiteral("B")},
                       {{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3"), QStringLiteral("4")}});
        // The spy is created after fill, so it counts only signals from the calls below. Every one
        // of those calls must leave the count at zero.
        QSignalSpy changes(&g, &GridModel::cellsChanged);
        EXPECT_EQ(g.value(a.col, a.row), QString());
        EXPECT_EQ(g.text(a.col, a.row), QString());
        EXPECT_FALSE(g.cellType(a.col, a.row).has_value());
        // -1 is what comboIndex reports when there is no cell at the address.
        EXPECT_EQ(g.comboIndex(a.col, a.row), -1);
        EXPECT_FALSE(g.setValue(a.col, a.row, QStringLiteral("x")));
        EXPECT_FALSE(g.setText(a.col, a.row, QStringLiteral("x")));
        EXPECT_FALSE(g.setLocked(a.col, a.row, true));
        EXPECT_FALSE(g.setCellType(a.col, a.row, CellType::Combo));
        EXPECT_FALSE(g.isLocked(a.col, a.row));
        EXPECT_EQ(changes.count(), 0);
        // columnTexts joins a column's texts with commas. Both columns must still read 1,3 and
        // 2,4, which shows that no refused write landed on a nearby cell instead.
        EXPECT_EQ(gridtest::columnTexts(g, 1) + u'|' + gridtest::columnTexts(g, 2), QStringLiteral("1,3|2,4"));
    }
}

TEST(GridCells, RowZeroIsTheCaptionRow)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("ﾋｯﾄ用語"), QStringLiteral("色分けID")}, {});
    // Row 0 holds the captions, so reading (col, 0) gives the column caption and writing it
    // renames the column.
    EXPECT_EQ(g.value(2, 0), QStringLiteral("色分けID"));
    EXPECT_TRUE(g.setValue(2, 0, QStringLiteral("新")));
    EXPECT_EQ(g.caption(2), QStringLiteral("新"));
    // (0,0) is the corner above column 0. It has no caption, so it reads empty and refuses writes.
    EXPECT_EQ(g.value(0, 0), QString());
    EXPECT_FALSE(g.setValue(0, 0, QStringLiteral("x")));
}

TEST(GridFormats, CellFormatOverridesColumnAndTypeChangeResetsSettings)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("候補選択")}, {{QStringLiteral("a")}, {QStringLiteral("b")}});
    grid::CellFormat combo;
    combo.type = CellType::Combo;
    combo.items = {QStringLiteral("x"), QStringLiteral("y")};
    // A column format covers every row of column 1 that has no format of its own. That is why row
    // 2 reads as a combo with items x and y.
    g.setColumnFormat(1, combo);
    EXPECT_EQ(g.cellType(1, 2), CellType::Combo);

    // Value 1 picks item y. The lock and the colour set next are stored in a format of cell
    // (1,1)'s own.
    ASSERT_TRUE(g.setValue(1, 1, QStringLiteral("1")));
    ASSERT_TRUE(g.setLocked(1, 1, true));
    ASSERT_TRUE(g.setForeColor(1, 1, grid::Rgb{255, 0, 0}));
    // Changing the type keeps the lock and the colour but drops the combo items, which belong to
    // combos only. The text the combo showed (y) becomes the edit cell's text.
    ASSERT_TRUE(g.setCellType(1, 1, CellType::Edit));
    const grid::CellFormat edit = g.format(1, 1);
    EXPECT_EQ(edit.type, CellType::Edit);
    EXPECT_TRUE(edit.locked) << "the lock belongs to every type";
    EXPECT_EQ(edit.foreColor, (grid::Rgb{255, 0, 0}));
    EXPECT_TRUE(edit.items.isEmpty());
    EXPECT_EQ(g.text(1, 1), QStringLiteral("y")) << "the shown text stays as the cell's text";

    // The cell returns to being a combo, but with no items. Since a combo's value is an index into
    // its items, it also has no choice, so its value is empty.
    ASSERT_TRUE(g.setCellType(1, 1, CellType::Combo));
    EXPECT_TRUE(g.format(1, 1).items.isEmpty()) << "a fresh combo has no items";
    EXPECT_EQ(g.value(1, 1), QString());
    // This call succeeds only because row 2 still takes its combo type from the column format.
    EXPECT_TRUE(g.setComboItems(1, 2, QString())) << "row 2 follows the column and is still a combo";
    EXPECT_EQ(g.format(1, 1).type, CellType::Combo) << "row 2's own format leaves row 1 alone";
}

TEST(GridFormats, SettingsApplyOnlyToTheirType)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A")}, {{QString()}});
    // A filled cell with no format is an edit cell. Combo items and a button caption are refused
    // on it, while maxLength and multiLine are taken.
    EXPECT_FALSE(g.setComboItems(1, 1, QStringLiteral("a\tb"))) << "an edit cell has no items";
    EXPECT_FALSE(g.setButtonCaption(1, 1, QStringLiteral("確認")));
    EXPECT_TRUE(g.setMaxLength(1, 1, 256));
    EXPECT_TRUE(g.setMultiLine(1, 1, true));
    EXPECT_EQ(g.format(1, 1).maxLength, 256);
    // Row 0 is the caption row and never reports a format of its own.
    EXPECT_FALSE(g.hasOwnFormat(1, 0));
}

TEST(GridRows, SizeChangesKeepOtherRowsAndSignalOnce)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A")}, {{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}});
    QSignalSpy inserted(&g, &GridModel::rowsInserted), removed(&g, &GridModel::rowsRemoved);
    // insertRows(2, 2) puts two empty rows before row 2, so 1,2,3 becomes 1,,,2,3.
    ASSERT_TRUE(g.insertRows(2, 2));
    EXPECT_EQ(gridtest::columnTexts(g, 1), QStringLiteral("1,,,2,3"));
    // After the insert there are five rows. Deleting from row 4 with a count of 5 removes only
    // rows 4 and 5, which leaves 1,,.
    ASSERT_TRUE(g.deleteRows(4, 5)) << "a count past the end deletes to the end";
    EXPECT_EQ(gridtest::columnTexts(g, 1), QStringLiteral("1,,"));
    // Both calls are refused: a row count above kMaxRowsLimit, and deleting from row 0, the
    // caption row. Neither emits a signal, so each spy counts only its one successful call.
    EXPECT_FALSE(g.setMaxRows(grid::kMaxRowsLimit + 1));
    EXPECT_FALSE(g.deleteRows(0, 1));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
}

TEST(GridRows, BlockValuesMoveValuesAndLeaveFormats)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A"), QStringLiteral("B")},
                   {{QStringLiteral("a1"), QStringLiteral("b1")}, {QStringLiteral("a2"), QStringLiteral("b2")}});
    // Cell (2,1) gets a button format of its own. The test uses it to show that the format stays
    // in place while the values move.
    g.setCellType(2, 1, CellType::Button);
    g.setButtonCaption(2, 1, QStringLiteral("重複有り"));
    // The block reads as col1, row1, col2, row2, so {1,1,2,1} is row 1's two cells. The result is
    // a list of rows, each a QStringList.
    const auto row1 = g.blockValues({1, 1, 2, 1});
    const auto row2 = g.blockValues({1, 2, 2, 2});
    // Both rows are read before either one is written. If row 1 were written first, reading it
    // afterwards would return row 2's values twice.
    g.setBlockValues(1, 1, row2);
    g.setBlockValues(1, 2, row1);
    EXPECT_EQ(gridtest::columnTexts(g, 2), QStringLiteral("b2,b1"));
    EXPECT_EQ(g.cellType(2, 1), CellType::Button) << "the button stays in its row position";
    // A block one column wider than the grid still yields three entries, with the extra column
    // empty.
    EXPECT_EQ(g.blockValues({1, 1, 3, 1}).value(0),
              (QStringList{QStringLiteral("a2"), QStringLiteral("b2"), QString()}));
}

TEST(GridRows, FitRowsFollowsWrappingTextAndColumnWidth)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("短"), QStringLiteral("長"), QStringLiteral("隠")},
                   {{QStringLiteral("あいうえお"), QStringLiteral("x"), QStringLiteral("あいうえおかきくけこ")},
                    {QStringLiteral("a"), QString(), QString()}});
    // Every column gets multiLine through a column format, because only wrapping cells can make a
    // row taller.
    for (int c = 1; c <= 3; ++c) {
        grid::CellFormat f;
        f.multiLine = true;
        g.setColumnFormat(c, f);
    }
    // Column 3 holds the longest text but is hidden, so the heights expected below depend on
    // columns 1 and 2 only.
    g.setColumnHidden(3, true);
    g.setColumnWidth(1, 10);
    g.fitRows();
    // A negative height stands for the default row height.
    EXPECT_LT(g.rowHeight(1), 0) << "ten units fit in ten: one line, default height";
    // Five full-width characters take ten units, so each takes two. At width 4 that is two
    // characters a line, or three lines in all: one lineHeight plus two lineSteps.
    g.setColumnWidth(1, 4);
    g.fitRows();
    const auto &m = g.textMeasure();
    EXPECT_DOUBLE_EQ(g.rowHeight(1), m.lineHeight() + 2 * m.lineStep()) << "あい/うえ/お: three lines";
    // Row 2 holds only "a" and empty cells, so it stays at the default height.
    EXPECT_LT(g.rowHeight(2), 0);
    // As a combo, cell (1,1) no longer counts as wrapping text. Row 1's remaining text "x" fits
    // one line, so the row goes back to the default height.
    g.setCellType(1, 1, CellType::Combo);
    g.fitRows();
    EXPECT_LT(g.rowHeight(1), 0) << "only wrapping cells make a row taller";
}

TEST(GridPositions, CurrentCellAcceptsOnlyAddressesOfTheGrid)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A"), QStringLiteral("B")}, {{}, {}, {}});
    // The grid has two columns and three rows, so (2,3) is the last cell. Column 3 and row -2 are
    // refused and leave the current cell at (2,3).
    EXPECT_TRUE(g.setCurrentCell(2, 3));
    EXPECT_FALSE(g.setCurrentCell(3, 1));
    EXPECT_FALSE(g.setCurrentCell(1, -2));
    EXPECT_EQ(g.currentCol(), 2);
    EXPECT_EQ(g.currentRow(), 3);
    EXPECT_TRUE(g.setCurrentCell(grid::kAll, grid::kAll));
    g.setCurrentCell(2, 3);
    // Shrinking the grid to one row moves the current row from 3 to 1, the last row left.
    g.setMaxRows(1);
    EXPECT_EQ(g.currentRow(), 1) << "a shrunk grid pulls the current row back";
}

TEST(GridPositions, SelectionBlocks)
{
    struct SelectCase {
        const char *name;
        grid::SelectionMode mode;
        grid::Block block;
        bool accepted;
        int row1, row2, col1;
    };
    // The grid has two columns and five rows, and -1 in a column or row slot spans all of them.
    // Traced cases: rows 4..2 are read back as 2..4. Rows 3..9 are cut to 3..5. A block starting
    // at row 6 is refused and leaves no selection, which reads as zeros. Single-row mode turns
    // rows 2..4 into row 2 alone, spanning all columns. Column -1 paired with column 2 is refused.
    const SelectCase cases[] = {
        {"rows in reverse order are put in order", grid::SelectionMode::Normal, {-1, 4, -1, 2}, true, 2, 4, -1},
        {"rows past the end are cut off", grid::SelectionMode::Normal, {-1, 3, -1, 9}, true, 3, 5, -1},
        {"a block starting past the end is refused", grid::SelectionMode::Normal, {-1, 6, -1, 7}, false, 0, 0, 0},
        {"whole columns report kAll rows", grid::SelectionMode::Normal, {2, -1, 2, -1}, true, -1, -1, 2},
        {"single-row mode keeps the first row", grid::SelectionMode::SingleRow, {1, 2, 2, 4}, true, 2, 2, -1},
        {"half a kAll corner is refused", grid::SelectionMode::Normal, {-1, 1, 2, 1}, false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        gridtest::fill(g, {QStringLiteral("A"), QStringLiteral("B")}, {{}, {}, {}, {}, {}});
        g.setSelectionMode(c.mode);
        EXPECT_EQ(g.selectBlock(c.block), c.accepted);
        EXPECT_EQ(g.selBlockRow(), c.row1);
        EXPECT_EQ(g.selBlockRow2(), c.row2);
        EXPECT_EQ(g.selBlockCol(), c.col1);
    }
}

TEST(GridPositions, DeletingRowsDropsTheSelection)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A")}, {{}, {}, {}, {}});
    g.selectRows(2, 4);
    // deleteRows(2, 3) removes rows 2 to 4 and leaves one row. The selection pointed into the
    // removed rows, so it is dropped and reads as row 0.
    g.deleteRows(2, 3);
    EXPECT_EQ(g.maxRows(), 1);
    EXPECT_EQ(g.selBlockRow(), 0);
}

TEST(GridDrawing, RedrawOffCollectsChangesIntoOneReset)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A")}, {{}, {}});
    QSignalSpy cells(&g, &GridModel::cellsChanged), resets(&g, &GridModel::modelReset);
    // While drawing is off, ten value writes and a change of row count emit no cellsChanged.
    // Turning drawing back on sends one modelReset in their place.
    g.setRedraw(false);
    for (int i = 0; i < 10; ++i) g.setValue(1, 1, QString::number(i));
    g.setMaxRows(100);
    EXPECT_EQ(cells.count(), 0);
    g.setRedraw(true);
    EXPECT_EQ(resets.count(), 1);
    // Switching drawing off and on with no change in between sends nothing. The reset depends on a
    // recorded change, not on the switch itself.
    g.setRedraw(false);
    g.setRedraw(true);
    EXPECT_EQ(resets.count(), 1) << "no change, no reset";
}

TEST(GridDrawing, RedrawOffPutsBackTheStateItFound)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A")}, {{}, {}});
    QSignalSpy resets(&g, &GridModel::modelReset);
    {
        // RedrawOff turns drawing off and restores the state it found when it ends. The inner
        // guard found drawing already off, so it leaves it off and sends nothing. The outer guard
        // turns drawing back on and sends the single reset for the write made inside.
        const grid::RedrawOff outer(g);
        {
            const grid::RedrawOff inner(g);
            g.setValue(1, 1, QStringLiteral("x"));
        }
        EXPECT_FALSE(g.redraw()) << "the inner guard leaves drawing off for the outer one";
        EXPECT_EQ(resets.count(), 0);
    }
    EXPECT_TRUE(g.redraw());
    EXPECT_EQ(resets.count(), 1);
}

}  // namespace

TEST(GridFormats, PastedCellsShareTheirFormatUntilOneChanges)
{
    GridModel grid;
    grid.setMaxCols(2);
    grid.setMaxRows(4);
    // Cell (1,1) becomes an editable combo with items a and b and choice 1, so it shows b. This is
    // the cell that gets copied.
    grid.setCellType(1, 1, CellType::Combo);
    grid.setComboEditable(1, 1, true);
    grid.setComboItemList(1, 1, {u"a"_qs, u"b"_qs});
    grid.setValue(1, 1, u"1"_qs);
    // A CellCopy carries text, combo index and format, in that order as built further down. Its
    // format tests true here because (1,1) has a format of its own.
    const CellCopy copy = grid.copyCell(1, 1);
    ASSERT_TRUE(copy.format);
    EXPECT_EQ(copy.comboIndex, 1);
    // Each paste gives its row the copied text, index and format.
    for (int32_t row = 2; row <= 4; ++row) ASSERT_TRUE(grid.pasteCell(1, row, copy));
    for (int32_t row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid.text(1, row), u"b"_qs);
        EXPECT_EQ(grid.value(1, row), u"1"_qs);
        EXPECT_EQ(grid.format(1, row), grid.format(1, 1));
    }
    // This compares the format handles, not their contents: every pasted cell holds the copy's own
    // format.
    EXPECT_TRUE(grid.copyCell(1, 3).format == copy.format) << "one format for every pasted cell";
    EXPECT_FALSE(grid.copyCell(2, 1).format) << "a cell without a format of its own";

    // A change of one cell's format is its own; the copy and the other cells keep theirs.
    grid.setComboItemList(1, 3, {u"x"_qs});
    // Replacing (1,3)'s items and locking (1,1) each change only that one cell. Row 2 and the copy
    // keep items a,b and stay unlocked.
    grid.setLocked(1, 1, true);
    EXPECT_EQ(grid.format(1, 3).items, QStringList{u"x"_qs});
    EXPECT_EQ(grid.format(1, 2).items, (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_FALSE(grid.isLocked(1, 2));
    EXPECT_TRUE(grid.isLocked(1, 1));
    EXPECT_EQ(copy.format->items, (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_FALSE(copy.format->locked);

    // Refused: outside the grid, a choice beyond the items, a choice in a cell that is no combo.
    EXPECT_FALSE(grid.pasteCell(3, 1, copy));
    // Row 5 is past maxRows 4. Column 3 on the line above is past maxCols 2.
    EXPECT_FALSE(grid.pasteCell(1, 5, copy));
    // With the copy's combo format, index 2 is past its two items (0 and 1), so the paste is
    // refused.
    EXPECT_FALSE(grid.pasteCell(2, 1, CellCopy{u"t"_qs, 2, copy.format}));
    // A choice of 0 with no format is refused, because column 2 has no format and so is not a
    // combo.
    EXPECT_FALSE(grid.pasteCell(2, 1, CellCopy{u"t"_qs, 0, {}}));
    // Neither refused paste wrote any text into (2,1).
    EXPECT_EQ(grid.text(2, 1), QString());
}
