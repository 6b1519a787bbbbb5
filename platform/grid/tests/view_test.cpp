// The grid on screen: the item model over the grid, clicks, edits, widths, selection.

#include "platform/grid/gridview.h"
#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using grid::CellType;
using grid::GridModel;
using grid::GridView;

namespace {

// Each test gets a fresh view over its own grid. That grid has five captioned columns and three
// rows: column 1 is buttons, column 2 is check boxes (row 1 "1", row 2 "0", row 3 empty), column 5
// is integers, and cell (3,1) is a combo.
class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<GridView>();
        g = view->grid();
        gridtest::fill(*g,
                       {QStringLiteral("使用箇所"), QStringLiteral("作業対象"), QStringLiteral("候補選択"),
                        QStringLiteral("ﾋｯﾄ用語"), QStringLiteral("開始位置")},
                       {{QString(), QStringLiteral("1"), QString(), QStringLiteral("電子"), QStringLiteral("12")},
                        {QString(), QStringLiteral("0"), QString(), QStringLiteral("計算"), QStringLiteral("3")},
                        {QString(), QString(), QString(), QStringLiteral("機"), QString()}});
        grid::CellFormat button, check, integer;
        button.type = CellType::Button;
        button.buttonCaption = QStringLiteral("確認");
        check.type = CellType::CheckBox;
        integer.type = CellType::Integer;
        g->setColumnFormat(1, button);
        g->setColumnFormat(2, check);
        g->setColumnFormat(5, integer);
        g->setCellType(3, 1, CellType::Combo);
        // Tab separates the items, so this combo has three. Value "0" below selects the first
        // item, "[JIS] 電子".
        g->setComboItems(3, 1, QStringLiteral("[JIS] 電子\t[ISO] 電気\t[ANSI] 電算"));
        g->setValue(3, 1, QStringLiteral("0"));
        view->resize(900, 400);
        view->show();
        // Lets the shown view lay out, so that visualRect gives real positions for clicks.
        QApplication::processEvents();
    }

    // Grid columns and rows count from 1, the item model from 0: grid cell (4,2) is model row 1,
    // column 3.
    QModelIndex at(int col, int row) const { return view->model()->index(row - 1, col - 1); }
    void click(int col, int row)
    {
        // Clicks the centre of the cell's rectangle, then processes events so that signals and
        // value changes have happened before the test checks them.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at(col, row)).center());
        QApplication::processEvents();
    }

    std::unique_ptr<GridView> view;
    GridModel *g = nullptr;
};

TEST_F(GridViewTest, ItemModelShowsTheGrid)
{
    const QAbstractItemModel *m = view->model();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 5);
    // Header section 3 is grid column 4.
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("ﾋｯﾄ用語"));
    EXPECT_EQ(m->data(at(3, 1)).toString(), QStringLiteral("[JIS] 電子")) << "a combo shows its text";
    // The value of (1,1) is empty, so the model returns no display data for this button cell.
    EXPECT_FALSE(m->data(at(1, 1)).isValid()) << "a button shows its caption, not its value";
    EXPECT_EQ(m->data(at(5, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    g->setForeColor(4, 2, grid::Rgb{255, 0, 0});
    EXPECT_EQ(m->data(at(4, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    g->setLocked(4, 2, true);
    EXPECT_FALSE(m->flags(at(4, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(at(4, 1)) & Qt::ItemIsEditable);
    // A button cell is never editable through the model, even unlocked.
    EXPECT_FALSE(m->flags(at(1, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridViewTest, ItemModelFollowsRowChanges)
{
    const QAbstractItemModel *m = view->model();
    // Two rows go in at row 2, so old row 2 ("計算") becomes row 4, and the count goes from 3 to 5.
    g->insertRows(2, 2);
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->data(at(4, 4)).toString(), QStringLiteral("計算"));
    // Four rows from row 1 go out, leaving old row 3, whose column 4 is "機".
    g->deleteRows(1, 4);
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->data(at(4, 1)).toString(), QStringLiteral("機"));
    g->setRedraw(false);
    g->setMaxRows(50'000);
    EXPECT_EQ(m->rowCount(), 1) << "no drawing while redraw is off";
    g->setRedraw(true);
    // Turning redraw back on brings the model up to the grid's current size in one step.
    EXPECT_EQ(m->rowCount(), 50'000);
    g->setMaxCols(2);
    EXPECT_EQ(m->columnCount(), 2);
}

TEST_F(GridViewTest, ButtonAndCheckBoxClicks)
{
    struct Case {
        const char *name;
        int col, row;
        bool locked;
        int buttons, checks;
        QString checkValue;  // of column 2 in that row afterwards
    };
    // Check-box values start as row 1 "1", row 2 "0", row 3 empty, and a click toggles them. An
    // empty box counts as unticked, so it becomes "1".
    const Case cases[] = {
        {"button click", 1, 2, false, 1, 0, QStringLiteral("0")},
        {"locked button does nothing", 1, 2, true, 0, 0, QStringLiteral("0")},
        {"check box ticks", 2, 2, false, 0, 1, QStringLiteral("1")},
        {"empty check box ticks", 2, 3, false, 0, 1, QStringLiteral("1")},
        {"ticked check box unticks", 2, 1, false, 0, 1, QStringLiteral("0")},
        {"locked check box stays", 2, 2, true, 0, 0, QStringLiteral("0")},
        {"a text cell is no button", 4, 2, false, 0, 0, QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the view and grid, so each case starts from the fixture's values and no earlier
        // click leaks in.
        SetUp();
        g->setLocked(c.col, c.row, c.locked);
        QSignalSpy buttons(view.get(), &GridView::buttonClicked), checks(view.get(), &GridView::checkChanged),
            edits(view.get(), &GridView::editFinished), clicks(view.get(), &GridView::cellClicked);
        click(c.col, c.row);
        EXPECT_EQ(buttons.count(), c.buttons);
        EXPECT_EQ(checks.count(), c.checks);
        // A tick or untick also reports a finished edit, while a button click does not, so the
        // edit count follows the check count.
        EXPECT_EQ(edits.count(), c.checks);
        EXPECT_EQ(g->value(2, c.row), c.checkValue);
        // Exactly one cellClicked arrives for every case, including locked cells and plain text
        // cells.
        ASSERT_EQ(clicks.count(), 1);
        EXPECT_EQ(clicks[0][0].toInt(), c.col);
        EXPECT_EQ(clicks[0][1].toInt(), c.row);
        if (c.buttons) {
            EXPECT_EQ(buttons[0], (QList<QVariant>{c.col, c.row}));
        }
    }
}

TEST_F(GridViewTest, HeaderClickReportsRowZero)
{
    QSignalSpy headers(view.get(), &GridView::headerClicked), clicks(view.get(), &GridView::cellClicked);
    QHeaderView *header = view->horizontalHeader();
    // Clicks the middle of section 3, i.e. grid column 4.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers[0][0].toInt(), 4);
    ASSERT_EQ(clicks.count(), 1);
    // A header click also arrives as a cell click, with row 0 standing for the header.
    EXPECT_EQ(clicks[0], (QList<QVariant>{4, 0}));
}

TEST_F(GridViewTest, ChoosingAComboItemReportsItsIndex)
{
    QSignalSpy chosen(view.get(), &GridView::comboSelected), edits(view.get(), &GridView::editFinished);
    click(3, 1);
    // The combo editor is a child of the viewport, so finding it proves the click opened an
    // editor.
    auto *combo = view->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr) << "a click opens the combo";
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it itself as a user pick would.
    emit combo->activated(2);
    QApplication::processEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0], (QList<QVariant>{3, 1, 2}));
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(g->value(3, 1), QStringLiteral("2"));
    // The cell stores the chosen index as its value and shows that item's text.
    EXPECT_EQ(g->text(3, 1), QStringLiteral("[ANSI] 電算"));
}

// The drop-down was as narrow as its column, cutting the candidates off after a few characters.
TEST_F(GridViewTest, AComboDropDownIsAsWideAsItsLongestItem)
{
    const QString longest = QStringLiteral("[C5101-1999] ｺﾝﾃﾞﾝｻ（電子機器用固定コンデンサ）");
    g->setComboItems(3, 1, QStringLiteral("[JIS] 電子\t") + longest);
    g->setComboEditable(3, 1, true);  // the toolkit widens the drop-down of a fixed combo by itself
    // View column 2 is grid column 3; 60 pixels is too narrow for the long item.
    view->setColumnWidth(2, 60);
    click(3, 1);
    auto *combo = view->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QApplication::processEvents();
    EXPECT_LT(combo->width(), combo->fontMetrics().horizontalAdvance(longest));
    // The combo itself stays column-wide, but its drop-down list must be wide enough for the
    // longest item.
    EXPECT_GE(combo->view()->width(), combo->view()->fontMetrics().horizontalAdvance(longest));
    combo->hidePopup();
}

TEST_F(GridViewTest, TypingIntoCellsRespectsTypeAndLock)
{
    QSignalSpy edits(view.get(), &GridView::editFinished);
    view->edit(at(4, 2));
    auto *line = view->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("電子計算機"));
    // Return commits the line editor's text into the grid cell.
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->text(4, 2), QStringLiteral("電子計算機"));
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits[0], (QList<QVariant>{4, 2}));

    g->setLocked(4, 3, true);
    view->edit(at(4, 3));
    QApplication::processEvents();
    // view->edit on a locked cell is refused, so no line editor appears in the viewport.
    EXPECT_EQ(view->viewport()->findChild<QLineEdit *>(), nullptr) << "a locked cell opens no editor";
}

TEST_F(GridViewTest, ColumnWidthsInCharacterUnitsBothWays)
{
    QSignalSpy widths(view.get(), &GridView::columnWidthChanged);
    g->setColumnWidth(4, 20);
    // Grid widths are in character units; columnPixels turns 20 units into the pixels the view
    // sets.
    EXPECT_EQ(view->columnWidth(3), view->columnPixels(20));
    view->horizontalHeader()->resizeSection(3, view->columnPixels(10));
    // A user resize goes back into the grid as units. Rounding through pixels allows 0.2 units of
    // slack, but the unit value must map back to the same pixels.
    EXPECT_NEAR(g->columnWidth(4), 10, 0.2);
    EXPECT_EQ(view->columnPixels(g->columnWidth(4)), view->columnPixels(10)) << "the width maps back to its pixels";
    ASSERT_EQ(widths.count(), 1);
    // The signal carries the 1-based grid column, 4, not view column 3.
    EXPECT_EQ(widths[0][0].toInt(), 4);
    g->setColumnHidden(5, true);
    EXPECT_TRUE(view->isColumnHidden(4));
    EXPECT_EQ(widths.count(), 1) << "hiding is no user change of width";
}

TEST_F(GridViewTest, RowHeightsFromTheGrid)
{
    g->setRowHeight(2, 47.73);
    // Grid row 2 is view row 1; its height in grid units goes through rowPixels.
    EXPECT_EQ(view->rowHeight(1), view->rowPixels(47.73));
    g->setRowHeight(2, -1);
    // -1 is passed through rowPixels like any other height.
    EXPECT_EQ(view->rowHeight(1), view->rowPixels(-1));
}

TEST_F(GridViewTest, SelectionFlowsBothWays)
{
    g->selectRows(2, 3);
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 2);
    // Grid rows 2 and 3 are view rows 1 and 2; checking their sum avoids depending on the order of
    // selectedRows.
    EXPECT_EQ(rows[0].row() + rows[1].row(), 1 + 2);

    // View rows 0 to 1 and columns 1 to 3 come back to the grid as rows 1 to 2 and columns 2 to 4.
    view->selectionModel()->select(QItemSelection(at(2, 1), at(4, 2)), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(g->selBlockRow(), 1);
    EXPECT_EQ(g->selBlockRow2(), 2);
    EXPECT_EQ(g->selBlockCol(), 2);
    EXPECT_EQ(g->selBlockCol2(), 4);
    view->selectRow(2);
    EXPECT_EQ(g->selBlockCol(), grid::kAll) << "a whole row spans every column";
    // View row 2 is grid row 3.
    EXPECT_EQ(g->selBlockRow(), 3);
    view->clearSelection();
    // With nothing selected, the grid reports block row 0.
    EXPECT_EQ(g->selBlockRow(), 0);
}

TEST_F(GridViewTest, GoToBringsAFarRowIntoSight)
{
    g->setMaxRows(20'000);
    // kAll as the column with row 15000 moves to that row, placing it at the centre of the view.
    ASSERT_TRUE(g->goToCell(grid::kAll, 15'000, grid::ViewPosition::Center));
    QApplication::processEvents();
    // The view's current index is 0-based, hence 14999.
    EXPECT_EQ(view->currentIndex().row(), 14'999);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(at(1, 15'000))));
    EXPECT_EQ(g->activeRow(), 15'000);
}

TEST(GridViewOwnership, OutlivingItsGridIsSafe)
{
    GridView view;
    auto external = std::make_unique<GridModel>();
    gridtest::fill(*external, {QStringLiteral("A")}, {{QStringLiteral("x")}});
    view.setGrid(external.get());
    EXPECT_EQ(view.model()->rowCount(), 1);
    // When its grid is destroyed, the view falls back to an empty grid of its own rather than
    // keeping a dangling pointer.
    external.reset();
    EXPECT_EQ(view.grid()->maxRows(), 0);
    EXPECT_EQ(view.model()->rowCount(), 0);
    view.grid()->setMaxRows(2);
    // Changes to the fallback grid reach the item model like any other grid's.
    EXPECT_EQ(view.model()->rowCount(), 2);
}

TEST(GridViewOwnership, AGridDestroyedUnderAnOpenEditorTakesNothingFromIt)
{
    // As a window's grid member goes before the window's child view: the editor is dropped unwritten.
    QWidget window;
    // The window owns the view as a child, so the view is destroyed with the window.
    auto *view = new GridView(&window);
    auto external = std::make_unique<GridModel>();
    gridtest::fill(*external, {QStringLiteral("A")}, {{QStringLiteral("x")}});
    view->setGrid(external.get());
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    // Typing a letter on the current cell opens a line editor on it.
    QTest::keyClick(view, Qt::Key_Y);
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr) << "the cell is being edited";
    external.reset();
    QApplication::processEvents();
    // After the grid is gone with the editor still open, the view's grid has no rows, so the typed
    // text went nowhere.
    EXPECT_EQ(view->grid()->maxRows(), 0);
}

}  // namespace
