// Toolbar buttons and menu entries of the dictionary programs' list windows. Each action carries an
// object name so that tests can find and trigger it as the user would.
#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QToolBar>

inline QAction *addToolAction(QToolBar *bar, const QString &caption, const QString &tip, const char *name)
{
    QAction *action = bar->addAction(caption);
    action->setToolTip(tip);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

inline QAction *addMenuEntry(QMenu *menu, const QString &caption, const char *name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
