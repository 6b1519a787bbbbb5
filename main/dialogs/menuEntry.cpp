/*
 * Makes named menu entries and a colour picker callback for the document windows' menus. The
 * callback returns no colour when the user cancels the dialog.
 */
#include "main/dialogs/menuEntry.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>

QAction *Menu_Entry(QMenu *menu, const QString &caption, const char *name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

std::function<std::optional<QColor>(const QColor &initial)> Menu_ColourDialog(QWidget *parent)
{
    return [parent](const QColor &initial) -> std::optional<QColor> {
        const QColor colour = QColorDialog::getColor(initial, parent);
        // QColorDialog gives an invalid colour on cancel, which becomes nullopt here.
        if (!colour.isValid()) return std::nullopt;
        return colour;
    };
}
