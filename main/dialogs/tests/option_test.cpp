// The options dialog: what its loading shows and writes, what OK, Cancel and the resets store, the
// pickers, and the calls to the document window that opened it.

#include "main/dialogs/frmOption.h"
#include "main/dialogs/tests/windows_fixture.h"

#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"
#include "testsupport/file_size_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Stands in for the text window: records the calls and keeps the status labels as the window would.
class RecordingWindow final : public OptionsObserver {
public:
    // Keeps the ini path so the merge call can read DEVSTRLEN from the file as it stands at that
    // moment.
    explicit RecordingWindow(const QString &ini) : ini_(ini) {}

    // Recording the stored size proves the order OK needs: the merge runs before DEVSTRLEN is
    // rewritten, so a switch away from 6000 records 6000, not 1.
    bool mergeSplitPartsBeforeUnsplit() override
    {
        // What the file says while the merge runs: splitting must still be on then.
        calls.push_back(u"merge DEVSTRLEN="_qs +
                        QString::fromStdString(profile::readString(ini_.toStdString(), "BUNKATU", "DEVSTRLEN", "")));
        // false makes the dialog refuse OK: it stays open and stores nothing.
        return mergeSucceeds;
    }
    // Rebuilds the labels as the window would. Label3 shows the English hit mode, unless the
    // language is 日本語, in which case it shows the width mode.
    void onOptionsApplied(const MainConfig &config) override
    {
        calls.push_back(u"applied"_qs);
        Label2 = config.gstrJE();
        Label3 = config.gstrJE() != u"日本語" ? config.gstrHitModeE() : config.gstrZenHan();
        Label4 = config.gstrYakugoFlg();
        Label5 = Op_SplitLabel(config.gintDevStrLen());
    }

    // Each entry is "applied" or "merge DEVSTRLEN=…", in call order.
    std::vector<QString> calls;
    bool mergeSucceeds = true;
    QString Label2, Label3, Label4, Label5;

private:
    QString ini_;
};

class Options : public ShellWindows {
protected:
    // Each call replaces the recorder, so window->calls holds only what the latest dialog did.
    std::unique_ptr<frmOption> open()
    {
        window = std::make_unique<RecordingWindow>(ini());
        // The dialog reads and writes the fixture's config; tests that need no callbacks build it
        // with a null observer.
        return std::make_unique<frmOption>(config, fileDialog, window.get());
    }

    host::ScriptedFileDialog fileDialog;
    std::unique_ptr<RecordingWindow> window;
};

// A key and the value OK must leave in the file.
struct Stored {
    const char *section;
    const char *key;
    QString value;
};

TEST_F(Options, LoadingShowsTheSettingsAndWritesTheFolders)
{
    startProgram();
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), u"ｵﾌﾟｼｮﾝ設定"_qs);
    EXPECT_EQ(dialog->SSTab1->count(), 4);
    EXPECT_EQ(dialog->SSTab1->currentIndex(), 0);
    EXPECT_EQ(dialog->SSTab1->tabText(3), u"文字列の属性"_qs);
    EXPECT_FALSE(dialog->QV5_BUNKATU->isHidden());
    // A fresh setup splits at 6000, which selects the first split choice.
    EXPECT_TRUE(dialog->Op_Bunkatu[0]->isChecked()) << "DEVSTRLEN 6000";

    // The work folder is the data folder, never the program folder.
    EXPECT_EQ(dialog->txtINSTPATH->text(), data());
    // The work folder shown differs from the program folder even with a closing slash added.
    EXPECT_NE(dialog->txtINSTPATH->text() + u'/', config.gstrInstDir());
    EXPECT_TRUE(dialog->txtINSTPATH->isReadOnly());
    EXPECT_TRUE(dialog->txtTMPPATH->isReadOnly());
    EXPECT_EQ(dialog->txtKD4DICPATH->text(), data() + u"/DIC"_qs);
    EXPECT_EQ(dialog->txtKD4IMGPATH->text(), data() + u"/IMG"_qs);
    EXPECT_EQ(dialog->txtTMPPATH->text(), data() + u"/TMP"_qs);
    EXPECT_EQ(dialog->txtKD4DICPATH->toolTip(), data() + u"/DIC"_qs) << "the tooltip shows the whole folder";
    // Opening the dialog already writes the folder keys, and reading KD4DICPATH writes its
    // default.
    EXPECT_EQ(iniValue("Path", "INSTPATH"), data());
    EXPECT_EQ(iniValue("Path", "TMPPATH"), data() + u"/TMP"_qs);
    EXPECT_EQ(iniValue("Path", "KD4DICPATH"), data() + u"/DIC"_qs) << "the read writes the default";

    EXPECT_TRUE(dialog->optJe[0]->isChecked());
    EXPECT_TRUE(dialog->optZenHan[0]->isChecked());
    EXPECT_TRUE(dialog->optHitModeE[0]->isChecked());
    // Under the first English mode the box is disabled but keeps its checked state.
    EXPECT_FALSE(dialog->chkHitModeEBJ->isEnabled()) << "disabled under Ａ方式";
    EXPECT_TRUE(dialog->chkHitModeEBJ->isChecked());
    EXPECT_TRUE(dialog->optYakuGoFlg[1]->isChecked());
    EXPECT_TRUE(dialog->Check1->isChecked());
    EXPECT_EQ(dialog->cmbFont->currentText(), u"ＭＳ 明朝"_qs);
    EXPECT_EQ(dialog->cmbFontSize->currentText(), u"10.5"_qs);
    // The default colour and underline of each of the five slots. Every colour combo starts with 黒
    // among eight items, and every underline combo with (下線なし).
    const QString colours[5] = {u"水色"_qs, u"黄緑"_qs, u"明るい紫"_qs, u"赤"_qs, u"青"_qs};
    const QString underlines[5] = {u"一重下線"_qs, u"点下線"_qs, u"波下線"_qs, u"二重下線"_qs, u"一重下線"_qs};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialog->Combo1[i]->currentText(), colours[i]);
        EXPECT_EQ(dialog->Combo2[i]->currentText(), underlines[i]);
        EXPECT_EQ(dialog->Combo1[i]->count(), 8);
        EXPECT_EQ(dialog->Combo1[i]->itemText(0), u"黒"_qs);
        EXPECT_EQ(dialog->Combo2[i]->itemText(0), u"(下線なし)"_qs);
    }
    // The fifth underline combo stays hidden, yet OK still stores a value for its key, as the next
    // test shows.
    EXPECT_TRUE(dialog->Combo2[4]->isHidden());
}

TEST_F(Options, LoadingTakesEveryOtherTextAsTheOtherChoice)
{
    struct Case {
        const char *name;
        const char *key;
        QString value;
        std::function<void(frmOption &)> check;
    };
    // Each case starts from a file holding one key, so the dialog shows that value with defaults
    // everywhere else. A text that matches no choice shows as the other choice. Lower-case true
    // does not count as set, while OK writes FALSE in capitals.
    const Case cases[] = {
        {"an unknown language shows as 英語", "JE", u"中国語"_qs,
         [](frmOption &d) { EXPECT_TRUE(d.optJe[1]->isChecked()); }},
        {"an unknown width shows as 全角", "ZENHAN", u"han"_qs,
         [](frmOption &d) { EXPECT_TRUE(d.optZenHan[1]->isChecked()); }},
        {"an unknown English mode shows as Ｂ方式 with the box enabled", "HITMODEE", u"C"_qs,
         [](frmOption &d) {
             EXPECT_TRUE(d.optHitModeE[1]->isChecked());
             EXPECT_TRUE(d.chkHitModeEBJ->isEnabled());
         }},
        {"HITMODEEBJ 0 clears the box", "HITMODEEBJ", u"0"_qs,
         [](frmOption &d) { EXPECT_FALSE(d.chkHitModeEBJ->isChecked()); }},
        {"an unknown translated-word mode keeps 段落表示", "YAKUGOFLG", u"表示"_qs,
         [](frmOption &d) { EXPECT_TRUE(d.optYakuGoFlg[1]->isChecked()); }},
        {"true in lower case clears the attribute box", "HITWITHFONT", u"true"_qs,
         [](frmOption &d) { EXPECT_FALSE(d.Check1->isChecked()); }},
        {"an unknown colour shows as the first name of number 0", "CLR_IROWAKE2", u"桃色"_qs,
         [](frmOption &d) { EXPECT_EQ(d.Combo1[2]->currentText(), u"黒"_qs); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file and starting a new config keeps each case apart from the one before.
        QFile::remove(ini());
        setIni("FLG", c.key, c.value);
        MainConfig reread;
        reread.startUp(install);
        reread.openWindow(DocWindow::Text, {});
        frmOption dialog(reread, fileDialog, nullptr);
        c.check(dialog);
    }
}

TEST_F(Options, SplitChoiceFollowsDevStrLen)
{
    struct Case {
        const char *name;
        QString devStrLen;
        int selected;
    };
    // Only 1, 6000 and 12000 choose a button (分割しない, 細かく分割, 大きく分割). 7000 matches none and leaves
    // the third button, the dialog's starting choice, checked.
    const Case cases[] = {
        {"1 selects 分割しない", u"1"_qs, 2},
        {"6000 selects 細かく分割", u"6000"_qs, 0},
        {"12000 selects 大きく分割", u"12000"_qs, 1},
        {"another size keeps the new dialog's 分割しない", u"7000"_qs, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        setIni("BUNKATU", "DEVSTRLEN", c.devStrLen);
        MainConfig fresh;
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        frmOption dialog(fresh, fileDialog, nullptr);
        // Exactly one button is checked in each case.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.Op_Bunkatu[i]->isChecked(), i == c.selected) << i;
    }
}

TEST_F(Options, OkStoresEveryOptionWithItsKey)
{
    startProgram();
    auto dialog = open();
    // The second split choice stores DEVSTRLEN 12000, as the table below expects.
    dialog->Op_Bunkatu[1]->setChecked(true);
    dialog->txtKD4DICPATH->setText(u"/srv/辞書"_qs);
    dialog->txtKD4IMGPATH->setText(u"/srv/図"_qs);
    dialog->optJe[1]->setChecked(true);
    dialog->optZenHan[1]->setChecked(true);
    dialog->optHitModeE[1]->click();
    // Cleared while Ｂ方式 has it enabled, so HITMODEEBJ stores 0.
    dialog->chkHitModeEBJ->setChecked(false);
    dialog->optYakuGoFlg[3]->setChecked(true);
    // Unchecking Check1 stores HITWITHFONT as FALSE, yet leaves gblnUseBoldItalic true, as checked
    // below.
    dialog->Check1->setChecked(false);
    dialog->cmbFont->setEditText(u"IPAexMincho"_qs);
    dialog->cmbFontSize->setEditText(u"12"_qs);
    const QString colours[5] = {u"黒"_qs, u"赤"_qs, u"緑"_qs, u"茶色"_qs, u"桃色"_qs};
    const QString underlines[4] = {u"(下線なし)"_qs, u"二重下線"_qs, u"一重下線"_qs, u"波下線"_qs};
    // Combo1[4] is the CLR_OKIKAE colour. Only the four slot underlines change, so UDL_OKIKAE
    // keeps 一重下線.
    for (int i = 0; i < 5; ++i) dialog->Combo1[i]->setEditText(colours[i]);
    for (int i = 0; i < 4; ++i) dialog->Combo2[i]->setEditText(underlines[i]);
    dialog->cmdOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const Stored stored[] = {
        {"BUNKATU", "DEVSTRLEN", u"12000"_qs},
        {"Path", "KD4DICPATH", u"/srv/辞書"_qs},
        {"Path", "KD4IMGPATH", u"/srv/図"_qs},
        {"FLG", "JE", u"英語"_qs},
        {"FLG", "ZENHAN", u"全角"_qs},
        {"FLG", "HITMODEE", u"Ｂ方式"_qs},
        {"FLG", "HITMODEEBJ", u"0"_qs},
        {"FLG", "YAKUGOFLG", u"置換表示"_qs},
        {"FLG", "HITWITHFONT", u"FALSE"_qs},
        {"FLG", "FONT_NAME", u"IPAexMincho"_qs},
        {"FLG", "FONT_SIZE", u"12"_qs},
        {"FLG", "CLR_IROWAKE0", u"黒"_qs},
        {"FLG", "CLR_IROWAKE1", u"赤"_qs},
        {"FLG", "CLR_IROWAKE2", u"緑"_qs},
        {"FLG", "CLR_IROWAKE3", u"茶色"_qs},
        {"FLG", "CLR_OKIKAE", u"桃色"_qs},
        {"FLG", "UDL_IROWAKE0", u"(下線なし)"_qs},
        {"FLG", "UDL_IROWAKE1", u"二重下線"_qs},
        {"FLG", "UDL_IROWAKE2", u"一重下線"_qs},
        {"FLG", "UDL_IROWAKE3", u"波下線"_qs},
        {"FLG", "UDL_OKIKAE", u"一重下線"_qs},
        {"Path", "INSTPATH", data()},
        {"Path", "TMPPATH", data() + u"/TMP"_qs},
    };
    // Every key is read back from the file after OK.
    for (const Stored &s : stored) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(iniValue(s.section, s.key), s.value);
    }

    // The config takes the same values; 12000 turns splitting on.
    EXPECT_EQ(config.gintDevStrLen(), 12000);
    EXPECT_TRUE(config.gblnBunkatu());
    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
    EXPECT_EQ(config.gstrHitModeEBJ(), u"0"_qs);
    EXPECT_TRUE(config.gblnUseBoldItalic());
    // Traced from the names set above: 黒 0, 赤 12, 緑 2, 茶色 5 for the four slots; the fifth entry
    // stays 0.
    EXPECT_EQ(config.gintClrIrowake(), (std::array<int16_t, 5>{0, 12, 2, 5, 0}));
    EXPECT_EQ(config.gintClrOkikae(), 0) << "a colour the table lacks is black, stored as typed";
    // (下線なし) 0, 二重下線 3, 一重下線 1, 波下線 11; the replace underline stays 一重下線, which is 1.
    EXPECT_EQ(config.gintUdlIrowake(), (std::array<int16_t, 5>{0, 3, 1, 11, 0}));
    EXPECT_EQ(config.gintUdlOkikae(), 1);

    // The labels of the window follow.
    EXPECT_EQ(window->calls, (std::vector<QString>{u"applied"_qs}));
    EXPECT_EQ(window->Label2, u"英語"_qs);
    // 英語 makes Label3 show the English hit mode.
    EXPECT_EQ(window->Label3, u"Ｂ方式"_qs);
    EXPECT_EQ(window->Label4, u"置換表示"_qs);
    EXPECT_EQ(window->Label5, u"大きく分割"_qs);
}

// OK on a configuration folder that takes no more stores some twenty keys: one message says that the
// settings were not saved, and the choices hold for the run.
TEST_F(Options, OkThatCannotSaveTellsOnceAndKeepsTheChoicesForTheRun)
{
    startProgram();
    host::ScriptedPrompter prompter;
    config.tellFailuresTo(&prompter);
    auto dialog = open();
    const QString before = iniText();
    dialog->optJe[1]->setChecked(true);
    dialog->cmbFont->setEditText(u"IPAexMincho"_qs);
    dialog->Combo1[0]->setEditText(u"赤"_qs);
    {
        // Limits written files to 16 bytes inside this scope, so writing the settings fails with
        // EFBIG. The limit ends before the checks read the file.
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        dialog->cmdOk->click();
    }
    // Many keys fail, yet the user is asked only once, with the message built from the ini name
    // and the system's error text.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], Api_IniFailureMessage(u"TERMAQV5.INI"_qs, QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(prompter.asked[0].text, u"設定を保存できませんでした。\n"_qs + ini());
    // The file is left as it was. The dialog still accepts, the window is told, and the config
    // keeps the choices for the run: 赤 is 12 in memory.
    EXPECT_EQ(iniText(), before);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(window->calls, (std::vector<QString>{u"applied"_qs}));
    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
    EXPECT_EQ(config.gstrFontName(), u"IPAexMincho"_qs);
    EXPECT_EQ(config.gintClrIrowake()[0], 12);
}

TEST_F(Options, LabelsFollowTheLanguageOfTheMode)
{
    startProgram();
    auto dialog = open();
    dialog->optJe[0]->setChecked(true);
    dialog->optZenHan[1]->setChecked(true);
    // With 日本語 chosen, Ｂ方式 does not reach Label3; the width mode does.
    dialog->optHitModeE[1]->click();
    dialog->Op_Bunkatu[0]->setChecked(true);
    dialog->cmdOk->click();
    EXPECT_EQ(window->Label2, u"日本語"_qs);
    EXPECT_EQ(window->Label3, u"全角"_qs) << "日本語 shows the width mode";
    EXPECT_EQ(window->Label5, u"細かく分割"_qs);
}

TEST_F(Options, AbModeWritesTheStateOfTheDisabledBox)
{
    startProgram();
    auto dialog = open();
    dialog->optHitModeE[1]->click();
    EXPECT_TRUE(dialog->chkHitModeEBJ->isEnabled());
    dialog->chkHitModeEBJ->setChecked(false);
    // Going back to Ａ方式 disables the box without restoring it, and OK writes its cleared state.
    dialog->optHitModeE[0]->click();
    EXPECT_FALSE(dialog->chkHitModeEBJ->isEnabled());
    dialog->cmdOk->click();
    EXPECT_EQ(iniValue("FLG", "HITMODEE"), u"Ａ方式"_qs);
    EXPECT_EQ(iniValue("FLG", "HITMODEEBJ"), u"0"_qs);
}

TEST_F(Options, CancelAfterChangesAndResetsStoresNothing)
{
    // Runs once per reset button, each time on a new config and file.
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        QFile::remove(ini());
        MainConfig fresh;
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        RecordingWindow recorder(ini());
        frmOption dialog(fresh, fileDialog, &recorder);
        // Taken after the dialog is built, since opening writes the folder keys. The later
        // comparison then sees only what the reset and Cancel write.
        const QString loaded = iniText();
        EXPECT_TRUE(loaded.contains(u"INSTPATH="_qs)) << "opening writes INSTPATH and TMPPATH";
        dialog.optJe[1]->setChecked(true);
        dialog.cmbFont->setEditText(u"Sans"_qs);
        // The reset comes after changes, so Cancel must drop both.
        dialog.cmdInitOpt[index]->click();
        EXPECT_TRUE(dialog.Op_Bunkatu[2]->isChecked()) << "every reset selects 分割しない";
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(iniText(), loaded) << "neither a reset nor Cancel writes";
        // The config keeps its startup values: splitting at 6000, and 日本語.
        EXPECT_EQ(fresh.gintDevStrLen(), 6000);
        EXPECT_TRUE(fresh.gblnBunkatu()) << "the split setting stays as it was";
        EXPECT_EQ(fresh.gstrJE(), u"日本語"_qs);
        // Cancel makes no merge call and no applied call.
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(Options, EachResetRestoresItsPage)
{
    struct Case {
        const char *name;
        int index;
        bool folders, check, yakugo, attributes;
    };
    // Reset 0 restores every page, 1 the folders, 2 the check options, 3 the translated-word
    // choice and 4 the attributes. Each case changes all pages first, then checks which of them
    // came back.
    const Case cases[] = {
        {"all pages", 0, true, true, true, true},       {"環境設定", 1, true, false, false, false},
        {"用語確認", 2, false, true, false, false},     {"訳語付与", 3, false, false, true, false},
        {"文字列の属性", 4, false, false, false, true},
    };
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmOption dialog(config, fileDialog, nullptr);
        dialog.txtKD4DICPATH->setText(u"/x"_qs);
        dialog.txtKD4IMGPATH->setText(u"/y"_qs);
        dialog.optJe[1]->setChecked(true);
        dialog.optZenHan[1]->setChecked(true);
        dialog.optHitModeE[1]->click();
        dialog.chkHitModeEBJ->setChecked(false);
        dialog.optYakuGoFlg[0]->setChecked(true);
        dialog.Check1->setChecked(false);
        dialog.cmbFont->setEditText(u"Sans"_qs);
        dialog.cmbFontSize->setEditText(u"9"_qs);
        dialog.Combo1[4]->setEditText(u"黒"_qs);
        dialog.Combo2[0]->setEditText(u"(下線なし)"_qs);

        dialog.cmdInitOpt[c.index]->click();
        EXPECT_EQ(dialog.txtKD4DICPATH->text() == data() + u"/DIC"_qs, c.folders);
        EXPECT_EQ(dialog.txtKD4IMGPATH->text() == data() + u"/IMG"_qs, c.folders);
        EXPECT_EQ(dialog.optJe[0]->isChecked(), c.check);
        EXPECT_EQ(dialog.optZenHan[0]->isChecked(), c.check);
        EXPECT_EQ(dialog.optHitModeE[0]->isChecked(), c.check);
        EXPECT_EQ(dialog.chkHitModeEBJ->isChecked(), c.check);
        // The box stays enabled as long as Ｂ方式, clicked above, is still selected, which holds
        // unless the check page is reset.
        EXPECT_EQ(dialog.chkHitModeEBJ->isEnabled(), !c.check);
        EXPECT_EQ(dialog.optYakuGoFlg[1]->isChecked(), c.yakugo);
        EXPECT_EQ(dialog.Check1->isChecked(), c.attributes);
        EXPECT_EQ(dialog.cmbFont->currentText() == u"ＭＳ 明朝", c.attributes);
        EXPECT_EQ(dialog.cmbFontSize->currentText() == u"10.5", c.attributes);
        EXPECT_EQ(dialog.Combo1[4]->currentText() == u"青", c.attributes);
        EXPECT_EQ(dialog.Combo2[0]->currentText() == u"一重下線", c.attributes);
        // The dialog shares the fixture's config and is rejected at the end, so the file keeps
        // 6000 through every case.
        EXPECT_EQ(iniValue("BUNKATU", "DEVSTRLEN"), u"6000"_qs) << "the reset writes nothing";
        dialog.reject();
    }
}

TEST_F(Options, ResetThenOkStoresTheDefaults)
{
    startProgram();
    // The file says 置換表示 before the text window opens. Resetting every page and pressing OK must
    // store 段落表示 and turn splitting off.
    setIni("FLG", "YAKUGOFLG", u"置換表示"_qs);
    config.openWindow(DocWindow::Text, {});
    auto dialog = open();
    dialog->cmdInitOpt[0]->click();
    dialog->cmdOk->click();
    // The reset's 分割しない stores DEVSTRLEN 1.
    EXPECT_EQ(iniValue("BUNKATU", "DEVSTRLEN"), u"1"_qs);
    EXPECT_FALSE(config.gblnBunkatu());
    EXPECT_EQ(iniValue("FLG", "YAKUGOFLG"), u"段落表示"_qs);
    EXPECT_EQ(iniValue("Path", "KD4DICPATH"), data() + u"/DIC"_qs);
    EXPECT_EQ(window->Label5, u"分割しない"_qs);
}

TEST_F(Options, ChoosingNoSplittingMergesThePartsFirst)
{
    struct Case {
        const char *name;
        QString devStrLenBefore;
        int choice;
        bool mergeSucceeds;
        std::vector<QString> calls;
        QString devStrLenAfter;
        bool accepted;
    };
    // Choosing 分割しない calls the merge before anything is stored. A failed merge keeps the dialog
    // open and writes no key, which YAKUGOFLG shows because every case chose optYakuGoFlg[2].
    const Case cases[] = {
        {"on to off merges while the file still splits",
         u"6000"_qs,
         2,
         true,
         {u"merge DEVSTRLEN=6000"_qs, u"applied"_qs},
         u"1"_qs,
         true},
        {"a failed merge sets nothing and keeps the dialog open",
         u"12000"_qs,
         2,
         false,
         {u"merge DEVSTRLEN=12000"_qs},
         u"12000"_qs,
         false},
        {"staying on merges nothing", u"6000"_qs, 1, true, {u"applied"_qs}, u"12000"_qs, true},
        {"already off still lets the window merge what it shows",
         u"1"_qs,
         2,
         true,
         {u"merge DEVSTRLEN=1"_qs, u"applied"_qs},
         u"1"_qs,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        setIni("BUNKATU", "DEVSTRLEN", c.devStrLenBefore);
        MainConfig fresh;
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        RecordingWindow recorder(ini());
        recorder.mergeSucceeds = c.mergeSucceeds;
        frmOption dialog(fresh, fileDialog, &recorder);
        // A change whose storing shows whether OK wrote anything.
        dialog.optYakuGoFlg[2]->setChecked(true);
        // Choice 2 is 分割しない. Choice 1 keeps splitting on and stores 12000, even coming from 6000.
        dialog.Op_Bunkatu[c.choice]->setChecked(true);
        dialog.cmdOk->click();
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(iniValue("BUNKATU", "DEVSTRLEN"), c.devStrLenAfter);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(iniValue("FLG", "YAKUGOFLG") == u"文中表示", c.accepted) << "a refused OK writes nothing";
    }
}

TEST_F(Options, FromTheWordWindowTheSplitFrameIsHidden)
{
    startProgram();
    // The window is opened as the Word window. The dialog then hides the split frame, and OK
    // stores the size it loaded.
    config.setDocFlg(u"表がある"_qs);
    config.openWindow(DocWindow::Word, {});
    auto dialog = open();
    EXPECT_TRUE(dialog->QV5_BUNKATU->isHidden());
    dialog->cmdOk->click();
    EXPECT_EQ(iniValue("BUNKATU", "DEVSTRLEN"), u"6000"_qs) << "OK writes the size loaded from the file";
}

TEST_F(Options, PickersTakeTheFolderOfTheChosenFile)
{
    startProgram();
    // Serves as the folder of both picked files; the figure picker takes it too.
    const QString dicFolder = root.filePath(u"辞書"_qs);
    QDir().mkpath(dicFolder);
    struct Case {
        const char *name;
        int index;
        std::optional<QString> answer;
        QString dicBox, imgBox;
        QString filter;
    };
    const QString dicDefault = data() + u"/DIC"_qs, imgDefault = data() + u"/IMG"_qs;
    // Each picker opens the file dialog with its own filter, and the box takes the chosen file's
    // folder without a closing slash. A folder that does not exist, or a cancelled dialog, leaves
    // both boxes at their defaults.
    const Case cases[] = {
        {"a dictionary file gives its folder without closing slash", 0, dicFolder + u"/a.qv5"_qs, dicFolder, imgDefault,
         u"QV5辞書ファイル(*.qv5)|*.qv5"_qs},
        {"a figure file sets the figure folder", 1, dicFolder + u"/b.gif"_qs, dicDefault, dicFolder,
         u"GIFファイル(*.gif)|*.gif"_qs},
        {"a folder that does not exist changes nothing", 0, root.filePath(u"無い/a.qv5"_qs), dicDefault, imgDefault,
         u"QV5辞書ファイル(*.qv5)|*.qv5"_qs},
        {"cancel changes nothing", 1, std::nullopt, dicDefault, imgDefault, u"GIFファイル(*.gif)|*.gif"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One scripted answer per case. The requests are cleared so exactly one request is
        // counted.
        fileDialog.answers = {c.answer};
        fileDialog.requested.clear();
        frmOption dialog(config, fileDialog, nullptr);
        // Index 0 is the dictionary picker and 1 the figure picker.
        dialog.cmdChangePath[c.index]->click();
        ASSERT_EQ(fileDialog.requested.size(), 1u);
        EXPECT_EQ(fileDialog.requested[0].filter, c.filter);
        EXPECT_EQ(dialog.txtKD4DICPATH->text(), c.dicBox);
        EXPECT_EQ(dialog.txtKD4IMGPATH->text(), c.imgBox);
        dialog.reject();
    }
}

TEST_F(Options, LoadingShowsTheCurrentValuesOfAnEarlierOk)
{
    // The first dialog is destroyed at the end of its scope, before open() replaces the recorder.
    // The second dialog shows what the first one stored.
    startProgram();
    {
        auto dialog = open();
        dialog->optYakuGoFlg[0]->setChecked(true);
        dialog->txtKD4DICPATH->setText(u"/opt/dic"_qs);
        dialog->Combo1[3]->setEditText(u"緑"_qs);
        dialog->cmdOk->click();
    }
    auto again = open();
    EXPECT_TRUE(again->optYakuGoFlg[0]->isChecked());
    EXPECT_EQ(again->txtKD4DICPATH->text(), u"/opt/dic"_qs);
    EXPECT_EQ(again->Combo1[3]->currentText(), u"緑"_qs);
}

}  // namespace
