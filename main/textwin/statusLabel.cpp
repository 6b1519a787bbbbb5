/*
 * A sunken-panel, plain-text label that tracks the mouse with no button held, and signals each
 * left double click and each move before the base handling runs.
 */
#include "main/textwin/statusLabel.h"

#include <QMouseEvent>

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
}

void StatusLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void StatusLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}
