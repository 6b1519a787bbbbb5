#pragma once
// A bordered label of the text window's status bar that reports a double click (the status labels
// change their setting on it) and the mouse passing over it (the dictionary label refreshes its tooltip).

#include <QLabel>

class StatusLabel final : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

signals:
    void doubleClicked();
    void mouseMoved();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
