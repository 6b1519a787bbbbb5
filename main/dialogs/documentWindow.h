#pragma once
// DocumentWindow, the frame both document windows stand on: the run buttons on a bar along the top,
// the document pane, the occurrence list vaSpread1 and the used-term list vaSpread2 laid over one area
// below it (the used-term list in front), and a status bar with the stop button 中止, a progress bar and
// four labels that show, and on a click (the Word window) or double click (the text window) change,
// the settings that steer the runs; the file menu's open, save and close, the list-height menu, the run
// lock, closing and unloading, and the occurrence list of one term.
//
// What differs between the windows is the document: each window makes its pane, and answers what the
// frame asks of a document (its selected text, whether it changed, the view frozen during a run, an
// occurrence row shown in it, its release at unloading). The windows' own runs, file steps and lists
// stay theirs.
//
// Runs lock the window: while one works only 中止 and Esc respond, no other run can start, and closing
// the window stops the run first and closes it when the run has ended.

#include "main/config/config.h"  // DocWindow
#include "platform/grid/gridmodel.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DocumentGrid;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class RunLock;
class RunPrompter;
class RunPump;
class StatusLabel;
class UsedListDocument;
class frmUsedList;
struct MainServices;

namespace host {
class Prompter;
}

namespace grid {
class GridView;
}

// Where a window's bar buttons and status labels stand, in twips (left, width), and which mouse action
// changes a label.
struct DocumentFrameLayout {
    DocWindow window = DocWindow::Text;
    // 辞書変更, 用語確認, 用語統一, 訳語付与, ﾋｯﾄ確認, 指定範囲解説表示
    std::array<std::pair<int, int>, 6> buttons{};
    // Label1 to Label4
    std::array<std::pair<int, int>, 4> labels{};
    bool labelsOnDoubleClick = false;
};

class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    ~DocumentWindow() override;

    MainServices &services() const { return services_; }
    DocWindow kind() const { return layout_.window; }

    // --- controls ---
    QWidget *Toolbar1 = nullptr;
    QPushButton *cmdSelDic = nullptr;   // 辞書変更
    QPushButton *cmdIroWake = nullptr;  // 用語確認
    QPushButton *cmdIkatu = nullptr;    // 用語統一
    QPushButton *cmdYakugo = nullptr;   // 訳語付与
    QPushButton *cmdHitList = nullptr;  // ﾋｯﾄ確認
    QPushButton *cmdKaisetu = nullptr;  // 指定範囲解説表示

    // The pane that shows the document (the window's own kind of view).
    QWidget *documentPane() const { return documentPane_; }

    // The occurrence list (HitListRow) and the used-term list (TermListRow), and their views, which lie
    // over one another: which list the user sees is which view is not hidden (vaSpread2 in front).
    grid::GridModel vaSpread1;
    grid::GridModel vaSpread2;
    grid::GridView *vaSpread1View = nullptr;
    grid::GridView *vaSpread2View = nullptr;

    QWidget *Picture2 = nullptr;      // the status bar
    QPushButton *Command1 = nullptr;  // 中止, also pressed by Esc
    QProgressBar *ProgressBar1 = nullptr;
    StatusLabel *Label1 = nullptr;  // dictionary in use
    StatusLabel *Label2 = nullptr;  // language
    StatusLabel *Label3 = nullptr;  // width mode or English matching mode
    StatusLabel *Label4 = nullptr;  // translated-word mode

    // --- menus of the frame (the window adds its own entries and menus after them) ---
    QMenu *mnuFile = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuKubu3 = nullptr;  // the separator before 閉じる
    QAction *mnuExit = nullptr;
    QMenu *mnuView = nullptr;
    QList<QAction *> mnuSetRate;  // 0%, 25%, 50%, 75%, 100%

    // --- run state ---
    bool gblnAbort = false;     // stop request of the running run (中止, Esc, closing the window)
    int32_t glngTextChars = 0;  // characters scanned by the last run
    QString gstrDocFile;        // the document last opened or saved

    // Lets the window process pending events during a run; called once per step of a run. The window's
    // own does the work at most every 15 ms; tests put theirs here.
    std::function<void()> pump;
    // Processes the events that wait now, unthrottled: before a run decides something on what the user
    // may have pressed meanwhile (a stop pressed while the run wrote a file).
    void takePendingInput();

    // --- events of the frame (public so that tests and the windows working beside it can drive them) ---
    void Form_Resize();
    void cmdSelDic_Click();
    void Label2_Change();  // language
    void Label3_Change();  // width mode or English matching mode
    void Label4_Change();  // translated-word mode
    void Command1_Click();
    void cmdKaisetu_Click();
    void mnuSetRate_Click(int index);

    // The run buttons, each the window's own.
    virtual void cmdIroWake_Click() = 0;
    virtual void cmdIkatu_Click() = 0;
    virtual void cmdYakugo_Click() = 0;
    virtual void cmdHitList_Click() = 0;

    // The file menu. Each answers how it ended; Cancelled when the user cancelled a question or dialog.
    enum class FileStep { Done, Cancelled, Failed };
    virtual FileStep mnuOpen_Click() = 0;
    virtual FileStep mnuSave_Click() = 0;
    // 閉じる(&X): the save question, then the window closes unless the user cancelled or the save failed.
    void mnuExit_Click();

    // True while a run works (the window is locked).
    bool isRunning() const { return running_ != nullptr; }
    // While a run works: the view stops following the document until the run ends (called by a run
    // whose guard froze nothing at its start before it first changes the document).
    void freezeRunView();
    // What the window's runs ask through while they work: a box shows at once over the view as the run
    // froze it, nothing laid out for it (runPrompter.h).
    host::Prompter &runPrompter();
    // What a run reports through once it has changed the document for the last time: the box shows over
    // the document as it now is, which the view shows for the rest of the run.
    host::Prompter &reportPrompter();
    // True when the document changed since it was opened or saved.
    virtual bool isDocumentChanged() const = 0;

    // The occurrence list of one term while it is open; null otherwise.
    frmUsedList *usedList() const;

    // Holds the window locked for the duration of one run: only 中止 and Esc reach it, 中止 is enabled
    // from the guard's start to its end (never switched off in between, so no press is lost), gblnAbort
    // is cleared once, at the start, the document view is frozen: at the start, or (AtFirstChange) when
    // the run first changes the document (freezeRunView), so that a run that ends before, stopped or
    // cancelled, has nothing to lay out again. Its end shows the document again,
    // takes the input that waits and gives lastLook (when set) a last look at the stop request, all
    // before it disables 中止 again; then, when the user closed the window meanwhile, it closes it. A
    // run started while another works gets a guard that is not active(): it must not run.
    class RunGuard {
    public:
        enum class ViewFreeze { AtStart, AtFirstChange };
        explicit RunGuard(DocumentWindow &window, std::function<void()> lastLook = {},
                          ViewFreeze freeze = ViewFreeze::AtStart);
        ~RunGuard();
        RunGuard(const RunGuard &) = delete;
        RunGuard &operator=(const RunGuard &) = delete;
        bool active() const { return active_; }

    private:
        DocumentWindow &window_;
        std::function<void()> lastLook_;
        bool active_ = false;
    };

    // The filter options of the used-term list for a run's rebuild (all, when the window has none).
    virtual std::array<bool, 3> listFilter() const { return {true, false, false}; }

    // --- the runs' common steps: each tells the user why it failed ---
    // Label1 names a dictionary file that exists ("辞書の選択が不正です。" otherwise).
    bool dictionaryChosen();
    // The chosen dictionary opened into the engine.
    bool openDictionary();
    // The dictionary closed; false when that failed.
    bool closeDictionary();

signals:
    // The window has unloaded: the start window shows itself again.
    void unloaded();

protected:
    // Builds the frame: the controls and the file and view menus. The window makes its document pane
    // next and hands it to setDocumentPane.
    DocumentWindow(MainServices &services, const DocumentFrameLayout &layout, QWidget *parent);

    // The frame's part of the loading: both lists laid out empty, the sort order back to 1, 中止
    // disabled, the window's settings read (SCREENRATE ticking the list-height menu, DICNAME, JE, the
    // mode keys, YAKUGOFLG and the text window's DEVSTRLEN) and shown in the four labels.
    void Form_LoadFrame();
    // The pane that shows the document, laid out between the toolbar and the lists.
    void setDocumentPane(QWidget *pane);
    // The list events and what the occurrence list of one term borrows of the window: the 使用箇所
    // button of the used-term list opens that list.
    void setLists(DocumentGrid &grid, std::unique_ptr<UsedListDocument> document);
    // Closed, never deleted: the list may be inside its walk, and deletes itself once it has unloaded.
    void closeListWindows();
    // The file dialog of the file menu on the document folder last used, for an open or a save (offering
    // fileName); the path chosen, nothing when the user cancelled.
    std::optional<QString> chooseDocumentFile(bool save, const QString &filter, const QString &fileName = QString());
    // A failed file step told the user (error icon, title "メッセージ", reason below the text): Failed.
    FileStep fileStepFailed(const QString &text, const QString &reason = QString());
    // The document now lives at path: gstrDocFile, the document folder kept and the caption.
    void setDocumentPath(const QString &path);
    // The save question "文書を保存しますか？": true when the caller may go on (No, or Yes with the
    // document saved).
    bool askSaveFirst();
    // The document shown may go (another opens, the window closes): true when it is unchanged, or the
    // save question was answered No, or Yes with the document saved.
    bool mayLetDocumentGo();
    // The closing to come was asked for and answered: the close goes through without a question.
    void acceptClose() { closing_ = true; }

    // --- what the frame asks of the document ---
    // The selected text, for the explanation pages.
    virtual QString selectedText() = 0;
    // The view stops (true) or starts again (false) repainting for a run.
    virtual void freezeView(bool frozen) = 0;
    // Releases the document when the window unloads, after the list windows closed.
    virtual void releaseDocument() {}

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    MainServices &services_;
    QWidget *client_ = nullptr;  // everything between the menu bar and the window's edges

private:
    void buildControls();
    void buildMenus();
    void Form_Unload();
    // freezeView, once for each change of state.
    void setViewFrozen(bool frozen);

    DocumentFrameLayout layout_;
    QWidget *documentPane_ = nullptr;
    std::unique_ptr<RunLock> running_;
    std::unique_ptr<RunPump> pump_;
    std::unique_ptr<RunPrompter> runPrompter_;
    std::unique_ptr<RunPrompter> reportPrompter_;
    bool closeAfterRun_ = false;
    bool viewFrozen_ = false;
    bool closing_ = false;                                // the window is unloading (a close was accepted)
    std::unique_ptr<UsedListDocument> usedListDocument_;  // what the occurrence list of one term borrows
    QPointer<frmUsedList> usedList_;
};
