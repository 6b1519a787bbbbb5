#pragma once
// Drawing and editing of the cell types in GridView.

#include "platform/grid/gridmodel.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace grid {

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    // The button cell drawn pressed while the mouse button is held on it.
    void setPressed(const QModelIndex &index) { pressed_ = index; }
    // The next combo editor opens its list at once (a click on a combo cell).
    void openNextPopup() { openPopup_ = true; }
    void cancelPopup() { openPopup_ = false; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QPersistentModelIndex pressed_;
    mutable bool openPopup_ = false;
};

}  // namespace grid
