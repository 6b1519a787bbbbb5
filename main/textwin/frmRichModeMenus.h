#pragma once
// The text window's menus after its file and view menus: 書式 (the character format of the selection by
// hand), 統計表示 (the two statistics windows), ﾂｰﾙ (the dictionary programs, the dictionary-source
// template and the options dialog) and ﾍﾙﾌﾟ (the help page and the About box). Each entry is one action.
//
// The window makes one at its loading, after its own menus; it lives as the window's child. It is also
// what the options dialog tells about its OK (OptionsObserver) and what the translation statistics count
// (YakugoListSource).

#include "main/dialogs/frmOption.h"
#include "main/dialogs/frmToke2.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class frmRichMode;
class QAction;
class QDialog;
class QMenu;

class RichModeMenus final : public QObject, public OptionsObserver, public YakugoListSource {
    Q_OBJECT
public:
    explicit RichModeMenus(frmRichMode &window);

    QMenu *mnuFormat = nullptr;          // 書式(&O)
    QAction *mnuColor = nullptr;         // 色(&C)...
    QAction *mnuBold = nullptr;          // 太字(&B)
    QAction *mnuItalic = nullptr;        // 斜体(&I)
    QAction *mnuUnderline = nullptr;     // 下線(&U)
    QAction *mnuStrikethru = nullptr;    // 取り消し線(&S), hidden, no action
    QAction *mnuKubu21 = nullptr;
    QAction *mnuDelFont = nullptr;       // 書式削除(&D)
    QMenu *mnuTokeM = nullptr;           // 統計表示(&S)
    QAction *mnuTokeHit = nullptr;       // 用語確認統計表示(&I)...
    QAction *mnuTokeYaku = nullptr;      // 翻訳支援統計表示(&Y)...
    QMenu *mnuTool = nullptr;            // ﾂｰﾙ(&T)
    QMenu *mnuDicMentM = nullptr;        // 辞書関連(&D)
    QList<QAction *> mnuDicMent;         // the template, DictBuild, DictMerge, DictAdmin
    QAction *mnuKubun31 = nullptr;
    QAction *mnuOption = nullptr;        // ｵﾌﾟｼｮﾝ(&O)...
    QMenu *mnuHelpM = nullptr;           // ﾍﾙﾌﾟ(&H)
    QAction *mnuHelp = nullptr;          // ﾍﾙﾌﾟ(&H)
    QAction *mnuKubu4 = nullptr;
    QAction *mnuAbout = nullptr;         // ﾊﾞｰｼﾞｮﾝ情報(&A)

    // --- the entries, public so that tests drive them ---
    void mnuColor_Click();
    void mnuBold_Click();
    void mnuItalic_Click();
    void mnuUnderline_Click();
    void mnuDelFont_Click();
    void mnuTokeHit_Click();
    void mnuTokeYaku_Click();
    void mnuDicMent_Click(int index);
    void mnuOption_Click();
    void mnuHelp_Click();
    void mnuAbout_Click();

    // The colour of the colour dialog: black at first, then the colour chosen last.
    QColor CommonDialog1Color{Qt::black};

    // Seams for tests: the colour dialog, starting from a colour (nothing when the user cancels), and
    // the showing of a modal window (the statistics and the options).
    std::function<std::optional<QColor>(const QColor &initial)> chooseColour;
    std::function<void(QDialog &dialog)> showModal;

    // OptionsObserver
    bool mergeSplitPartsBeforeUnsplit() override;
    void onOptionsApplied(const MainConfig &config) override;

    // YakugoListSource
    grid::GridModel &occurrenceList() override;
    int partCount() const override;
    int shownPart() const override;
    bool writeBackShownPart() override;
    PartLoad loadPartOccurrences(int part, grid::GridModel &into) override;

private:
    void buildMenus();

    frmRichMode &w_;
};
