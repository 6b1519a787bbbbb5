#include "main/dialogs/statusLabel.h"

#include <QMouseEvent>

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
}

void StatusLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press and release inside the label; a drag that leaves it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void StatusLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void StatusLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}
