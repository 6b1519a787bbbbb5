#pragma once
// frmUsedList, "使用箇所一覧": every occurrence of one term of a document window's used-term list, with
// its context, its candidates and its explanation page. The user ticks the occurrences to change
// (作業対象), picks a notation for each (候補選択), looks at each in the document (確認, 解説) and lets
// 逐語置換 replace the ticked ones one by one; 閉じる drops the ticks. The work is done by the list
// procedures of usedListRun.h; this is the window around them.
//
// How a document window opens it from the 使用箇所 (詳細) button of its used-term list:
//   vaSpread2.setCurrentCell(col, row);                  // the clicked cell names the term
//   UsedList_Open(usedList_, services_, usedListDocument_, this);
// where usedList_ is a QPointer<frmUsedList> member, and usedListDocument_ the window's
// UsedListDocument (its kind, lists, place display, run lock, pump, progress bar and, in the text
// window, split totals). The list is owned by the document window and deletes itself when it closes
// (QPointer turns null); the window closes it in its own unloading with usedList_->close(), never with
// delete, since a walk may be running. The window's kind chooses the columns (段落番号 in the Word
// window) and the walk (UsedList_Replace or UsedList_ReplaceW).

#include "platform/grid/gridmodel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCloseEvent;
class QPushButton;
class UsedListDocument;
struct MainServices;

namespace grid {
class GridView;
}

class frmUsedList final : public QWidget {
    Q_OBJECT
public:
    // services and document must outlive the window. The window loads at once (Form_Load): empty list,
    // Timer1 armed, visible.
    frmUsedList(MainServices &services, UsedListDocument &document, QWidget *owner);
    ~frmUsedList() override;

    QWidget *Toolbar1 = nullptr;
    QPushButton *Command1 = nullptr;  // 逐語置換
    QPushButton *Command2 = nullptr;  // 閉じる
    grid::GridModel vaSpread1;        // UsedPlaceRow
    grid::GridView *vaSpread1View = nullptr;
    QTimer Timer1;  // one shot per filling

    // Arms Timer1 to fill the list after interval ms (the opening sets 100); ignored while a
    // replacement walks, since the walk reads the list to its end.
    void setTimer1Interval(int interval);
    bool isWalking() const { return walking_; }

    // --- events (public so that tests drive them) ---
    void Timer1_Timer();
    void FillList();
    void Command1_Click();  // 逐語置換: hides, walks, closes
    void Command2_Click();  // 閉じる
    void vaSpread1_ButtonClicked(int col, int row);
    void vaSpread1_ComboSelChange(int col, int row, int index);

signals:
    // The window has unloaded (it is deleted next).
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void Form_Load();

    MainServices &services_;
    UsedListDocument &document_;
    bool walking_ = false;
};

// The opening from the used-term list: creates the window into slot when there is none, arms its timer
// to 100 ms, shows it modeless over owner when it is hidden and gives it the focus. Returns the window;
// while it walks, nothing changes.
frmUsedList *UsedList_Open(QPointer<frmUsedList> &slot, MainServices &services, UsedListDocument &document,
                           QWidget *owner);
// A run of the document window (term check, unification, translated words) lays out its lists anew,
// and the rows this list was filled from go: the list closes, unless the run is its own walk. Its rows
// would otherwise pair with the new lists' rows and write their choices into them.
void UsedList_CloseForRun(QPointer<frmUsedList> &slot);
