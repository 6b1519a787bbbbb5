#pragma once
// The Word window's menus after its file and view menus: 書式 (the character format of the selection by
// hand), 統計表示 (the two statistics windows), ﾂｰﾙ (the dictionary programs, the dictionary-source
// template and the options dialog) and ﾍﾙﾌﾟ (the help page and the About box). Each entry is one action.
//
// The window makes one when it is built, after its own menus; it lives as the window's child.

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class frmWordMode;
class QAction;
class QMenu;

class WordModeMenus final : public QObject {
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
    void mnuDicMent_Click(int index);
    void mnuHelp_Click();
    void mnuAbout_Click();

    // The colour of the colour dialog: black at first, then the colour chosen last.
    QColor CommonDialog1Color{Qt::black};

    // Seam for tests: the colour dialog, starting from a colour (nothing when the user cancels).
    std::function<std::optional<QColor>(const QColor &initial)> chooseColour;

private:
    void buildMenus();

    frmWordMode &w_;
};
