/*
 * Shows the dictionary path in use and lets the user change it. 変更 fills the box from a file
 * dialog and stores that file's folder at once. 適用, or Enter in the box, stores the typed path
 * only if it names an existing file, then closes the dialog. Loading happens in the constructor,
 * so the box shows the stored name as soon as the dialog is built.
 */
#include "main/dialogs/frmSelDic.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmSelDic::frmSelDic(MainConfig &config, host::Prompter &prompter, host::FileDialog &fileDialog, QWidget *owner)
    : QDialog(owner), config_(config), prompter_(prompter), fileDialog_(fileDialog)
{
    setWindowTitle(u"辞書選択"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = new QLabel(u"使用中辞書名："_s, this);
    txtDicName = new QPlainTextEdit(this);
    txtDicName->setTabChangesFocus(true);
    // Three lines tall plus a margin, so a long path wraps in view.
    txtDicName->setFixedHeight(txtDicName->fontMetrics().lineSpacing() * 3 + 12);
    txtDicName->setMinimumWidth(420);
    // Enter applies, as in a one-line box: a path never holds a line break.
    txtDicName->installEventFilter(this);

    cmdSelDic = new QPushButton(u"変更"_s, this);
    cmdOk = new QPushButton(u"適用"_s, this);
    cmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cmdOk->setDefault(true);
    // Only 適用 is a default button, so Enter never presses 変更 or ｷｬﾝｾﾙ.
    cmdSelDic->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelDic);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtDicName);
    layout->addLayout(buttons);

    connect(cmdSelDic, &QPushButton::clicked, this, &frmSelDic::cmdSelDic_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmSelDic::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    config_.loadDicPath();
    txtDicName->setPlainText(config_.gstrDicName());
}

void frmSelDic::cmdSelDic_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = u"QV5辞書ファイル(*.qv5)|*.qv5"_s;
    request.folder = config_.gstrDicPath();
    const std::optional<QString> chosen = fileDialog_.choose(request);
    // A cancelled or empty choice leaves both the box and DICPATH unchanged.
    if (!chosen || chosen->isEmpty()) return;
    txtDicName->setPlainText(*chosen);
    // The folder is stored even if the user later cancels; only DICNAME waits for 適用.
    config_.setDicPath(Api_GetFolder(QFileInfo(*chosen).absoluteFilePath()));
}

void frmSelDic::cmdOk_Click()
{
    const QString path = txtDicName->toPlainText();
    // Exactly this name: no pattern is expanded, and a folder is no dictionary.
    const bool exists = !path.isEmpty() && !path.contains(u'\n') && !path.contains(u'\r') && QFileInfo(path).isFile();
    if (!exists) {
        prompter_.ask({u"辞書が選択されていません。"_s, QString(), host::Icon::Error, host::Buttons::Ok});
        return;
    }
    config_.setDicName(path);
    accept();
}

// Enter in the path box runs 適用's check instead of inserting a line break. Returning true swallows
// the key, and every other event goes on to QDialog.
bool frmSelDic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDicName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
