#pragma once
// frmPreview: the print preview of a grid, "印刷プレビュー画面". The caller sets gobjCurPrnSpr to the grid
// to print (with its print settings made) and keeps it alive while the window is open, then shows the
// window modally. The toolbar's 印刷 asks "印刷処理を行います。よろしいですか？" and on Yes prints the grid;
// the window stays open. 戻る closes it.

#include "platform/grid/gridmodel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace host {
class Prompter;
}

class frmPreview : public QDialog {
    Q_OBJECT
public:
    // prompter asks the print question; it must outlive the window.
    explicit frmPreview(host::Prompter &prompter, QWidget *parent = nullptr);
    ~frmPreview() override;

    // The grid to preview and print.
    grid::GridModel *gobjCurPrnSpr = nullptr;
    // The grid's print action; by default grid::printGridInteractive. Returns whether it printed.
    std::function<bool(grid::GridModel &)> printAction;

    QToolBar *Toolbar1 = nullptr;
    QAction *cmdPrint = nullptr;
    QAction *cmdExit = nullptr;
    QPrintPreviewWidget *vaSpreadPreview1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void cmdPrint_Click();
    void cmdExit_Click();

    host::Prompter &prompter_;
    std::unique_ptr<QPrinter> previewPrinter_;
    bool loaded_ = false;
};
