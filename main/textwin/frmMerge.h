#pragma once
// frmMerge, "分割ファイルマージ": the small window that shows how far a join of the parts has come (the
// part being joined over the parts). Shown, not modal, while Para_MergeParts works; closed by its owner.

#include "main/textwin/mdlPara.h"

#include <QWidget>

#include <functional>

class QLabel;

class frmMerge final : public QWidget, public ParaProgress {
    Q_OBJECT
public:
    // pump: lets the program process pending messages (the text window's own, throttled).
    explicit frmMerge(std::function<void()> pump);

    QLabel *lblMes = nullptr;  // "分割ファイルマージ処理中.....", then "分割ファイルマージ終了"
    QLabel *lbl0 = nullptr;    // the part being joined (right-aligned)
    QLabel *Label1 = nullptr;  // "/"
    QLabel *lbl1 = nullptr;    // the parts

    void showPart(int32_t current, int32_t total) override;
    void pump() override;
    void finished() override;

private:
    std::function<void()> pump_;
};
