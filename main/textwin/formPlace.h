#pragma once
// Where the small windows of the split appear: over the document window they belong to, so that the
// user sees them where the work is, not in a corner of the screen.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Centres form, a window of its own whose size is already set, over owner's window; over the primary
// screen when there is no owner.
inline void Form_CentreOver(QWidget &form, const QWidget *owner)
{
    QRect over;
    if (owner)
        over = owner->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (over.isEmpty()) return;
    form.move(over.x() + (over.width() - form.width()) / 2, over.y() + (over.height() - form.height()) / 2);
}
