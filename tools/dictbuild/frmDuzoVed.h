#pragma once
// frmDuzoVed: DictMerge's main window, "QV5辞書統合" followed by the current list file in parentheses.
// It holds the merge list, whose rows name the source dictionaries in the order of merging, the
// toolbar that adds, removes and orders them, chooses the target and starts the merge, the worker's
// name, and at the bottom the stop button, the progress bar and the target box.
//
// The window is made by start(), which refuses while another DictMerge runs. The blank list 新規.ss1
// lives in the data folder; the help page and AboutQV5 in the program folder. Message boxes, file
// dialogs, program starts, the clock and the preview go through DuzoVedServices, which tests answer.
// While a merge works only 中止 and Esc reach the window, and closing it stops the run first.

#include "platform/grid/gridmodel.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class RunLock;
class RunPump;
class frmPreview;

namespace grid {
class GridView;
}
namespace host {
class FileDialog;
class InstanceLock;
class Launcher;
class Prompter;
}  // namespace host

struct DuzoVedServices {
    DuzoVedServices(host::Prompter &prompter, host::FileDialog &fileDialog, host::Launcher &launcher)
        : prompter(prompter), fileDialog(fileDialog), launcher(launcher)
    {
    }

    host::Prompter &prompter;
    host::FileDialog &fileDialog;
    host::Launcher &launcher;
    // The clock of the print header.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Shows the print preview modally; tests print it instead.
    std::function<void(frmPreview &)> showPreview;
    // Handles pending events before each row of a merge (by default every 15 ms or so); tests press 中止 here.
    std::function<void()> processEvents;
};

class frmDuzoVed : public QMainWindow {
    Q_OBJECT
public:
    // The start-up. instDir: the program folder (help/, AboutQV5); dataDir: the data folder (the blank
    // list); both end in "/". Returns nothing, and touches no file, while another DictMerge runs.
    static std::unique_ptr<frmDuzoVed> start(DuzoVedServices &services, std::unique_ptr<host::InstanceLock> lock,
                                             const QString &instDir, const QString &dataDir);
    static std::unique_ptr<frmDuzoVed> start(DuzoVedServices &services, const QString &instDir, const QString &dataDir);
    // The lock of the one DictMerge that may run; null while another copy holds it.
    static std::unique_ptr<host::InstanceLock> lockOneCopy();
    ~frmDuzoVed() override;

    // --- program-wide values ---
    QString gstrInstDir;                            // the program folder, ending in "/"
    QString gstrIniFile = QStringLiteral("TERMAQV5.INI");
    int16_t gintSortOrder = 1;                      // order of the last header-click sort
    bool gblnAbort = false;                         // stop request of the merge
    QString mstrDataDir;                            // the data folder, ending in "/"

    // --- controls ---
    grid::GridModel vaSpread1;                      // the merge list
    grid::GridView *vaSpread1View = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QAction *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr;
    QAction *cmdChange = nullptr, *cmdStart = nullptr;
    QLabel *Text4 = nullptr;
    QLineEdit *txtWorker = nullptr;
    QWidget *Picture1 = nullptr;
    QPushButton *cmdCancel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtDicName = nullptr;
    QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSaveAs = nullptr, *mnuPrint = nullptr, *mnuExit = nullptr;
    QAction *mnuHelp = nullptr, *mnuAbout = nullptr;

    // --- commands and events, public so that tests drive them as the controls do ---
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUpDown_Click(int16_t index);             // 0 up, 1 down
    void cmdChange_Click();
    void cmdStart_Click();
    void cmdCancel_Click();
    void vaSpread1_Click(int32_t col, int32_t row);  // row 0: a caption, which sorts
    void vaSpread1_ColWidthChange();
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuHelp_Click();
    void mnuAbout_Click();

    // False, with that row made current and selected, when a row's 統合元QV5辞書名 equals name (blanks
    // around both ignored, letter case counts); true when none does.
    bool IsNewSource(const QString &name);
    // True while a merge works.
    bool isMerging() const { return running_ != nullptr; }

    // The caption "QV5辞書統合" with the list file name in parentheses.
    void setListCaption(const QString &name);
    // The print header template in the grid's header codes; its five marks take the list file name,
    // the date, the target, the time and the worker.
    static QString printTemplate();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmDuzoVed(DuzoVedServices &services, std::unique_ptr<host::InstanceLock> lock);
    void buildControls();
    void buildMenus();
    void Form_Load(const QString &instDir, const QString &dataDir);
    void showMessage(const QString &text);

    DuzoVedServices &services_;
    std::unique_ptr<host::InstanceLock> lock_;
    std::unique_ptr<RunLock> running_;
    std::unique_ptr<RunPump> pump_;  // lets events run before each row, every 15 ms or so
    bool closeAfterRun_ = false;
};
