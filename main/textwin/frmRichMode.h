#pragma once
// frmRichMode, the text window: an RTF or plain-text document in a rich-text box on the document-window
// frame (documentWindow.h: run buttons, the two lists, the status bar with 中止 and the labels, the file
// and view menus, the run lock), with a fifth status label for the split setting and a part chooser.
//
// The window is made by the start window for each document session and shown maximised; it announces
// its end with unloaded(), on which the start window shows itself again. Its parts live in rooms of
// their own: the frame and its labels (frmRichMode.cpp, richModeLabels.cpp), the file menu
// (richModeFile.cpp), the runs (richModeRun.cpp, richModeUnify.cpp), the edit operations of the runs
// (mdlRich.h), the events of the two lists (frmRichModeGrid.h) and the format, statistics, tools and
// help menus (frmRichModeMenus.h).
//
// Runs lock the window: while one works only 中止 and Esc respond, no other run can start, and closing
// the window stops the run first and closes it when the run has ended.

#include "main/dialogs/documentWindow.h"
#include "platform/richtext/richtextbox.h"

#include <cstdint>
#include <memory>

class QComboBox;
class RichModeGrid;
class RichModeSplit;
class SplitDocument;

namespace richtext {
class RichTextBoxView;
}

class frmRichMode final : public DocumentWindow {
    Q_OBJECT
public:
    // The kinds of run that the split workflow remembers for its part chooser.
    enum RunKind : int16_t { RunIrowake = 0, RunYakugo = 1, RunIkatu = 2 };

    // services must outlive the window. The window loads at once (Form_Load); the caller shows it.
    explicit frmRichMode(MainServices &services, QWidget *parent = nullptr);
    ~frmRichMode() override;

    QComboBox *cmbPara = nullptr;  // part chooser of the split workflow, hidden until it has parts

    // The document (the model) and its view.
    richtext::RichTextBox RichTextBox1;
    richtext::RichTextBoxView *RichTextBox1View = nullptr;

    StatusLabel *Label5 = nullptr;  // split setting

    // --- the file menu's hidden entries ---
    QAction *mnuKubu1 = nullptr;
    QAction *mnuSprOpen = nullptr;
    QAction *mnuSprSave = nullptr;

    // --- run state ---
    int32_t glngSelOffset = 0;  // where the range of the last run began in the box (0-based)
    int16_t gintRunKind = RunIrowake;

    // --- events (public so that tests and the windows working beside it can drive them) ---
    void Label5_DblClick();
    void cmdIroWake_Click() override;
    void cmdIkatu_Click() override;
    void cmdYakugo_Click() override;
    void cmdHitList_Click() override;

    // The file menu. Each answers how it ended; Cancelled when the user cancelled its dialog.
    FileStep mnuOpen_Click() override;
    FileStep mnuSave_Click() override;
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

    // True when the document changed since it was opened or saved (or since the window opened).
    bool isDocumentChanged() const override { return changed_; }

protected:
    QString selectedText() override;
    // A shown document lays out again at every change of a format, walking every paragraph of the
    // document each time: a run over 1 MB took minutes. During the run the view keeps the picture it
    // last drew and the document is laid out once, when the run ends.
    void freezeView(bool frozen) override;
    // The box emptied and the work document deleted.
    void releaseDocument() override;

private:
    void buildControls();
    void buildMenus();
    void Form_Load();
    void showSplitLabel();
    // The open and save steps after the dialog. The open is Failed when the document could not be read
    // or the work folder not be cleared (reason: why, in the box's or the system's words), Cancelled
    // when the user stopped the load (the window as it was). The save is
    // Failed (the user told) when the document could not be written or the work folder not be cleared,
    // Cancelled when the user would not have a plain-text file change its encoding.
    FileStep loadDocument(const QString &path, QString &reason);
    FileStep saveDocument(const QString &path);
    void initSplit();
    // The guard of a run over parts: a stop pressed while the run's end shows the document again is
    // asked about as the stop question asks it during the run. AtFirstChange: for a run whose every
    // change of the box goes through SplitDocument's loads, which freeze the view first.
    RunGuard splitRunGuard(RunGuard::ViewFreeze freeze = RunGuard::ViewFreeze::AtStart);

    bool changed_ = false;
    // How the document saves as plain text: as the text file it was opened from (richtextbox.h).
    richtext::TextFileForm documentForm_;
    std::unique_ptr<RichModeSplit> split_;  // the split workflow and the window's side of it
};
