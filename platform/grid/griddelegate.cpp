// Drawing and editing of the cell types in GridView.

#include "platform/grid/griddelegate.h"

#include "platform/grid/gridtablemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

namespace grid {

namespace {

// Draws and edits grid cells by their CellFormat. paint draws the usual item and then a button, a
// centred check box or a combo arrow over it. createEditor picks a line or plain text edit, an
// integer edit or a combo box, and setEditorData and setModelData carry the text between editor
// and model. A combo's chosen item is stored on the editor under the property named by kChosen, so
// setModelData can send its index rather than its text. Locked cells get no editor, and cells of
// any model other than GridTableModel are painted as plain items and get none either.
const char *const kChosen = "gridChosenItem";

// The drop-down of a combo is at least as wide as its longest item: a combo lies over a cell that is
// often much narrower than its candidates ("[C5101... ｺﾝﾃﾞﾝｻ").
void widenPopup(QComboBox &combo)
{
    QAbstractItemView *view = combo.view();
    const int items = view->sizeHintForColumn(0);
    const int scrollBar = view->verticalScrollBar()->sizeHint().width();
    // A minimum width only, so a popup already wider than its items keeps its width.
    view->setMinimumWidth(items + scrollBar + 2 * view->frameWidth());
}

struct CellRef {
    const GridModel *grid = nullptr;
    int col = 0, row = 0;
    CellFormat format;
};

// For an index of any other model the returned CellRef has a null grid, which each caller tests
// first.
CellRef cellOf(const QModelIndex &index)
{
    CellRef ref;
    const auto *model = qobject_cast<const GridTableModel *>(index.model());
    if (!model) return ref;
    ref.grid = model->grid();
    ref.col = GridTableModel::gridCol(index);
    ref.row = GridTableModel::gridRow(index);
    ref.format = ref.grid->format(ref.col, ref.row);
    return ref;
}

// A maxLength of 0 or less sets no limit for the cell, and 32767, QLineEdit's default maximum, is
// used instead.
int lengthLimit(int32_t maxLength) { return maxLength > 0 ? maxLength : 32767; }

}  // namespace

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const CellRef cell = cellOf(index);
    if (!cell.grid) return;
    if ((cell.format.type == CellType::Edit || cell.format.type == CellType::Static) && cell.format.multiLine)
        option->features |= QStyleOptionViewItem::WrapText;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const CellRef cell = cellOf(index);
    if (!cell.grid) return;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const bool enabled = !cell.format.locked;
    switch (cell.format.type) {
    case CellType::Button: {
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = cell.format.buttonCaption;
        button.fontMetrics = option.fontMetrics;
        // A button looks pressed only for the index held in pressed_, and looks disabled when the
        // cell is locked.
        button.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                       (pressed_ == index ? QStyle::State_Sunken : QStyle::State_Raised);
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    case CellType::CheckBox: {
        QStyleOptionButton check;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
        check.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
        // Ticked only when the stored value is exactly "1"; any other value shows the box clear.
        const bool ticked = cell.grid->value(cell.col, cell.row) == QLatin1String("1");
        check.state =
            (enabled ? QStyle::State_Enabled : QStyle::State_None) | (ticked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);
        break;
    }
    case CellType::Combo: {
        if (!enabled) break;
        QStyleOption arrow;
        // A square of at most 12 pixels at the right edge, vertically centred; a row lower than 12
        // pixels shrinks it to the row height.
        const int side = std::min(option.rect.height(), 12);
        arrow.rect = QRect(option.rect.right() - side, option.rect.center().y() - side / 2, side, side);
        arrow.state = QStyle::State_Enabled;
        arrow.palette = option.palette;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        break;
    }
    default: break;
    }
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const CellRef cell = cellOf(index);
    // openPopup_ serves one editor only: it is read and reset before any early return, so a
    // refused cell does not pass the request on to the next editor.
    const bool popup = openPopup_;
    openPopup_ = false;
    if (!cell.grid || cell.format.locked) return nullptr;
    switch (cell.format.type) {
    case CellType::Edit:
        if (cell.format.multiLine) {
            auto *edit = new QPlainTextEdit(parent);
            const int limit = lengthLimit(cell.format.maxLength);
            // QPlainTextEdit has no length limit of its own, so each change is cut back to the
            // limit; the signal blocker stops setPlainText from firing this handler again.
            connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
                const QString text = edit->toPlainText();
                if (text.size() <= limit) return;
                const QSignalBlocker block(edit);
                edit->setPlainText(text.left(limit));
                edit->moveCursor(QTextCursor::End);
            });
            return edit;
        } else {
            auto *edit = new QLineEdit(parent);
            edit->setMaxLength(lengthLimit(cell.format.maxLength));
            return edit;
        }
    case CellType::Integer: {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new QIntValidator(cell.format.minimum, cell.format.maximum, edit));
        return edit;
    }
    case CellType::Combo: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(cell.format.editable);
        combo->addItems(cell.format.items);
        if (cell.format.maxDrop > 0) combo->setMaxVisibleItems(cell.format.maxDrop);
        widenPopup(*combo);
        // lineEdit exists only for an editable combo.
        if (combo->lineEdit()) combo->lineEdit()->setMaxLength(lengthLimit(cell.format.maxLength));
        auto *self = const_cast<GridDelegate *>(this);
        // Choosing an item stores its index under kChosen, then commits and closes at once, so one
        // pick ends the edit.
        connect(combo, &QComboBox::activated, self, [self, combo](int item) {
            combo->setProperty(kChosen, item);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        // Opened from the event loop, once the view has placed and shown the editor.
        if (popup) QTimer::singleShot(0, combo, &QComboBox::showPopup);
        return combo;
    }
    default: return nullptr;
    }
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const CellRef cell = cellOf(index);
    if (!cell.grid) return;
    const QString text = cell.grid->text(cell.col, cell.row);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The grid's own index for the cell is selected; an editable combo then shows the cell's
        // text, which need not be one of the items.
        combo->setCurrentIndex(cell.grid->comboIndex(cell.col, cell.row));
        if (combo->isEditable()) combo->setEditText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->setPlainText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // An index chosen from the list wins and is sent under ComboIndexRole. Without one, an
        // editable combo gives its typed text, and a read-only combo closed without a choice
        // writes nothing.
        const QVariant chosen = combo->property(kChosen);
        if (chosen.isValid()) {
            model->setData(index, chosen.toInt(), GridTableModel::ComboIndexRole);
        } else if (combo->isEditable()) {
            model->setData(index, combo->currentText(), Qt::EditRole);
        }
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        model->setData(index, plain->toPlainText(), Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QRect rect = option.rect;
    // A plain text editor is at least four text lines high, even over a lower cell.
    if (qobject_cast<QPlainTextEdit *>(editor))
        rect.setHeight(std::max(rect.height(), option.fontMetrics.height() * 4));
    editor->setGeometry(rect);
}

}  // namespace grid
