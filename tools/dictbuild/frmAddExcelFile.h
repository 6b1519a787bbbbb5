#pragma once
// frmAddExcelFile: "QV5辞書追加", the dialog of 追加 in DictBuild's window. The user names a source (or
// a pattern of sources) and the dictionary to build; each 追加 appends one build-list row per source
// file found, and the dialog stays open until 閉じる.

#include "platform/host/prompter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct CrtDicServices;

namespace grid {
class GridModel;
}

class frmAddExcelFile : public QDialog {
    Q_OBJECT
public:
    // What 追加 says of a source it cannot take (not an .xls or .txt, or no such file); DictBuild says
    // the same of a source its command line names.
    static host::Message sourceRefusal();

    // list: the build list rows are appended to; iniFile: the configuration file name.
    frmAddExcelFile(CrtDicServices &services, grid::GridModel &list, const QString &iniFile, QWidget *parent = nullptr);
    ~frmAddExcelFile() override;

    QLabel *Label1[2] = {};
    QLineEdit *txtSrcName = nullptr;
    QLineEdit *txtDicName = nullptr;
    QPushButton *Command1[2] = {};  // 変更: 0 the source, 1 the dictionary
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdExit = nullptr;
    // Set by each 追加: the source was a pattern.
    bool wildcardMode = false;

    void txtSrcName_Change();
    void Command1_Click(int index);
    void cmdStart_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browseSource();
    void browseDictionary();
    void warn(const QString &text);

    CrtDicServices &services_;
    grid::GridModel &list_;
    QString iniFile_;
};
