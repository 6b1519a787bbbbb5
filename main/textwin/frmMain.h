#pragma once
// frmMain, "RTFファイル分割": the small window that shows how far a first split run has cut the document
// (the part being cut over the parts wanted). It is shown, not modal, while Para_SplitDoc works and
// closed by its owner after the confirmation. Its own close box only hides it; the split goes on. It
// opens centred over the document window, as a window of its own that belongs to it: the window in
// front while the document is cut, whose Esc must reach the run's stop like the document window's.

#include "main/textwin/mdlPara.h"

#include <QWidget>

#include <functional>

class QLabel;

class frmMain final : public QWidget, public ParaProgress {
    Q_OBJECT
public:
    // pump: lets the program process pending messages (the text window's own, throttled).
    // over: the document window, which owns this window (nullptr: the screen, no owner).
    explicit frmMain(std::function<void()> pump, QWidget *over = nullptr);

    QLabel *lblMes = nullptr;  // state text: "分割中......", then "分割処理終了"
    QLabel *lbl1 = nullptr;    // the part being cut (right-aligned)
    QLabel *lbl0 = nullptr;    // "/"
    QLabel *lbl2 = nullptr;    // the parts wanted

    void showPart(int32_t current, int32_t total) override;
    void pump() override;
    void finished() override;

private:
    std::function<void()> pump_;
};
