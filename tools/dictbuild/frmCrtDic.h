#pragma once
// frmCrtDic: DictBuild's main window, "QV5辞書作成" followed by the current list file in parentheses. It
// is the list window over the build list, in which each row pairs a dictionary source with the
// dictionary to build from it; to the list window's toolbar it adds 重複 and 作成 and the
// no-translation box, to its bottom panel the run counter, and the tools menu.
//
// The window is made by start(), which refuses while another DictBuild runs. Its work folder (temp/)
// and the blank list 新規.ss0 live in the data folder; the template and help pages in the program
// folder. Beyond the list window's services, the counter's pause, the report window and the add
// dialog go through CrtDicServices, which tests answer. While a build or a duplicate check works only
// 中止 and Esc reach the window, and closing it stops the run first.

#include "tools/dictbuild/clsNarrow.h"
#include "tools/dictbuild/dupCheck.h"
#include "tools/dictbuild/progressCounter.h"
#include "tools/listwindow/listWindow.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class frmAddExcelFile;
class frmJyufukuChk;

struct CrtDicServices : ListWindowServices {
    using ListWindowServices::ListWindowServices;

    // The pause of a counter step; by default 100 ms during which events are processed.
    ProgressCounter::Wait wait;
    // Show the report window and the add dialog modally; tests work them instead.
    std::function<void(frmJyufukuChk &)> showReport;
    std::function<void(frmAddExcelFile &)> showAddDialog;
};

class frmCrtDic : public ListWindow {
    Q_OBJECT
public:
    // The start-up. instDir: the program folder (the template, help/, AboutQV5); dataDir: the data
    // folder (the work folder and the blank list); both end in "/". arguments: the program's arguments,
    // searched for "/fn:". Returns nothing, and touches no file, while another DictBuild runs.
    static std::unique_ptr<frmCrtDic> start(CrtDicServices &services, const QString &instDir, const QString &dataDir,
                                            const QStringList &arguments);
    // The same with the lock of one copy taken beforehand (ListWindow::lockOneCopy), so that a program
    // can test for another copy before it touches any file; a null lock refuses.
    static std::unique_ptr<frmCrtDic> start(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock,
                                            const QString &instDir, const QString &dataDir,
                                            const QStringList &arguments);
    ~frmCrtDic() override;

    // --- program-wide values ---
    int16_t gintNoYakugoFlg = 1;  // the no-translation box: 1 ticked
    // --- the window's own ---
    QString mstrTempDir;                       // the work folder, ending in "/"
    std::unique_ptr<clsNarrow> gobjNarrow;     // the narrowing of the conversions
    std::unique_ptr<ProgressCounter> counter;  // the run counter over lblNum

    // --- controls beyond the list window's ---
    QAction *cmdDupChk = nullptr, *cmdCrtDic = nullptr;
    QCheckBox *chkNoYakugoFlg = nullptr;
    QLabel *lblNum = nullptr, *lblSep = nullptr, *lblCount = nullptr;
    QAction *mnuNewXls = nullptr;

    // --- commands and events, public so that tests drive them as the controls do ---
    void cmdAdd_Click() override;                            // the add dialog
    void cmdDupChk_Click();                                  // the duplicate check of the ticked rows
    void cmdCrtDic_Click();                                  // the build of the ticked rows
    void vaSpread1_ButtonClicked(int32_t col, int32_t row);  // 起動 and 重複有り
    void cmdCancel_Click() override;                         // also empties the counter
    void cmdUpDown_Click(int16_t index) override;  // the 重複ﾁｪｯｸ cell moves whole, its button with it
    void chkNoYakugoFlg_Changed();                 // the box's state is taken and stored at once, or told unsaved
    void mnuNewXls_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void Form_Unload() override;

private:
    frmCrtDic(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock, const QString &instDir,
              const QString &dataDir, const QStringList &arguments);
    void buildControls();
    void AddCmdLineRow(const QStringList &arguments);
    bool askToRun(const QString &question);
    void beginRun();
    void endRun();
    QString cell(const QString &caption, int32_t row);
    void setCell(const QString &caption, int32_t row, const QString &value);
    bool isCheckOk(int32_t row);
    // Converts the row's source; on failure the row ends with the given status column "ｴﾗｰ".
    std::optional<QString> convertRow(int32_t row, const QString &source, const QString &statusCaption);
    // The duplicate check of a converted text for the row, without counter steps.
    DupOutcome checkRow(int32_t row, const QString &text, const QString &dictionary);
    void buildRow(int32_t row, const QString &source, const QString &dictionary);
    // A 重複有り button of the row goes back to an edit cell: its report no longer holds.
    void clearCheckButton(int32_t row);
    CrtDicServices &services_;
    bool unloaded_ = false;
    bool cmdLineRefused_ = false;       // the command line named a source that cannot be read: told once shown
    std::vector<int32_t> mlngDataRows;  // data rows per list row of the run's books
    QString unsavedNoYakugoFlg_;        // the box's value whose failed write was told, until one succeeds
};
