// frmOption: loading, OK, the reset buttons and the folder pickers.

#include "main/dialogs/frmOption.h"

#include "main/config/config.h"
#include "platform/host/file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The only three values written to DEVSTRLEN; Form_Load checks a split radio only for one of
// these.
constexpr int16_t kNoSplit = 1;
constexpr int16_t kFineSplit = 6000;
constexpr int16_t kCoarseSplit = 12000;

// A folder below the data folder, as the configuration's defaults name it.
QString below(const QString &folder, const char16_t *name)
{
    // A slash is added only when folder lacks one: /home/u/data and /home/u/data/ both give
    // /home/u/data/DIC, and an empty folder gives /DIC.
    return folder.endsWith(u'/') ? folder + QString::fromUtf16(name) : folder + u'/' + QString::fromUtf16(name);
}

// Lists every key of table, then shows as edit text the key Api_KeyOfItem gives for the stored
// number. OK later writes back the shown name, not the number.
void fillList(QComboBox *combo, const KeyedTable &table, int16_t number)
{
    combo->clear();
    combo->addItems(table.keys());
    combo->setEditText(Api_KeyOfItem(table, number));
}

}  // namespace

void frmOption::Form_Load()
{
    // The split group is hidden when gstrDocFlg is 表がある, yet its radios are still set here and OK
    // still writes their size.
    QV5_BUNKATU->setVisible(config_.gstrDocFlg() != u"表がある");

    // DEVSTRLEN, then the [Path] keys: INSTPATH and TMPPATH are written, the two others read.
    const PathKeys paths = config_.loadOptionKeys();
    // This is read after loadOptionKeys has loaded DEVSTRLEN. Any other value keeps the radio that
    // was already checked, at first 分割しない.
    switch (config_.gintDevStrLen()) {
    case kNoSplit: Op_Bunkatu[2]->setChecked(true); break;
    case kFineSplit: Op_Bunkatu[0]->setChecked(true); break;
    case kCoarseSplit: Op_Bunkatu[1]->setChecked(true); break;
    default: break;
    }
    txtINSTPATH->setText(paths.INSTPATH);
    txtKD4DICPATH->setText(paths.KD4DICPATH);
    txtKD4IMGPATH->setText(paths.KD4IMGPATH);
    txtTMPPATH->setText(paths.TMPPATH);
    for (QLineEdit *box : {txtINSTPATH, txtKD4DICPATH, txtKD4IMGPATH, txtTMPPATH}) box->setCursorPosition(0);

    optJe[config_.gstrJE() == u"日本語" ? 0 : 1]->setChecked(true);
    optZenHan[config_.gstrZenHan() == u"半角" ? 0 : 1]->setChecked(true);
    const bool modeA = config_.gstrHitModeE() == u"Ａ方式";
    optHitModeE[modeA ? 0 : 1]->setChecked(true);
    // Set here directly, since setChecked on the radio emits no clicked and so never reaches
    // optHitModeE_Click.
    chkHitModeEBJ->setEnabled(!modeA);
    // The box is checked only when HITMODEEBJ parses to 1; text that does not parse counts as 0.
    chkHitModeEBJ->setChecked(Api_ToInt16(config_.gstrHitModeEBJ()).value_or(0) == 1);

    for (QRadioButton *option : optYakuGoFlg) {
        if (option->text() == config_.gstrYakugoFlg()) {
            option->setChecked(true);
            break;
        }
    }

    Check1->setChecked(config_.gstrHitWithFont() == u"TRUE");
    cmbFont->setEditText(config_.gstrFontName());
    cmbFontSize->setEditText(config_.gstrFontSize());

    for (int i = 0; i < MainConfig::kClasses; ++i) {
        fillList(Combo1[i], config_.gdicColor(), config_.gintClrIrowake()[i]);
        fillList(Combo2[i], config_.gdicUnderline(), config_.gintUdlIrowake()[i]);
    }
    fillList(Combo1[4], config_.gdicColor(), config_.gintClrOkikae());
    fillList(Combo2[4], config_.gdicUnderline(), config_.gintUdlOkikae());
}

void frmOption::cmdOk_Click()
{
    // With neither 分割しない nor 大きく分割 checked, the fine size 6000 is stored.
    const int16_t devStrLen = Op_Bunkatu[2]->isChecked()   ? kNoSplit
                              : Op_Bunkatu[1]->isChecked() ? kCoarseSplit
                                                           : kFineSplit;
    // The parts on show go back into the document before splitting ends; should that fail, the
    // settings stay as they were and the user can try again or cancel.
    if (devStrLen == kNoSplit && observer_ && !observer_->mergeSplitPartsBeforeUnsplit()) return;
    storeChoices(devStrLen);
    // The observer is told only after storeChoices has written every value.
    if (observer_) observer_->onOptionsApplied(config_);
    accept();
}

void frmOption::storeChoices(int16_t devStrLen)
{
    // Some twenty keys: a configuration file that cannot be written is told once, not for every key.
    const MainConfig::Batch oneMessage(config_);
    config_.setDevStrLen(devStrLen);
    config_.setKd4DicPath(txtKD4DICPATH->text());
    config_.setKd4ImgPath(txtKD4IMGPATH->text());
    config_.setJE(optJe[0]->isChecked() ? u"日本語"_qs : u"英語"_qs);
    config_.setZenHan(optZenHan[0]->isChecked() ? u"半角"_qs : u"全角"_qs);
    config_.setHitModeE(optHitModeE[0]->isChecked() ? u"Ａ方式"_qs : u"Ｂ方式"_qs);
    // Written from the box's state even while Ａ方式 disables it.
    config_.setHitModeEBJ(chkHitModeEBJ->isChecked() ? u"1"_qs : u"0"_qs);
    // One radio is checked from the build step on, so YAKUGOFLG is always written.
    for (const QRadioButton *option : optYakuGoFlg) {
        if (option->isChecked()) {
            config_.setYakugoFlg(option->text());
            break;
        }
    }
    config_.setHitWithFont(Check1->isChecked() ? u"TRUE"_qs : u"FALSE"_qs);
    config_.setFontName(cmbFont->currentText());
    config_.setFontSize(cmbFontSize->currentText());
    for (int i = 0; i < MainConfig::kClasses; ++i) {
        config_.setClrIrowake(i, Combo1[i]->currentText());
        config_.setUdlIrowake(i, Combo2[i]->currentText());
    }
    config_.setClrOkikae(Combo1[4]->currentText());
    config_.setUdlOkikae(Combo2[4]->currentText());
}

// Index 0 runs every branch, while 1 to 4 reset only their own tab, apart from the split radio
// above.
void frmOption::cmdInitOpt_Click(int index)
{
    // Every reset selects 分割しない; like the rest of a reset it reaches the file only with OK.
    Op_Bunkatu[2]->setChecked(true);
    if (index == 0 || index == 1) {
        // The defaults follow whatever the read-only work folder shows: a work folder /d gives
        // /d/DIC and /d/IMG.
        txtKD4DICPATH->setText(below(txtINSTPATH->text(), u"DIC"));
        txtKD4IMGPATH->setText(below(txtINSTPATH->text(), u"IMG"));
    }
    if (index == 0 || index == 2) {
        optJe[0]->setChecked(true);
        optZenHan[0]->setChecked(true);
        optHitModeE[0]->setChecked(true);
        // Called by hand because setChecked emits no clicked; with index 0 it disables the box.
        optHitModeE_Click(0);
        chkHitModeEBJ->setChecked(true);
    }
    if (index == 0 || index == 3) optYakuGoFlg[1]->setChecked(true);
    if (index == 0 || index == 4) {
        Check1->setChecked(true);
        cmbFont->setEditText(u"ＭＳ 明朝"_qs);
        cmbFontSize->setEditText(u"10.5"_qs);
        const QString colours[5] = {u"水色"_qs, u"黄緑"_qs, u"明るい紫"_qs, u"赤"_qs, u"青"_qs};
        const QString underlines[5] = {u"一重下線"_qs, u"点下線"_qs, u"波下線"_qs, u"二重下線"_qs, u"一重下線"_qs};
        for (int i = 0; i < 5; ++i) {
            Combo1[i]->setEditText(colours[i]);
            Combo2[i]->setEditText(underlines[i]);
        }
    }
}

// Picker 0 asks for a dictionary and 1 for a GIF image, and only the chosen file's folder is kept.
// A cancelled choice, a path without a slash or a folder that is not a directory leaves the box
// unchanged.
void frmOption::cmdChangePath_Click(int index)
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = index == 0 ? u"QV5辞書ファイル(*.qv5)|*.qv5"_qs : u"GIFファイル(*.gif)|*.gif"_qs;
    const std::optional<QString> chosen = fileDialog_.choose(request);
    if (!chosen) return;
    const qsizetype slash = chosen->lastIndexOf(u'/');
    if (slash < 0) return;
    // Example: /x.qv5 has its slash at 0 and gives /, while /a/b.gif gives /a.
    const QString folder = slash == 0 ? u"/"_qs : chosen->left(slash);
    if (!QFileInfo(folder).isDir()) return;
    (index == 0 ? txtKD4DICPATH : txtKD4IMGPATH)->setText(folder);
}

// The box is enabled only for index 1, Ｂ方式. Its checked state is kept and written either way.
void frmOption::optHitModeE_Click(int index) { chkHitModeEBJ->setEnabled(index == 1); }
