#pragma once
// frmRichMode, the text window: an RTF or plain-text document in a rich-text box, the run buttons on a
// bar above it, the occurrence list vaSpread1 and the used-term list vaSpread2 laid over one area below
// it (the used-term list in front), and a status bar with the stop button 中止, a progress bar and five
// labels that show, and on a double click change, the settings that steer the runs.
//
// The window is made by the start window for each document session and shown maximised; it announces
// its end with unloaded(), on which the start window shows itself again. Its parts live in rooms of
// their own: the frame and its labels (frmRichMode.cpp, richModeLabels.cpp), the file menu
// (richModeFile.cpp), the runs with their lock (richModeRun.cpp, richModeUnify.cpp), the edit operations
// of the runs (mdlRich.h), the events of the two lists (frmRichModeGrid.h) and the format, statistics,
// tools and help menus (frmRichModeMenus.h).
//
// Runs lock the window: while one works only 中止 and Esc respond, no other run can start, and closing
// the window stops the run first and closes it when the run has ended.

#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;
class RichModeGrid;
class RunLock;
class RunPump;
class RichModeSplit;
class RichModeUsedList;
class SplitDocument;
class StatusLabel;
class frmUsedList;
struct MainServices;

namespace grid {
class GridView;
}
namespace richtext {
class RichTextBoxView;
}

class frmRichMode final : public QMainWindow {
    Q_OBJECT
public:
    // The kinds of run that the split workflow remembers for its part chooser.
    enum RunKind : int16_t { RunIrowake = 0, RunYakugo = 1, RunIkatu = 2 };

    // services must outlive the window. The window loads at once (Form_Load); the caller shows it.
    explicit frmRichMode(MainServices &services, QWidget *parent = nullptr);
    ~frmRichMode() override;

    MainServices &services() const { return services_; }

    // --- controls ---
    QWidget *Toolbar1 = nullptr;
    QPushButton *cmdSelDic = nullptr;   // 辞書変更
    QPushButton *cmdIroWake = nullptr;  // 用語確認
    QPushButton *cmdIkatu = nullptr;    // 用語統一
    QPushButton *cmdYakugo = nullptr;   // 訳語付与
    QPushButton *cmdHitList = nullptr;  // ﾋｯﾄ確認
    QPushButton *cmdKaisetu = nullptr;  // 指定範囲解説表示
    QComboBox *cmbPara = nullptr;       // part chooser of the split workflow, hidden until it has parts

    // The document (the model) and its view.
    richtext::RichTextBox RichTextBox1;
    richtext::RichTextBoxView *RichTextBox1View = nullptr;

    // The occurrence list (HitListRow) and the used-term list (TermListRow), and their views, which lie
    // over one another: which list the user sees is which view is not hidden (vaSpread2 in front).
    grid::GridModel vaSpread1;
    grid::GridModel vaSpread2;
    grid::GridView *vaSpread1View = nullptr;
    grid::GridView *vaSpread2View = nullptr;

    QWidget *Picture2 = nullptr;           // the status bar
    QPushButton *Command1 = nullptr;       // 中止, also pressed by Esc
    QProgressBar *ProgressBar1 = nullptr;
    StatusLabel *Label1 = nullptr;         // dictionary in use
    StatusLabel *Label2 = nullptr;         // language
    StatusLabel *Label3 = nullptr;         // width mode or English matching mode
    StatusLabel *Label4 = nullptr;         // translated-word mode
    StatusLabel *Label5 = nullptr;         // split setting

    // --- menus ---
    QMenu *mnuFile = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuKubu1 = nullptr;     // hidden
    QAction *mnuSprOpen = nullptr;   // hidden
    QAction *mnuSprSave = nullptr;   // hidden
    QAction *mnuKubu3 = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuView = nullptr;
    QList<QAction *> mnuSetRate;     // 0%, 25%, 50%, 75%, 100%

    // --- run state ---
    bool gblnAbort = false;          // stop request of the running run (中止, Esc, closing the window)
    int32_t glngTextChars = 0;       // characters scanned by the last run
    int32_t glngSelOffset = 0;       // where the range of the last run began in the box (0-based)
    QString gstrDocFile;             // the document last opened or saved
    int16_t gintRunKind = RunIrowake;

    // Lets the window process pending events during a run; called once per step of a run. The window's
    // own does the work at most every 15 ms; tests put theirs here.
    std::function<void()> pump;

    // --- events (public so that tests and the windows working beside it can drive them) ---
    void Form_Resize();
    void cmdSelDic_Click();
    void Label1_DblClick() { cmdSelDic_Click(); }
    void Label2_DblClick();
    void Label3_DblClick();
    void Label4_DblClick();
    void Label5_DblClick();
    void Command1_Click();
    void cmdIroWake_Click();
    void cmdIkatu_Click();
    void cmdYakugo_Click();
    void cmdHitList_Click();
    void cmdKaisetu_Click();
    void mnuSetRate_Click(int index);

    // The file menu. Each answers how it ended; Cancelled when the user cancelled its dialog.
    enum class FileStep { Done, Cancelled, Failed };
    FileStep mnuOpen_Click();
    FileStep mnuSave_Click();
    void mnuExit_Click();
    FileStep mnuSprOpen_Click();
    FileStep mnuSprSave_Click();

    // The unsplit term check over the selection, or over the whole text when nothing is selected.
    void Irowake1();

    // Unification (用語統一) and translated words (訳語付与), unsplit and over parts (richModeUnify.cpp;
    // the runs themselves are ikatuRun.h and yakugoRun.h). The unsplit runs join a part still shown back
    // into the whole document first; the runs over parts write the part shown back first.
    void Ikatu1();
    void Ikatu2();
    void Yakugo1();
    void Yakugo2();

    // --- splitting (richModeSplit.cpp) ---
    // The term check over parts, 用語確認 while splitting is on.
    void Irowake2();
    // The part chooser's click and change: shows the chosen part with its lists.
    void cmbPara_Click();
    // The part in the box written back to its part file, so that whatever loads part files next (a run
    // over parts, the translation statistics) sees every edit. False when that failed (the user told).
    bool Split_WriteBackShownPart();
    // While the box shows a part of a document this window split since its last open or save: writes it
    // back and joins every part back into the box, before splitting is turned off (the split label, the
    // options dialog's OK), before a save and before an unsplit run. True when no part is shown. False
    // when the join failed; the user has been told unless tellUser is false.
    bool Split_MergeBack(bool tellUser = true);
    // The split workflow: its statistics (para), the part shown, the parts' occurrence lists.
    SplitDocument &splitDocument();

    // True while a run works (the window is locked).
    bool isRunning() const { return running_ != nullptr; }
    // True when the document changed since it was opened or saved (or since the window opened).
    bool isDocumentChanged() const { return changed_; }

    // Holds the window locked for the duration of one run: only 中止 and Esc reach it, 中止 is enabled,
    // gblnAbort is cleared. Its end disables 中止 and, when the user closed the window meanwhile, closes
    // it. A run started while another works gets a guard that is not active(): it must not run.
    class RunGuard {
    public:
        explicit RunGuard(frmRichMode &window);
        ~RunGuard();
        RunGuard(const RunGuard &) = delete;
        RunGuard &operator=(const RunGuard &) = delete;
        bool active() const { return active_; }

    private:
        frmRichMode &window_;
        bool active_ = false;
    };

signals:
    // The window has unloaded: the start window shows itself again.
    void unloaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void Form_Load();
    void Form_Unload();
    void showSplitLabel();
    // The save question, asked by 閉じる(&X) and by the close box of a changed document: true when the
    // window may close (No, or Yes with the document saved).
    bool askSaveBeforeClose();
    // The open and save steps after the dialog.
    bool loadDocument(const QString &path);
    // False when the document could not be written (reason: the system's words) or the work folder
    // not be cleared.
    bool saveDocument(const QString &path, QString &reason);
    void setDocumentPath(const QString &path);
    void initSplit();
    // The 使用箇所 button of the used-term list opens the occurrence list of its term (richModeUsedList.cpp).
    void initUsedList(RichModeGrid &lists);

    MainServices &services_;
    QWidget *client_ = nullptr;      // everything between the menu bar and the window's edges
    std::unique_ptr<RunLock> running_;
    bool closeAfterRun_ = false;
    bool closing_ = false;           // the window is unloading (a close was accepted)
    bool changed_ = false;
    std::unique_ptr<RunPump> pump_;
    std::unique_ptr<RichModeSplit> split_;  // the split workflow and the window's side of it
    QPointer<frmUsedList> usedList_;        // the occurrence list of one term, while open
    std::unique_ptr<RichModeUsedList> usedListDocument_;  // what that list borrows of this window
};
