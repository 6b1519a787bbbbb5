#pragma once
// frmWordMode, the Word window: a Word document (.docx, or .doc through the converter) in the document
// pane, the run buttons on a bar above it, the occurrence list vaSpread1 and the used-term list
// vaSpread2 laid over one area below it (the used-term list in front), and a status bar with the stop
// button 中止, a progress bar and four labels that show, and on a single click change, the settings
// that steer the runs.
//
// The start window makes it for each document session with services.gstrWordDoc set and shows it
// maximised; it announces its end with unloaded(), on which the start window shows itself again. Its
// parts live in rooms of their own: the frame (frmWordMode.cpp), the buttons and labels
// (wordModeLabels.cpp), the file menu (wordModeFile.cpp), the term check with the run lock
// (wordModeRun.cpp), the format, statistics, tools and help menus (frmWordModeMenus.h), and the list
// commands and their windows (wordModeLists.cpp). The changes the runs make to the document are
// mdlWord.h's, the term check itself irowakeRunW.h's.
//
// Runs lock the window: while one works only 中止 and Esc respond, no other run can start, and closing
// the window stops the run first and closes it when the run has ended.

#include "main/wordwin/mdlWord.h"
#include "platform/grid/gridmodel.h"
#include "platform/wordlayer/document.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class RunLock;
class RunPump;
class StatusLabel;
class WordModeGrid;
class WordModeMenus;
class WordModeUsedList;
class frmUsedList;
struct MainServices;

namespace grid {
class GridView;
}
namespace wordlayer {
class DocumentView;
}

class frmWordMode final : public QMainWindow {
    Q_OBJECT
public:
    // services must outlive the window. The window loads at once (Form_Load), opening
    // services.gstrWordDoc; the caller shows it.
    explicit frmWordMode(MainServices &services, QWidget *parent = nullptr);
    ~frmWordMode() override;

    MainServices &services() const { return services_; }
    WordModeMenus &menus() const { return *menus_; }

    // --- controls ---
    QWidget *Toolbar1 = nullptr;
    QPushButton *cmdSelDic = nullptr;   // 辞書変更
    QPushButton *cmdIroWake = nullptr;  // 用語確認
    QPushButton *cmdIkatu = nullptr;    // 用語統一
    QPushButton *cmdYakugo = nullptr;   // 訳語付与
    QPushButton *cmdHitList = nullptr;  // ﾋｯﾄ確認
    QPushButton *cmdKaisetu = nullptr;  // 指定範囲解説表示

    // The window's document and the pane that shows it. The runs, the format commands and the file menu
    // work on it; the pane keeps its selection in step with the document's.
    wordlayer::Document gobjWordDoc;
    wordlayer::DocumentView *WebBrowser1 = nullptr;

    // The occurrence list (HitListRow with 段落番号) and the used-term list (TermListRow), and their
    // views, which lie over one another: which list the user sees is which view is not hidden.
    grid::GridModel vaSpread1;
    grid::GridModel vaSpread2;
    grid::GridView *vaSpread1View = nullptr;
    grid::GridView *vaSpread2View = nullptr;
    // The used-term list's filter (すべて, 候補有, 候補無), hidden at first.
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 3> optSelect{};

    QWidget *Picture2 = nullptr;           // the status bar
    QPushButton *Command1 = nullptr;       // 中止, also pressed by Esc
    QProgressBar *ProgressBar1 = nullptr;
    StatusLabel *Label1 = nullptr;         // dictionary in use
    StatusLabel *Label2 = nullptr;         // language
    StatusLabel *Label3 = nullptr;         // width mode or English matching mode
    StatusLabel *Label4 = nullptr;         // translated-word mode
    QTimer *Timer1 = nullptr;              // the attach after loading

    // --- menus of the frame (the others are menus()') ---
    QMenu *mnuFile = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuView = nullptr;
    QList<QAction *> mnuSetRate;     // 0%, 25%, 50%, 75%, 100%

    // --- run state ---
    bool gblnAbort = false;          // stop request of the running run (中止, Esc, closing the window)
    int32_t glngTextChars = 0;       // characters scanned by the last run
    QString gstrDocFile;             // the document last opened or saved
    WordPosition pos;                // the range and paragraphs of the last run

    // Lets the window process pending events during a run; called once per step of a run. The window's
    // own does the work at most every 15 ms; tests put theirs here.
    std::function<void()> pump;

    // --- events (public so that tests and the windows working beside it can drive them) ---
    void Form_Resize();
    // The attach: the first tick of Timer1 after every load, and EnsureWordDoc when the document is not
    // open. Says "Wordの起動に失敗しました。" when the window holds no document, then puts the focus into
    // the document pane.
    void Timer1_Timer();
    // Before a run: opens gstrWordDoc again when the window holds no document (the attach).
    void EnsureWordDoc();
    void cmdSelDic_Click();
    void Label1_Click() { cmdSelDic_Click(); }
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Command1_Click();
    void cmdIroWake_Click();
    void cmdKaisetu_Click();
    void mnuSetRate_Click(int index);

    // The file menu. Each answers how it ended; Cancelled when the user cancelled a question or dialog.
    enum class FileStep { Done, Cancelled, Failed };
    FileStep mnuOpen_Click();
    FileStep mnuSave_Click();
    void mnuExit_Click();

    // True while a run works (the window is locked).
    bool isRunning() const { return running_ != nullptr; }

    // Holds the window locked for the duration of one run: only 中止 and Esc reach it, 中止 is enabled,
    // gblnAbort is cleared, the pane does not repaint. Its end disables 中止 and, when the user closed
    // the window meanwhile, closes it. A run started while another works gets a guard that is not
    // active(): it must not run.
    class RunGuard {
    public:
        explicit RunGuard(frmWordMode &window);
        ~RunGuard();
        RunGuard(const RunGuard &) = delete;
        RunGuard &operator=(const RunGuard &) = delete;
        bool active() const { return active_; }

    private:
        frmWordMode &window_;
        bool active_ = false;
    };

    // --- the lists: ﾋｯﾄ確認, the filter, the list events and the occurrence list of one term
    // (wordModeLists.cpp, wordModeGrid.h) ---
    // ﾋｯﾄ確認: the occurrence at the document's cursor selected in the document, and its row in the list
    // on show (its term's row while the used-term list shows). Nothing with an empty occurrence list.
    void cmdHitList_Click();
    // A filter option chosen: the used-term list rebuilt with it.
    void optSelect_Click();
    // optSelect(0) to (2) as they stand.
    std::array<bool, 3> optSelectChoice() const;
    WordModeGrid &lists() const { return *lists_; }
    // The occurrence list of one term while it is open; null otherwise.
    frmUsedList *usedList() const;

    // --- the unification and the translated-word run (wordModeUnify.cpp; the runs are ikatuRunW.h's
    // and yakugoRunW.h's, their edits mdlWord.h's and mdlWordYakugo.h's) ---
    void cmdIkatu_Click();   // 用語統一
    void cmdYakugo_Click();  // 訳語付与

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
    // The loading: title, counters, lists, labels, and the document gstrWordDoc unless the window
    // already holds it (the open command opened it before it reloads the window).
    void Form_Load();
    void Form_Unload();
    // The save question, asked by 閉じる(&X), by the close box and by the open command when the document
    // changed: true when the caller may go on (No, or Yes with the document saved).
    bool askSaveFirst();
    void setDocumentPath(const QString &path);

    // The list commands, their runs and windows (wordModeLists.cpp): wired once at construction, and
    // their windows closed when the window unloads or reloads another document.
    void initListCommands();
    void closeListWindows();

    // --- the lists (wordModeLists.cpp) ---
    WordModeGrid *lists_ = nullptr;
    std::unique_ptr<WordModeUsedList> usedListDocument_;  // what the occurrence list of one term borrows
    QPointer<frmUsedList> usedList_;

    MainServices &services_;
    QWidget *client_ = nullptr;      // everything between the menu bar and the window's edges
    WordModeMenus *menus_ = nullptr;
    std::unique_ptr<RunLock> running_;
    std::unique_ptr<RunPump> pump_;
    bool closeAfterRun_ = false;
    bool closing_ = false;           // the window is unloading (a close was accepted)
    wordlayer::OpenStatus openStatus_ = wordlayer::OpenStatus::Ok;  // of the last open of gstrWordDoc
};
