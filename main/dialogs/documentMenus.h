#pragma once
// A document window's menus after its file and view menus: 書式 (the character format of the selection by
// hand), 統計表示 (the two statistics windows), ﾂｰﾙ (the dictionary programs, the dictionary-source
// template and the options dialog) and ﾍﾙﾌﾟ (the help page and the About box). Each entry is one action.
// The format entries act on the window's document, so each window answers them.
//
// The window makes its own once, after its own menus; it lives as the window's child. It is also what
// the options dialog tells about its OK (OptionsObserver) and what the translation statistics count
// (YakugoListSource: the occurrence list; the text window adds its split parts).

#include "main/dialogs/frmOption.h"
#include "main/dialogs/frmToke.h"
#include "main/dialogs/frmToke2.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class DocumentWindow;
class QAction;
class QDialog;
class QMenu;

class DocumentMenus : public QObject, public OptionsObserver, public YakugoListSource {
    Q_OBJECT
public:
    QMenu *mnuFormat = nullptr;       // 書式(&O)
    QAction *mnuColor = nullptr;      // 色(&C)...
    QAction *mnuBold = nullptr;       // 太字(&B)
    QAction *mnuItalic = nullptr;     // 斜体(&I)
    QAction *mnuUnderline = nullptr;  // 下線(&U)
    QAction *mnuKubu21 = nullptr;
    QAction *mnuDelFont = nullptr;   // 書式削除(&D)
    QMenu *mnuTokeM = nullptr;       // 統計表示(&S)
    QAction *mnuTokeHit = nullptr;   // 用語確認統計表示(&I)...
    QAction *mnuTokeYaku = nullptr;  // 翻訳支援統計表示(&Y)...
    QMenu *mnuTool = nullptr;        // ﾂｰﾙ(&T)
    QMenu *mnuDicMentM = nullptr;    // 辞書関連(&D)
    QList<QAction *> mnuDicMent;     // the template, DictBuild, DictMerge, DictAdmin
    QAction *mnuKubun31 = nullptr;
    QAction *mnuOption = nullptr;  // ｵﾌﾟｼｮﾝ(&O)...
    QMenu *mnuHelpM = nullptr;     // ﾍﾙﾌﾟ(&H)
    QAction *mnuHelp = nullptr;    // ﾍﾙﾌﾟ(&H)
    QAction *mnuKubu4 = nullptr;
    QAction *mnuAbout = nullptr;  // ﾊﾞｰｼﾞｮﾝ情報(&A)

    // --- the entries, public so that tests drive them ---
    // The colour dialog, then the colour on the selection; a cancelled dialog changes nothing (neither
    // the selection nor the colour offered next time).
    void mnuColor_Click();
    // Each toggle sets the attribute unless the whole selection has it, and then clears it.
    virtual void mnuBold_Click() = 0;
    virtual void mnuItalic_Click() = 0;
    virtual void mnuUnderline_Click() = 0;
    virtual void mnuDelFont_Click() = 0;
    // The statistics of the last run (frmToke) and of the translated words (frmToke2 over the
    // occurrence list), and the options dialog; each modal.
    void mnuTokeHit_Click();
    void mnuTokeYaku_Click();
    void mnuOption_Click();
    void mnuDicMent_Click(int index);
    void mnuHelp_Click();
    virtual void mnuAbout_Click();

    // The colour of the colour dialog: black at first, then the colour chosen last.
    QColor CommonDialog1Color{Qt::black};

    // Seam for tests: the colour dialog, starting from a colour (nothing when the user cancels).
    std::function<std::optional<QColor>(const QColor &initial)> chooseColour;
    // Seam for tests: the showing of a modal window (the statistics and the options).
    std::function<void(QDialog &dialog)> showModal;

    // OptionsObserver: nothing split, nothing to merge; the labels of language, mode and translated-word
    // mode follow OK.
    bool mergeSplitPartsBeforeUnsplit() override { return true; }
    void onOptionsApplied(const MainConfig &config) override;

    // YakugoListSource
    grid::GridModel &occurrenceList() override;

protected:
    // Builds the menus into the window's menu bar; name is the object name tests find it by.
    DocumentMenus(DocumentWindow &window, const QString &name);

    // The colour on the document's selection.
    virtual void setSelColour(const QColor &colour) = 0;
    // The split sums of the term check statistics; none by default.
    virtual TermCheckFigures splitFigures() const { return {}; }

private:
    void buildMenus();

    DocumentWindow &w_;
};
