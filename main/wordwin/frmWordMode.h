#pragma once
// frmWordMode, the Word window: a Word document (.docx, or .doc through the converter) in the document
// pane on the document-window frame (documentWindow.h: run buttons, the two lists, the status bar with
// 中止 and the labels, the file and view menus, the run lock), with a filter of the used-term list.
//
// The start window makes it for each document session with services.gstrWordDoc set and shows it
// maximised; it announces its end with unloaded(), on which the start window shows itself again. Its
// parts live in rooms of their own: the frame (frmWordMode.cpp), the file menu (wordModeFile.cpp), the
// term check (wordModeRun.cpp), the format, statistics, tools and help menus (frmWordModeMenus.h), and
// the list commands (wordModeLists.cpp). The changes the runs make to the document are mdlWord.h's, the
// term check itself irowakeRunW.h's.
//
// Runs lock the window: while one works only 中止 and Esc respond, no other run can start, and closing
// the window stops the run first and closes it when the run has ended.

#include "main/dialogs/documentWindow.h"
#include "main/wordwin/mdlWord.h"
#include "platform/wordlayer/document.h"

#include <array>
#include <cstdint>

class QGroupBox;
class QRadioButton;
class QTimer;
class WordModeGrid;
class WordModeMenus;

namespace wordlayer {
class DocumentView;
}

class frmWordMode final : public DocumentWindow {
    Q_OBJECT
public:
    // services must outlive the window. The window loads at once (Form_Load), opening
    // services.gstrWordDoc; the caller shows it.
    explicit frmWordMode(MainServices &services, QWidget *parent = nullptr);
    ~frmWordMode() override;

    WordModeMenus &menus() const { return *menus_; }

    // The window's document and the pane that shows it. The runs, the format commands and the file menu
    // work on it; the pane keeps its selection in step with the document's.
    wordlayer::Document gobjWordDoc;
    wordlayer::DocumentView *WebBrowser1 = nullptr;

    // The used-term list's filter (すべて, 候補有, 候補無), hidden at first.
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 3> optSelect{};

    QTimer *Timer1 = nullptr;  // the attach after loading

    // --- run state ---
    WordPosition pos;  // the range and paragraphs of the last run

    // --- events (public so that tests and the windows working beside it can drive them) ---
    // The attach: the first tick of Timer1 after every load, and EnsureWordDoc when the document is not
    // open. Says "Wordの起動に失敗しました。" when the window holds no document, then puts the focus into
    // the document pane.
    void Timer1_Timer();
    // Before a run: opens gstrWordDoc again when the window holds no document (the attach).
    void EnsureWordDoc();
    void cmdIroWake_Click() override;

    // The file menu. Each answers how it ended; Cancelled when the user cancelled a question or dialog.
    // Opening another document asks the save question first when the document shown changed; its read
    // runs as a run does, and 中止 or Esc end it (Cancelled) with the window as it was.
    FileStep mnuOpen_Click() override;
    FileStep mnuSave_Click() override;

    bool isDocumentChanged() const override { return gobjWordDoc.isModified(); }

    // --- the lists: ﾋｯﾄ確認, the filter, the list events (wordModeLists.cpp, wordModeGrid.h) ---
    // ﾋｯﾄ確認: the occurrence at the document's cursor selected in the document, and its row in the list
    // on show (its term's row while the used-term list shows). Nothing with an empty occurrence list.
    void cmdHitList_Click() override;
    // A filter option chosen: the used-term list rebuilt with it.
    void optSelect_Click();
    // optSelect(0) to (2) as they stand.
    std::array<bool, 3> optSelectChoice() const;
    std::array<bool, 3> listFilter() const override { return optSelectChoice(); }
    WordModeGrid &lists() const { return *lists_; }

    // --- the unification and the translated-word run (wordModeUnify.cpp; the runs are ikatuRunW.h's
    // and yakugoRunW.h's, their edits mdlWord.h's and mdlWordYakugo.h's) ---
    void cmdIkatu_Click() override;   // 用語統一
    void cmdYakugo_Click() override;  // 訳語付与

protected:
    QString selectedText() override;
    // Every hit changes the document; the pane shows the result once, when the run ends.
    void freezeView(bool frozen) override;

private:
    void buildControls();
    // The loading: title, counters, lists, labels, and the document gstrWordDoc unless the window
    // already holds it (the open command opened it before it reloads the window).
    void Form_Load();
    // The list commands, wired once at construction (wordModeLists.cpp).
    void initListCommands();
    // The open of a chosen file (wordModeFile.cpp): a .doc converted with its box, then the read in
    // steps under the run lock, 中止 and Esc ending it with the window as it was.
    FileStep openDocument(const QString &path);
    // The window after the pane took the document opened from path: names, folder, and the loading.
    void reloadOn(const QString &path);

    WordModeGrid *lists_ = nullptr;
    WordModeMenus *menus_ = nullptr;
    wordlayer::OpenStatus openStatus_ = wordlayer::OpenStatus::Ok;  // of the last open of gstrWordDoc
};
