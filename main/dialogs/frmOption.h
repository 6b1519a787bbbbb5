#pragma once
// frmOption, "ｵﾌﾟｼｮﾝ設定": the options dialog of the document windows. Four tabs edit the folders of
// [Path], the split size, the language, width and English matching modes, the translated-word mode,
// the attribute switch, the font of written text and the styles of the hit classes and of unified
// text. The dialog is made for each showing; its loading reads the current values from MainConfig
// (and, through MainConfig::loadOptionKeys, DEVSTRLEN and the [Path] keys, writing INSTPATH and TMPPATH).
//
// OK sets every value through MainConfig, whose setters write their keys at once, then tells the
// window that opened it (OptionsObserver) to show the new values. Cancel and the close box change
// nothing. The reset buttons change only the controls: nothing reaches the file or the configuration
// values before OK, the split size included, so Cancel after a reset leaves everything as it was.
//
// How a document window shows it (modal, from ｵﾌﾟｼｮﾝ(&O)...):
//   frmOption dialog(config, fileDialog, this /* OptionsObserver */, this);
//   dialog.exec();
// The text window's loading and its split label no longer go through the dialog: the window calls
// config.loadOptionKeys() when it opens (the [Path] keys the hidden dialog used to write) and
// config.setDevStrLen() from its split label; the dialog reads both at its next loading.

#include <QDialog>
#include <QString>

#include <cstdint>

class MainConfig;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace host {
class FileDialog;
}

// What the document window that opens the dialog does for it.
class OptionsObserver {
public:
    virtual ~OptionsObserver() = default;
    // OK is about to set splitting off (asked whenever 分割しない is chosen, since the file may have
    // turned splitting off behind the window's back while it still shows a part). The text window
    // merges the parts back into the whole document when it shows a part of a document it split, and
    // does nothing otherwise. False: the merge failed and the window has told the user; OK then sets
    // nothing and the dialog stays open.
    virtual bool mergeSplitPartsBeforeUnsplit() = 0;
    // OK has set and written every value. The window's status labels follow: language gstrJE; mode
    // gstrHitModeE when gstrJE is not "日本語", else gstrZenHan; translated-word mode gstrYakugoFlg; and in
    // the text window the split label Op_SplitLabel(gintDevStrLen) with the part list cmbPara hidden.
    virtual void onOptionsApplied(const MainConfig &config) = 0;
};

// The split label's text for a split size: "分割しない" for 1, "大きく分割" for 12000, else "細かく分割".
QString Op_SplitLabel(int16_t gintDevStrLen);

class frmOption final : public QDialog {
    Q_OBJECT
public:
    // config and fileDialog must outlive the dialog; observer may be null (no window to update).
    frmOption(MainConfig &config, host::FileDialog &fileDialog, OptionsObserver *observer, QWidget *parent = nullptr);
    ~frmOption() override;

    QTabWidget *SSTab1 = nullptr;
    QPushButton *cmdInitOpt[5] = {};  // 0 every tab; 1 to 4 the tab of the same number
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    // 環境設定
    QGroupBox *QV5_SHELL_DICTADMIN = nullptr;
    QLineEdit *txtINSTPATH = nullptr;
    QLineEdit *txtKD4DICPATH = nullptr;
    QLineEdit *txtKD4IMGPATH = nullptr;
    QLineEdit *txtTMPPATH = nullptr;
    QPushButton *cmdChangePath[2] = {};
    QGroupBox *QV5_BUNKATU = nullptr;
    QRadioButton *Op_Bunkatu[3] = {};  // 細かく分割, 大きく分割, 分割しない

    // 用語確認
    QRadioButton *optJe[2] = {};
    QRadioButton *optZenHan[2] = {};
    QRadioButton *optHitModeE[2] = {};
    QCheckBox *chkHitModeEBJ = nullptr;

    // 訳語付与
    QRadioButton *optYakuGoFlg[4] = {};

    // 文字列の属性
    QCheckBox *Check1 = nullptr;
    QComboBox *cmbFont = nullptr;
    QComboBox *cmbFontSize = nullptr;
    QComboBox *Combo1[5] = {};  // colours of IrowakeId 0 to 3, then of unified text
    QComboBox *Combo2[5] = {};  // underlines likewise; Combo2(4) is never shown

private:
    void buildEnvironmentTab();
    void buildCheckTab();
    void buildYakugoTab();
    void buildAttributeTab();
    QPushButton *addResetButton(QWidget *tab, int index);

    void Form_Load();
    void cmdOk_Click();
    // OK's writes: the split size chosen and every other choice of the dialog.
    void storeChoices(int16_t devStrLen);
    void cmdInitOpt_Click(int index);
    void cmdChangePath_Click(int index);
    void optHitModeE_Click(int index);

    MainConfig &config_;
    host::FileDialog &fileDialog_;
    OptionsObserver *observer_;
};
