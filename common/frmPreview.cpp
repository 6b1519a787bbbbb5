// frmPreview: the print preview of a grid.

#include "common/frmPreview.h"

#include "platform/grid/gridprint.h"
#include "platform/host/prompter.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolBar>

frmPreview::frmPreview(host::Prompter &prompter, QWidget *parent)
    : QDialog(parent), prompter_(prompter), previewPrinter_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("印刷プレビュー画面"));
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdPrint = Toolbar1->addAction(QStringLiteral("印刷"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = Toolbar1->addAction(QStringLiteral("戻る"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    vaSpreadPreview1 = new QPrintPreviewWidget(previewPrinter_.get(), this);
    vaSpreadPreview1->setObjectName(QStringLiteral("vaSpreadPreview1"));
    connect(cmdPrint, &QAction::triggered, this, &frmPreview::cmdPrint_Click);
    connect(cmdExit, &QAction::triggered, this, &frmPreview::cmdExit_Click);
    // paintRequested draws into the printer the widget hands over. With no grid set yet, the page
    // is left blank instead of dereferencing null.
    connect(vaSpreadPreview1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (gobjCurPrnSpr) grid::printGrid(*gobjCurPrnSpr, *printer);
    });
    // printAction is public, so a caller may replace it after construction; cmdPrint_Click checks
    // that it is not empty before calling it.
    printAction = [this](grid::GridModel &grid) { return grid::printGridInteractive(grid, prompter_, this); };
    resize(800, 600);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The preview draws through the printer until it is gone, so it goes first.
frmPreview::~frmPreview() { delete vaSpreadPreview1; }

void frmPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The loaded_ guard makes Form_Load run only on the first show. A grid assigned to
    // gobjCurPrnSpr after construction but before show() is therefore picked up, and later shows
    // do not reapply its settings.
    if (!loaded_) Form_Load();
}

void frmPreview::Form_Load()
{
    // loaded_ is set before the null check, so a window first shown without a grid does not try
    // again on later shows.
    loaded_ = true;
    if (!gobjCurPrnSpr) return;
    // The grid's settings go to the preview printer before updatePreview, so the pages are laid
    // out with them.
    grid::applyPrintSettings(*gobjCurPrnSpr, *previewPrinter_);
    vaSpreadPreview1->updatePreview();
}

void frmPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPreview::Form_Resize()
{
    const int toolbarHeight = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), toolbarHeight);
    const int h = height() - toolbarHeight;
    // When the dialog is no taller than the toolbar, the preview keeps its previous geometry
    // rather than getting a zero or negative height.
    if (h <= 0) return;
    vaSpreadPreview1->setGeometry(0, toolbarHeight, width(), h);
}

void frmPreview::cmdPrint_Click()
{
    const host::Message question{QStringLiteral("印刷処理を行います。よろしいですか？"), QStringLiteral("メッセージ"),
                                 host::Icon::Question, host::Buttons::YesNo};
    if (prompter_.ask(question) != host::Answer::Yes) return;
    // The window stays open after printing, and printAction's result is ignored here.
    if (gobjCurPrnSpr && printAction) printAction(*gobjCurPrnSpr);
}

void frmPreview::cmdExit_Click() { close(); }
