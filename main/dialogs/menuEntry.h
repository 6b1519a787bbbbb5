#pragma once
// What the menu rooms of both document windows make their entries and their colour choice with.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// An entry of menu with its caption, named so that tests can find it.
QAction *Menu_Entry(QMenu *menu, const QString &caption, const char *name);

// The system's colour dialog over parent, starting at the colour given; nothing when it is cancelled.
std::function<std::optional<QColor>(const QColor &initial)> Menu_ColourDialog(QWidget *parent);
