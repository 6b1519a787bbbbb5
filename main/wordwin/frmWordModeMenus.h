#pragma once
// The Word window's menus after its file and view menus: 書式 (the character format of the selection by
// hand), 統計表示 (the two statistics windows), ﾂｰﾙ (the dictionary programs, the dictionary-source
// template and the options dialog) and ﾍﾙﾌﾟ (the help page and the About box). Each entry is one action.
//
// The window makes one when it is built, after its own menus; it lives as the window's child. It is
// also what the options dialog tells about its OK (OptionsObserver) and what the translation statistics
// count (YakugoListSource: the occurrence list, never split).

#include "main/dialogs/frmOption.h"
#include "main/dialogs/frmToke2.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class frmWordMode;
class QAction;
class QDialog;
class QMenu;

class WordModeMenus final : public QObject, public OptionsObserver, public YakugoListSource {
    Q_OBJECT
public:
    explicit WordModeMenus(frmWordMode &window);

    QMenu *mnuFormat = nullptr;          // 書式(&O)
    QAction *mnuColor = nullptr;         // 色(&C)...
    QAction *mnuBold = nullptr;          // 太字(&B)
    QAction *mnuItalic = nullptr;        // 斜体(&I)
    QAction *mnuUnderline = nullptr;     // 下線(&U)
    QAction *mnuDelFont = nullptr;       // 書式削除(&D)
    QMenu *mnuTokeM = nullptr;           // 統計表示(&S)
    QAction *mnuTokeHit = nullptr;       // 用語確認統計表示(&I)...
    QAction *mnuTokeYaku = nullptr;      // 翻訳支援統計表示(&Y)...
    QMenu *mnuTool = nullptr;            // ﾂｰﾙ(&T)
    QMenu *mnuDicMentM = nullptr;        // 辞書関連(&D)
    QList<QAction *> mnuDicMent;         // the template, DictBuild, DictMerge, DictAdmin
    QAction *mnuOption = nullptr;        // ｵﾌﾟｼｮﾝ(&O)...
    QMenu *mnuHelpM = nullptr;           // ﾍﾙﾌﾟ(&H)
    QAction *mnuHelp = nullptr;          // ﾍﾙﾌﾟ(&H)
    QAction *mnuAbout = nullptr;         // ﾊﾞｰｼﾞｮﾝ情報(&A)

    // --- the entries, public so that tests drive them ---
    // Each format entry acts on the document's selection; a toggle sets the attribute unless the whole
    // selection has it, and then clears it (the underline: single, unless all of it is single).
    void mnuColor_Click();
    void mnuBold_Click();
    void mnuItalic_Click();
    void mnuUnderline_Click();
    void mnuDelFont_Click();
    // The statistics of the last run (frmToke: its counters, never split sums) and of the translated
    // words (frmToke2 over the occurrence list), and the options dialog; each modal.
    void mnuTokeHit_Click();
    void mnuTokeYaku_Click();
    void mnuOption_Click();
    void mnuDicMent_Click(int index);
    void mnuHelp_Click();
    void mnuAbout_Click();

    // The colour of the colour dialog: black at first, then the colour chosen last.
    QColor CommonDialog1Color{Qt::black};

    // Seam for tests: the colour dialog, starting from a colour (nothing when the user cancels).
    std::function<std::optional<QColor>(const QColor &initial)> chooseColour;
    // Seam for tests: the showing of a modal window (the statistics and the options).
    std::function<void(QDialog &dialog)> showModal;

    // OptionsObserver: the Word window splits nothing, so there is nothing to merge; the labels of
    // language, mode and translated-word mode follow OK.
    bool mergeSplitPartsBeforeUnsplit() override { return true; }
    void onOptionsApplied(const MainConfig &config) override;

    // YakugoListSource
    grid::GridModel &occurrenceList() override;

private:
    void buildMenus();

    frmWordMode &w_;
};
