#pragma once
// frmSelDic, "辞書選択": the dialog that chooses the dictionary every run of the program uses. The
// path may be chosen in a file dialog (変更, which also remembers its folder in [DIC] DICPATH at once)
// or typed; 適用 takes it as the dictionary in use ([DIC] DICNAME, written at once) when a regular file
// of exactly that name exists, else it shows "辞書が選択されていません。" and stays open. ｷｬﾝｾﾙ, Esc
// and the close box change nothing. Neither the file's content nor its extension is checked here: the
// runs refuse a path that is not a dictionary when they start.
//
// How a document window shows it (modal, from 辞書変更 or its dictionary label):
//   frmSelDic dialog(config, prompter, fileDialog, this);
//   if (dialog.exec() == QDialog::Accepted) Label1->setText(config.gstrDicName());

#include <QDialog>

class MainConfig;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace host {
class FileDialog;
class Prompter;
}  // namespace host

class frmSelDic final : public QDialog {
    Q_OBJECT
public:
    // config, prompter and fileDialog must outlive the dialog. Loading reads DICPATH (written empty
    // when missing) and shows gstrDicName in the path box.
    frmSelDic(MainConfig &config, host::Prompter &prompter, host::FileDialog &fileDialog, QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtDicName = nullptr;
    QPushButton *cmdSelDic = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdSelDic_Click();
    void cmdOk_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainConfig &config_;
    host::Prompter &prompter_;
    host::FileDialog &fileDialog_;
};
