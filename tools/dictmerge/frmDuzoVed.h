#pragma once
// frmDuzoVed: DictMerge's main window, "QV5辞書統合" followed by the current list file in parentheses.
// It is the list window over the merge list, whose rows name the source dictionaries in the order of
// merging; to the list window's toolbar it adds 指定, which chooses the target, and 統合, which starts
// the merge, and to its bottom panel the progress bar and the target box, which the list files and
// the printout carry beside the worker.
//
// The window is made by start(), which refuses while another DictMerge runs. The blank list 新規.ss1
// lives in the data folder; the help page and AboutQV5 in the program folder. While a merge works
// only 中止 and Esc reach the window, and closing it stops the run first.

#include "tools/listwindow/listWindow.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProgressBar;

class frmDuzoVed : public ListWindow {
    Q_OBJECT
public:
    // The start-up. instDir: the program folder (help/, AboutQV5); dataDir: the data folder (the blank
    // list); both end in "/". DictMerge reads no argument. Returns nothing, and touches no file, while
    // another DictMerge runs.
    static std::unique_ptr<frmDuzoVed> start(ListWindowServices &services, std::unique_ptr<host::InstanceLock> lock,
                                             const QString &instDir, const QString &dataDir,
                                             const QStringList &arguments = {});
    static std::unique_ptr<frmDuzoVed> start(ListWindowServices &services, const QString &instDir,
                                             const QString &dataDir);
    ~frmDuzoVed() override;

    // --- controls beyond the list window's ---
    QAction *cmdChange = nullptr, *cmdStart = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtDicName = nullptr;

    // --- commands and events, public so that tests drive them as the controls do ---
    void cmdAdd_Click() override;
    void cmdChange_Click();
    void cmdStart_Click();

    // False, with that row made current and selected, when a row's 統合元QV5辞書名 equals name (blanks
    // around both ignored, letter case counts); true when none does.
    bool IsNewSource(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmDuzoVed(ListWindowServices &services, std::unique_ptr<host::InstanceLock> lock, const QString &instDir,
               const QString &dataDir);
    void buildControls();

    ListWindowServices &services_;
};
