// The grid on screen.

#include "platform/grid/gridview.h"

#include "platform/grid/griddelegate.h"
#include "platform/grid/gridtablemodel.h"
#include "platform/grid/internal/fontmeasure.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <climits>
#include <cmath>

namespace grid {

namespace {

// Nearest has no scroll hint of its own, so it falls through to EnsureVisible, which scrolls only
// as far as needed to bring the cell into sight.
QAbstractItemView::ScrollHint hintOf(ViewPosition position)
{
    switch (position) {
    case ViewPosition::Top: return QAbstractItemView::PositionAtTop;
    case ViewPosition::Center: return QAbstractItemView::PositionAtCenter;
    case ViewPosition::Bottom: return QAbstractItemView::PositionAtBottom;
    case ViewPosition::Nearest: break;
    }
    return QAbstractItemView::EnsureVisible;
}

// Sets a flag for the length of a scope, so that changes the view makes itself are not echoed back.
class Guard {
public:
    // The constructor saves the flag's old value and the destructor restores that value rather
    // than clearing it, so a guard nested inside another guarded step leaves the flag set until
    // the outer guard ends.
    explicit Guard(bool &flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Guard() { flag_ = old_; }

private:
    bool &flag_;
    bool old_;
};

}  // namespace

// The own grid, the delegate and the adapters made later are all children of the view, so Qt
// deletes them with it.
GridView::GridView(QWidget *parent) : QTableView(parent)
{
    ownGrid_ = new GridModel(this);
    delegate_ = new GridDelegate(this);
    setItemDelegate(delegate_);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSortingEnabled(false);
    setWordWrap(true);
    horizontalHeader()->setSectionsMovable(false);
    // Fixed rows cannot be dragged by the user, so row heights only ever come from the model
    // through applyRowHeight(s).
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 matches the lower bound of rowPixels, so no height it computes is raised by
    // the header.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridView::sectionResized);
    // Header sections count from 0 while grid columns count from 1; a caption click is also
    // reported as a cell click in row 0.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        emit headerClicked(logical + 1);
        emit cellClicked(logical + 1, 0);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        emit cellClicked(GridTableModel::gridCol(index), GridTableModel::gridRow(index));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit cellDoubleClicked(GridTableModel::gridCol(index), GridTableModel::gridRow(index));
    });
    // grid_ is still null here, so the same-grid check in setGrid cannot return early and the full
    // setup runs.
    setGrid(ownGrid_);
}

GridView::~GridView()
{
    // The connections are cut before the base destructors delete the children, so no grid signal
    // reaches this view's handlers during teardown.
    for (const auto &c : gridConnections_) disconnect(c);
}

GridModel *GridView::grid() const { return grid_; }

void GridView::setGrid(GridModel *grid)
{
    if (!grid) grid = ownGrid_;
    if (grid == grid_) return;
    for (const auto &c : gridConnections_) disconnect(c);
    gridConnections_.clear();
    grid_ = grid;
    // The new adapter is set before the old one and its selection model are deleted, so the view
    // never refers to a deleted model; setModel does not delete the old selection model itself.
    GridTableModel *old = adapter_;
    QItemSelectionModel *oldSelection = selectionModel();
    adapter_ = new GridTableModel(grid_, this);
    setModel(adapter_);
    delete oldSelection;
    delete old;
    // This must follow setModel, because connectGrid connects to the current selection model. Font
    // comes before columns and rows because their pixel sizes depend on it, and the selection
    // comes last.
    connectGrid();
    applyFont();
    applySelectionMode();
    selectionFromGrid();
}

void GridView::connectGrid()
{
    // Every connection is kept so that setGrid and the destructor can cut exactly these when the
    // grid changes.
    auto &c = gridConnections_;
    c << connect(adapter_, &GridTableModel::userEdited, this, &GridView::userEdited);
    c << connect(grid_, &GridModel::columnChanged, this, &GridView::applyColumn);
    c << connect(grid_, &GridModel::rowHeightChanged, this, &GridView::applyRowHeight);
    c << connect(grid_, &GridModel::modelReset, this, [this] {
        applyColumns();
        applyRowHeights();
        selectionFromGrid();
    });
    // Only rows with a height of their own (points >= 0) are set; the others take the header's
    // default section size.
    c << connect(grid_, &GridModel::rowsInserted, this, [this](int first, int count) {
        for (int row = first; row < first + count; ++row)
            if (grid_->rowHeight(row) >= 0) applyRowHeight(row);
    });
    c << connect(grid_, &GridModel::selectionChanged, this, &GridView::selectionFromGrid);
    c << connect(grid_, &GridModel::selectionModeChanged, this, &GridView::applySelectionMode);
    c << connect(grid_, &GridModel::goToRequested, this, &GridView::goTo);
    // Setting the current index with NoUpdate leaves the selection alone, and the guard keeps
    // currentChanged from writing the same cell back to the model.
    c << connect(grid_, &GridModel::activeCellChanged, this, [this](int col, int row) {
        if (syncing_) return;
        Guard guard(syncing_);
        selectionModel()->setCurrentIndex(adapter_->index(row - 1, col - 1), QItemSelectionModel::NoUpdate);
    });
    c << connect(grid_, &GridModel::fontChanged, this, &GridView::applyFont);
    // A grid that goes away before the view leaves it showing its own empty grid, not a dangling one.
    // The grid is gone when this runs: nothing may read it or write an open editor into it any more.
    if (grid_ != ownGrid_)
        c << connect(grid_, &QObject::destroyed, this, [this] {
            adapter_->replaceDyingGrid(ownGrid_);
            setGrid(nullptr);
        });
    c << connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridView::selectionToGrid);
}

// For example, a unit of 7 px and a width of 10 characters give 70 px plus 4 px padding on each
// side, 78 px.
int GridView::columnPixels(double widthChars) const
{
    return static_cast<int>(std::lround(widthChars * unitPixels(font()))) + 2 * kCellPadX;
}

// This is the inverse of columnPixels, rounded to hundredths of a character: 78 px with a 7 px
// unit gives (78 - 8) / 7 = 10.00. Widths narrower than the padding give 0.
double GridView::columnChars(int pixels) const
{
    const double chars = (pixels - 2 * kCellPadX) / unitPixels(font());
    return std::max(0.0, std::round(chars * 100) / 100);
}

int GridView::rowPixels(double points) const
{
    // A negative height means the default row, whose height is the model's text-measure line
    // height.
    if (points < 0) points = grid_->textMeasure().lineHeight();
    // Points convert at 72 per inch, so 12 pt at 96 dpi is 16 px; the result is never below 1.
    return std::max(1, static_cast<int>(std::lround(points * logicalDpiY() / 72.0)));
}

void GridView::applyFont()
{
    const QFont f = resolveFont(grid_->fontFamily(), grid_->fontSize());
    setFont(f);
    horizontalHeader()->setFont(f);
    verticalHeader()->setFont(f);
    // The model is given its measure before the rows are applied, because rowPixels(-1) reads the
    // line height from it.
    grid_->setTextMeasure(std::make_shared<FontMeasure>(f, logicalDpiY()));
    applyColumns();
    applyRowHeights();
}

void GridView::applyColumns()
{
    for (int col = 1; col <= grid_->maxCols(); ++col) applyColumn(col);
}

void GridView::applyColumn(int col)
{
    // applyColumns walks the grid's maxCols, so columns the adapter does not have are skipped
    // here.
    if (col < 1 || col > adapter_->columnCount()) return;
    // setColumnWidth raises sectionResized; without the guard, the rounded pixel width would be
    // written back to the model as a new character width.
    Guard guard(syncing_);
    setColumnWidth(col - 1, columnPixels(grid_->columnWidth(col)));
    setColumnHidden(col - 1, grid_->isColumnHidden(col));
}

void GridView::applyRowHeights()
{
    const int standard = rowPixels(-1);
    verticalHeader()->setDefaultSectionSize(standard);
    QHeaderView *header = verticalHeader();
    for (int row = 1; row <= adapter_->rowCount(); ++row) {
        const double height = grid_->rowHeight(row);
        // Rows already at the standard height with no height of their own are skipped; a row that
        // was set earlier and whose height is now default is reset to the standard.
        if (height >= 0 || header->sectionSize(row - 1) != standard) setRowHeight(row - 1, rowPixels(height));
    }
}

void GridView::applyRowHeight(int row)
{
    if (row == kAll) return applyRowHeights();
    if (row >= 1 && row <= adapter_->rowCount()) setRowHeight(row - 1, rowPixels(grid_->rowHeight(row)));
}

void GridView::applySelectionMode()
{
    // SingleRow selects one whole row at a time; every other mode allows one contiguous block of
    // cells, which is the single Block the model holds.
    if (grid_->selectionMode() == grid::SelectionMode::SingleRow) {
        setSelectionMode(SingleSelection);
        setSelectionBehavior(SelectRows);
    } else {
        setSelectionMode(ContiguousSelection);
        setSelectionBehavior(SelectItems);
    }
}

void GridView::selectionFromGrid()
{
    if (syncing_) return;
    Guard guard(syncing_);
    const auto block = grid_->selection();
    const int rows = adapter_->rowCount(), cols = adapter_->columnCount();
    if (!block || rows < 1 || cols < 1) {
        selectionModel()->clearSelection();
        return;
    }
    // The model's 1-based bounds become 0-based view rows and columns; kAll spans the whole side,
    // and ends past the grid are clamped. With 10 rows, row1 3 and row2 kAll give rows 2 to 9;
    // row1 12 gives top 11 past bottom 9, and the selection is cleared.
    const int top = block->row1 == kAll ? 0 : block->row1 - 1;
    const int bottom = block->row2 == kAll ? rows - 1 : std::min(block->row2, rows) - 1;
    const int left = block->col1 == kAll ? 0 : block->col1 - 1;
    const int right = block->col2 == kAll ? cols - 1 : std::min(block->col2, cols) - 1;
    if (top > bottom || left > right) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(QItemSelection(adapter_->index(top, left), adapter_->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
}

void GridView::selectionToGrid()
{
    if (syncing_) return;
    Guard guard(syncing_);
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        grid_->clearSelection();
        return;
    }
    // Only the bounding box of all selected ranges is sent to the model as one Block.
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QItemSelectionRange &range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    Block block{left + 1, top + 1, right + 1, bottom + 1};
    // A selection across every column is stored with kAll columns; rows are never turned into kAll
    // here.
    if (left == 0 && right == adapter_->columnCount() - 1) block.col1 = block.col2 = kAll;
    grid_->selectBlock(block);
}

void GridView::goTo(int col, int row, ViewPosition position)
{
    const QModelIndex index = adapter_->index(row - 1, col - 1);
    // Row 0 and cells outside the grid have no valid index and are ignored.
    if (!index.isValid()) return;
    scrollTo(index, hintOf(position));
    // The current cell changes without touching the selection, and currentChanged does not echo it
    // back as setActiveCell.
    Guard guard(syncing_);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    Guard guard(syncing_);
    // Only moves not made by the view itself reach the model; the guard stops the model's
    // activeCellChanged from setting the same cell again.
    grid_->setActiveCell(GridTableModel::gridCol(current), GridTableModel::gridRow(current));
}

void GridView::sectionResized(int logical, int, int newSize)
{
    // Hiding a column resizes its section to 0; skipping hidden columns keeps that 0 out of the
    // model's width.
    if (syncing_ || isColumnHidden(logical)) return;
    const int col = logical + 1;
    {
        Guard guard(syncing_);
        grid_->setColumnWidth(col, columnChars(newSize));
    }
    emit columnWidthChanged(col);
}

void GridView::userEdited(int col, int row, int comboIndex)
{
    // A comboIndex of 0 or more is reported only for a combo choice, and editFinished follows
    // every edit.
    if (comboIndex >= 0) emit comboSelected(col, row, comboIndex);
    emit editFinished(col, row);
}

bool GridView::activate(const QModelIndex &index)
{
    const int col = GridTableModel::gridCol(index), row = GridTableModel::gridRow(index);
    if (!index.isValid() || grid_->isLocked(col, row)) return false;
    // A cell with no type counts as static and is not activated.
    switch (grid_->cellType(col, row).value_or(CellType::Static)) {
    case CellType::Button: emit buttonClicked(col, row); return true;
    case CellType::CheckBox:
        // Any value other than "1", the empty value included, becomes "1".
        grid_->setValue(col, row,
                        grid_->value(col, row) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
        emit checkChanged(col, row);
        emit editFinished(col, row);
        return true;
    case CellType::Combo:
        // The popup request is armed only for this edit call and cleared when it returns.
        delegate_->openNextPopup();
        edit(index);
        delegate_->cancelPopup();
        return true;
    default: return false;
    }
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    // The last press is forgotten on every press, so only a left press on an unlocked button,
    // check box or combo cell is remembered; only buttons are drawn pressed.
    pressed_ = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const int col = GridTableModel::gridCol(index), row = GridTableModel::gridRow(index);
    if (!index.isValid() || grid_->isLocked(col, row)) return;
    const auto type = grid_->cellType(col, row);
    if (type != CellType::Button && type != CellType::CheckBox && type != CellType::Combo) return;
    pressed_ = index;
    if (type == CellType::Button) {
        delegate_->setPressed(index);
        viewport()->update(visualRect(index));
    }
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed look is cleared and repainted before the base handler runs. A persistent index
    // stays correct, or becomes invalid, when rows change between press and release.
    const QPersistentModelIndex pressed = pressed_;
    pressed_ = QPersistentModelIndex();
    delegate_->setPressed(QModelIndex());
    if (pressed.isValid()) viewport()->update(visualRect(pressed));
    QTableView::mouseReleaseEvent(event);
    // The action runs only when the release lands on the cell that was pressed, so dragging off
    // the cell cancels it.
    if (event->button() == Qt::LeftButton && pressed.isValid() && indexAt(event->position().toPoint()) == pressed)
        activate(pressed);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    // Space on a button or check box activates it when no editor is open; if activate returns
    // false, the key goes to the base handler as any other key does.
    if (event->key() == Qt::Key_Space && index.isValid() && state() != EditingState) {
        const auto type = grid_->cellType(GridTableModel::gridCol(index), GridTableModel::gridRow(index));
        if ((type == CellType::Button || type == CellType::CheckBox) && activate(index)) return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace grid
