#pragma once
// A bordered label of a document window's status bar that reports a click or a double click (the
// status labels change their setting on one of them: the Word window on a single click, the text
// window on a double click) and the mouse passing over it (the dictionary label refreshes its tooltip).

#include <QLabel>

class StatusLabel final : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

signals:
    void clicked();
    void doubleClicked();
    void mouseMoved();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
