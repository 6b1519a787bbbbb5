#pragma once
// ListWindow: the list window of the dictionary programs (DictBuild's build list, DictMerge's merge
// list). It holds what both windows have alike: the list grid, the toolbar with 追加, 削除, ↑ and ↓
// and the worker's box, the bottom panel with 中止, the ﾌｧｲﾙ and ﾍﾙﾌﾟ menus, the list files (新規作成,
// ﾌｧｲﾙを開く, 名前を付けてﾌｧｲﾙの保存) and the printout, the header-click sort, the row refit, the one copy
// that may run, the input lock of a run and closing while a run works.
//
// A program's window derives from it, gives its ListWindowKind (captions, list kind, columns, print
// header, help page) and adds its own commands, boxes and runs. Message boxes, file dialogs, program
// starts, the clock and the preview go through ListWindowServices, which tests answer.

#include "common/runLock.h"
#include "platform/grid/gridmodel.h"
#include "platform/grid/printsettings.h"
#include "platform/host/desktop.h"

#include <QDateTime>
#include <QMainWindow>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class RunLock;
class frmPreview;

namespace grid {
class GridView;
}
namespace host {
class InstanceLock;
}

struct ListWindowServices : host::Desktop {
    using Desktop::Desktop;

    // The clock of the print header.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Shows the print preview modally; tests print it instead.
    std::function<void(frmPreview &)> showPreview;
    // Handles pending events where a run lets them run; tests press 中止 here.
    std::function<void()> processEvents;

    // The print preview of the grid, modal over parent, or handed to showPreview.
    void preview(grid::GridModel &grid, QWidget *parent);
};

// What sets one program's list window apart.
struct ListWindowKind {
    QString program;                             // the name of the one copy that may run: "DictBuild"
    QString objectName;                          // the window's object name: "frmCrtDic"
    QString title;                               // the caption before the list file's name: "QV5辞書作成"
    QString listKind;                            // the list files' extension and kind: "ss0"
    QString listFilter;                          // the list files' dialog filter
    QString iniSection;                          // the configuration section of the list folder (key SS_FILEPATH)
    QString version;                             // the version a list file carries
    void (*setUp)(grid::GridModel &) = nullptr;  // gives the grid its columns and no rows
    QString addTip, deleteTip;                   // the tips of 追加 and 削除
    QString workerCaption;                       // the caption before the worker's box
    // The print header in the grid's header codes. Its marks take, in order, the list file's name, the
    // date, the first printed box, the time and the other printed boxes (printedBoxes).
    QString printTemplate;
    grid::PageOrientation orientation = grid::PageOrientation::Landscape;
    QString helpPage;      // below the program folder: "help/dictbuild.html"
    QSize size;            // the window's first size
    bool centred = false;  // opens centred on the screen
};

class ListWindow : public QMainWindow {
    Q_OBJECT
public:
    // The lock of the one copy of the program that may run; null while another copy holds it.
    static std::unique_ptr<host::InstanceLock> lockOneCopy(const QString &program);
    ~ListWindow() override;

    const ListWindowKind &kind() const { return kind_; }

    // --- program-wide values ---
    QString gstrInstDir;  // the program folder, ending in "/"
    QString gstrIniFile = QStringLiteral("TERMAQV5.INI");
    int16_t gintSortOrder = 1;  // order of the last header-click sort
    bool gblnAbort = false;     // stop request of the runs
    QString mstrDataDir;        // the data folder, ending in "/"

    // --- controls ---
    grid::GridModel vaSpread1;  // the list
    grid::GridView *vaSpread1View = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QAction *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr;
    QLabel *Text4 = nullptr;  // the worker's caption
    QLineEdit *txtWorker = nullptr;
    QWidget *Picture1 = nullptr;
    QPushButton *cmdCancel = nullptr;
    QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSaveAs = nullptr, *mnuPrint = nullptr, *mnuExit = nullptr;
    QAction *mnuHelp = nullptr, *mnuAbout = nullptr;

    // --- commands and events, public so that tests drive them as the controls do ---
    virtual void cmdAdd_Click() = 0;
    void cmdDel_Click();
    virtual void cmdUpDown_Click(int16_t index);     // 0 up, 1 down: moves the row's values
    virtual void cmdCancel_Click();                  // asks the run to stop
    void vaSpread1_Click(int32_t col, int32_t row);  // row 0: a caption, which sorts
    void vaSpread1_ColWidthChange();
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuHelp_Click();
    void mnuAbout_Click();

    // True while a run works.
    bool isRunning() const { return running_ != nullptr; }

    // The caption: the title with the list file name in parentheses.
    void setListCaption(const QString &name);

protected:
    ListWindow(const ListWindowKind &kind, ListWindowServices &services, std::unique_ptr<host::InstanceLock> lock);

    // The start-up both programs share: the folders, the list's columns, the blank list of the data
    // folder, the caption "(新規)" and the sort order.
    void loadList(const QString &instDir, const QString &dataDir);
    // What closing does once no run works; by default nothing.
    virtual void Form_Unload() {}

    // A toolbar command after ↓, before the separator.
    QAction *addCommand(const QString &caption, const QString &tip, const char *name);
    // A toolbar widget after the separator, before the worker's caption.
    void addToolWidget(QWidget *widget);
    // The bottom panel's row after 中止, for the program's own widgets.
    QHBoxLayout *bottomRow() const { return bottomRow_; }
    // A menu before ﾍﾙﾌﾟ.
    QMenu *addMenuBeforeHelp(const QString &title);
    // A box whose text a list file carries in the hidden column of that caption: written into every row
    // before a save, read back from row 1 after an open. The worker's box is carried from the start.
    void carryInListFile(const QString &caption, QLineEdit *box);
    // The boxes the print header names; the worker's box alone by default.
    void setPrintedBoxes(std::vector<QLineEdit *> boxes) { printedBoxes_ = std::move(boxes); }

    // The input lock of a run: only 中止 and Esc reach the window until endRun. endRun closes the window
    // when it was closed meanwhile.
    void beginRun();
    void endRun();
    // True when the window was closed during the run: it closes at endRun.
    bool closingAfterRun() const { return closeAfterRun_; }
    // Lets pending events run: the services' hook, else the application's events, at most every 15 ms
    // or so.
    void processEvents();
    void showMessage(const QString &text);

    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    QString blankList() const;

    ListWindowKind kind_;
    ListWindowServices &shared_;
    std::unique_ptr<host::InstanceLock> lock_;
    std::unique_ptr<RunLock> running_;
    bool closeAfterRun_ = false;
    QAction *commandsEnd_ = nullptr;    // the separator after the commands
    QAction *workerCaption_ = nullptr;  // the toolbar's action of Text4
    QMenu *help_ = nullptr;
    QHBoxLayout *bottomRow_ = nullptr;
    std::vector<std::pair<QString, QLineEdit *>> carried_;
    std::vector<QLineEdit *> printedBoxes_;
    RunPump pump_;
};
