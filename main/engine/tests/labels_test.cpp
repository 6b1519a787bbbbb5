/*
 * Tests the label handlers for the split mode, the hit mode, the language, the loading of the mode
 * label and the 訳語 display. Each handler is checked for the caption it leaves, the configuration
 * value and the INI value read back through Api_GetIni from the fixture's INI file.
 */
#include "main/engine/tests/engine_fixture.h"

#include "common/mdlApi.h"
#include "main/engine/mdlCommLabels.h"
#include "testsupport/qt_print.h"

#include <QComboBox>
#include <QLabel>

namespace {

struct LabelFixture : engine_test::ConfigFixture {
    QString stored(const char *section, const char *key)
    {
        // "<missing>" is returned when the key is absent, so a key that was never written fails
        // visibly.
        return Api_GetIni(QString::fromLatin1(section), QString::fromLatin1(key), u"<missing>"_s, config.gstrIniFile());
    }
};

struct SplitStep {
    const char *name;
    QString before;
    QString after;
    int16_t devStrLen;
    bool bunkatu;
};

// The cycle runs 分割しない, 細かく分割 (6000), 大きく分割 (12000), then back to 分割しない (1, splitting off); any
// other caption goes to 分割しない.
const SplitStep kSplitSteps[] = {
    {"no split moves to fine", u"分割しない"_s, u"細かく分割"_s, 6000, true},
    {"fine moves to coarse", u"細かく分割"_s, u"大きく分割"_s, 12000, true},
    {"coarse moves back to no split", u"大きく分割"_s, u"分割しない"_s, 1, false},
    {"an unknown caption moves to no split", u"3000"_s, u"分割しない"_s, 1, false},
};

TEST(CommCycleBunkatu, CyclesCaptionFlagAndStoredSize)
{
    LabelFixture f;
    QLabel label;
    QComboBox cmbPara;
    for (const SplitStep &s : kSplitSteps) {
        SCOPED_TRACE(s.name);
        label.setText(s.before);
        // The combo is shown before each step, so the isHidden check proves that the call hid it.
        cmbPara.show();
        Comm_CycleBunkatu(f.config, label, &cmbPara);
        EXPECT_EQ(label.text(), s.after);
        EXPECT_EQ(f.config.gintDevStrLen(), s.devStrLen);
        EXPECT_EQ(f.config.gblnBunkatu(), s.bunkatu);
        EXPECT_EQ(f.stored("BUNKATU", "DEVSTRLEN"), QString::number(s.devStrLen));
        EXPECT_TRUE(cmbPara.isHidden());
    }
}

TEST(CommCycleBunkatu, ThreeClicksComeBackWithoutChooser)
{
    LabelFixture f;
    QLabel label(u"分割しない"_s);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // A null chooser is accepted, and the same three-step cycle still happens.
        Comm_CycleBunkatu(f.config, label, nullptr);
        seen << label.text() + u'=' + f.stored("BUNKATU", "DEVSTRLEN");
    }
    EXPECT_EQ(seen, (QStringList{u"細かく分割=6000"_s, u"大きく分割=12000"_s, u"分割しない=1"_s}));
}

struct ModeStep {
    const char *name;
    QString language;
    QString before;
    QString after;
    const char *key;
};

// 日本語 stores its mode under ZENHAN; any other language stores it under HITMODEE; an unknown
// caption resets to the first mode.
const ModeStep kModeSteps[] = {
    {"Japanese: 半角 to 全角", u"日本語"_s, u"半角"_s, u"全角"_s, "ZENHAN"},
    {"Japanese: 全角 to 半角", u"日本語"_s, u"全角"_s, u"半角"_s, "ZENHAN"},
    {"Japanese: an unknown caption to 半角", u"日本語"_s, u"Ａ方式"_s, u"半角"_s, "ZENHAN"},
    {"English: Ａ方式 to Ｂ方式", u"英語"_s, u"Ａ方式"_s, u"Ｂ方式"_s, "HITMODEE"},
    {"English: Ｂ方式 to Ａ方式", u"英語"_s, u"Ｂ方式"_s, u"Ａ方式"_s, "HITMODEE"},
    {"English: an unknown caption to Ａ方式", u"英語"_s, u"全角"_s, u"Ａ方式"_s, "HITMODEE"},
    {"any language but 日本語 switches the English mode", u"abc"_s, u"Ａ方式"_s, u"Ｂ方式"_s, "HITMODEE"},
};

TEST(CommToggleMode, SwitchesTheModeOfTheLanguage)
{
    LabelFixture f;
    QLabel label;
    for (const ModeStep &s : kModeSteps) {
        SCOPED_TRACE(s.name);
        label.setText(s.before);
        Comm_ToggleMode(f.config, label, s.language);
        EXPECT_EQ(label.text(), s.after);
        EXPECT_EQ(f.stored("FLG", s.key), s.after);
        EXPECT_EQ(std::string(s.key) == "ZENHAN" ? f.config.gstrZenHan() : f.config.gstrHitModeE(), s.after);
    }
}

TEST(CommToggleLang, SwapsLanguageAndReloadsTheModeLabel)
{
    LabelFixture f;
    f.config.setZenHan(u"全角"_s);
    f.config.setHitModeE(u"Ｂ方式"_s);
    QLabel language(u"日本語"_s);
    QLabel mode(u"全角"_s);

    // The mode label is reloaded from the new language's stored mode, so English shows Ｂ方式 and
    // Japanese shows 全角.
    Comm_ToggleLang(f.config, language, mode);
    EXPECT_EQ(language.text(), u"英語"_s);
    EXPECT_EQ(f.config.gstrJE(), u"英語"_s);
    EXPECT_EQ(f.stored("FLG", "JE"), u"英語"_s);
    EXPECT_EQ(mode.text(), u"Ｂ方式"_s);

    Comm_ToggleLang(f.config, language, mode);
    EXPECT_EQ(language.text(), u"日本語"_s);
    EXPECT_EQ(f.stored("FLG", "JE"), u"日本語"_s);
    EXPECT_EQ(mode.text(), u"全角"_s);

    // Any caption other than 日本語 is treated as English, so toggling gives 日本語.
    language.setText(u"abc"_s);
    Comm_ToggleLang(f.config, language, mode);
    EXPECT_EQ(language.text(), u"日本語"_s);
}

TEST(CommLoadModeLabel, ReadsTheKeysAndWritesMissingDefaults)
{
    LabelFixture f;
    QLabel mode;
    // On a first load the missing keys are written with their defaults, the English ones and
    // HITMODEEBJ included.
    Comm_LoadModeLabel(f.config, mode, u"日本語"_s);
    EXPECT_EQ(mode.text(), u"半角"_s);
    EXPECT_EQ(f.stored("FLG", "ZENHAN"), u"半角"_s);
    EXPECT_EQ(f.stored("FLG", "HITMODEE"), u"Ａ方式"_s);
    EXPECT_EQ(f.stored("FLG", "HITMODEEBJ"), u"1"_s);

    // A value another program wrote is seen at the next load.
    Api_WriteIni(u"FLG"_s, u"HITMODEE"_s, u"Ｂ方式"_s, f.config.gstrIniFile());
    Comm_LoadModeLabel(f.config, mode, u"英語"_s);
    EXPECT_EQ(mode.text(), u"Ｂ方式"_s);
    EXPECT_EQ(f.config.gstrHitModeE(), u"Ｂ方式"_s);
}

}  // namespace

namespace {

TEST(CommCycleYakugo, CyclesCaptionAndStoredMode)
{
    LabelFixture f;
    QLabel label;
    struct Step {
        QString before, after;
    };
    // The four captions cycle in this order; an unknown caption goes to 訳語非表示.
    for (const Step &s :
         {Step{u"訳語非表示"_s, u"段落表示"_s}, Step{u"段落表示"_s, u"文中表示"_s}, Step{u"文中表示"_s, u"置換表示"_s},
          Step{u"置換表示"_s, u"訳語非表示"_s}, Step{u"なし"_s, u"訳語非表示"_s}}) {
        SCOPED_TRACE(s.before.toStdString());
        label.setText(s.before);
        Comm_CycleYakugo(f.config, label);
        EXPECT_EQ(label.text(), s.after);
        EXPECT_EQ(f.config.gstrYakugoFlg(), s.after);
        EXPECT_EQ(f.stored("FLG", "YAKUGOFLG"), s.after);
    }
}

}  // namespace
