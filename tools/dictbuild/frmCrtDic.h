#pragma once
// frmCrtDic: DictBuild's main window, "QV5辞書作成" followed by the current list file in parentheses. It
// holds the build list, in which each row pairs a dictionary source with the dictionary to build from
// it, the toolbar that adds, deletes and orders rows, the worker's name, the no-translation box, the
// run counter at the bottom, and the file, tools and help menus.
//
// The window is made by start(), which refuses while another DictBuild runs. Its work folder (temp/)
// and the blank list 新規.ss0 live in the data folder; the template and help pages in the program
// folder. Message boxes, file dialogs, program starts, the clock, the preview, the report window and
// the add dialog go through CrtDicServices, which tests answer. While a build or a duplicate check
// works only 中止 and Esc reach the window, and closing it stops the run first.

#include "tools/dictbuild/clsNarrow.h"
#include "tools/dictbuild/progressCounter.h"

#include "platform/grid/gridmodel.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class RunLock;
class RunPump;
class frmAddExcelFile;
class frmJyufukuChk;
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

struct CrtDicServices {
    CrtDicServices(host::Prompter &prompter, host::FileDialog &fileDialog, host::Launcher &launcher)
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
    // The pause of a counter step; by default 100 ms during which events are processed.
    ProgressCounter::Wait wait;
    // Handles pending events where a run lets them run; tests press 中止 here.
    std::function<void()> processEvents;
    // Show the report window and the add dialog modally; tests work them instead.
    std::function<void(frmJyufukuChk &)> showReport;
    std::function<void(frmAddExcelFile &)> showAddDialog;
};

class frmCrtDic : public QMainWindow {
    Q_OBJECT
public:
    // The start-up. instDir: the program folder (the template, help/, AboutQV5); dataDir: the data
    // folder (the work folder and the blank list); both end in "/". arguments: the program's arguments,
    // searched for "/fn:". Returns nothing, and touches no file, while another DictBuild runs.
    static std::unique_ptr<frmCrtDic> start(CrtDicServices &services, const QString &instDir, const QString &dataDir,
                                            const QStringList &arguments);
    // The same with the lock of one copy taken beforehand (lockOneCopy), so that a program can test
    // for another copy before it touches any file; a null lock refuses.
    static std::unique_ptr<frmCrtDic> start(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock,
                                            const QString &instDir, const QString &dataDir, const QStringList &arguments);
    // The lock of the one DictBuild that may run; null while another copy holds it.
    static std::unique_ptr<host::InstanceLock> lockOneCopy();
    ~frmCrtDic() override;

    // --- program-wide values ---
    QString gstrInstDir;                            // the program folder, ending in "/"
    QString gstrIniFile = QStringLiteral("TERMAQV5.INI");
    int16_t gintNoYakugoFlg = 1;                    // the no-translation box: 1 ticked
    int16_t gintSortOrder = 1;                      // order of the last header-click sort
    bool gblnAbort = false;                         // stop request of the runs
    // --- the window's own ---
    QString mstrDataDir;                            // the data folder, ending in "/"
    QString mstrTempDir;                            // the work folder, ending in "/"
    std::unique_ptr<clsNarrow> gobjNarrow;          // the narrowing of the conversions
    std::unique_ptr<ProgressCounter> counter;       // the run counter over lblNum

    // --- controls ---
    grid::GridModel vaSpread1;                      // the build list
    grid::GridView *vaSpread1View = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QAction *cmdAddDic = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr;
    QAction *cmdDupChk = nullptr, *cmdCrtDic = nullptr;
    QCheckBox *chkNoYakugoFlg = nullptr;
    QLineEdit *txtWorker = nullptr;
    QWidget *Picture1 = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblNum = nullptr, *lblSep = nullptr, *lblCount = nullptr;
    QAction *mnuNew = nullptr, *mnuFileOpen = nullptr, *mnuFileSaveAs = nullptr, *mnuPrint = nullptr;
    QAction *mnuExit = nullptr, *mnuNewXls = nullptr, *mnuHelp = nullptr, *mnuAbout = nullptr;

    // --- commands and events, public so that tests drive them as the controls do ---
    void cmdAddDic_Click();
    void cmdDupChk_Click();                          // the duplicate check of the ticked rows
    void cmdCrtDic_Click();                          // the build of the ticked rows
    void vaSpread1_ButtonClicked(int32_t col, int32_t row);  // 起動 and 重複有り
    void cmdDel_Click();
    void cmdUpDown_Click(int16_t index);             // 0 up, 1 down
    void cmdCancel_Click();
    void chkNoYakugoFlg_Changed();                   // the box's state is taken and stored at once
    void vaSpread1_Click(int32_t col, int32_t row);  // row 0: a caption, which sorts
    void vaSpread1_ColWidthChange();
    void mnuNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    void mnuPrint_Click();
    void mnuNewXls_Click();
    void mnuHelp_Click();
    void mnuAbout_Click();

    // True while a build or a duplicate check works.
    bool isRunning() const { return running_ != nullptr; }

    // The caption "QV5辞書作成" with the list file name in parentheses.
    void setListCaption(const QString &name);

    // The print header template in the grid's header codes; its four marks take the list file name,
    // the date, the worker and the time.
    static QString printTemplate();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmCrtDic(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock);
    void buildControls();
    void buildMenus();
    void Form_Load(const QString &instDir, const QString &dataDir, const QStringList &arguments);
    void Form_Unload();
    void AddCmdLineRow(const QStringList &arguments);
    void processEvents();
    void showMessage(const QString &text);
    bool askToRun(const QString &question);
    void beginRun();
    void endRun();
    QString cell(const QString &caption, int32_t row);
    void setCell(const QString &caption, int32_t row, const QString &value);
    bool isCheckOk(int32_t row);
    // Converts the row's source; on failure the row ends with the given status column "ｴﾗｰ".
    std::optional<QString> convertRow(int32_t row, const QString &source, const QString &statusCaption);
    // The duplicate check of a converted text for the row, without counter steps.
    void checkRow(int32_t row, const QString &text, const QString &dictionary);
    void buildRow(int32_t row, const QString &source, const QString &dictionary);
    // A 重複有り button of the row goes back to an edit cell: its report no longer holds.
    void clearCheckButton(int32_t row);

    CrtDicServices &services_;
    std::unique_ptr<host::InstanceLock> lock_;
    std::unique_ptr<RunLock> running_;
    bool closeAfterRun_ = false;
    bool unloaded_ = false;
    std::vector<int32_t> mlngDataRows;              // data rows per list row of the run's books
    std::unique_ptr<RunPump> pump_;                 // lets events run during a run, every 15 ms or so
};
