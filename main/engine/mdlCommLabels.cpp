/*
 * Steps the status-bar labels of a document window to their next value and stores that value in
 * the configuration. The split and translated-word labels move through fixed cycles chosen by
 * their current caption. The mode label depends on the language: changing the language reloads the
 * mode keys and shows the mode that belongs to the new language.
 */
#include "main/engine/mdlCommLabels.h"

#include "main/config/config.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t kNoSplit[] = u"分割しない";
constexpr char16_t kFineSplit[] = u"細かく分割";
constexpr char16_t kCoarseSplit[] = u"大きく分割";
constexpr char16_t kJapanese[] = u"日本語";

}  // namespace

void Comm_CycleBunkatu(MainConfig &config, QLabel &label, QWidget *cmbPara)
{
    const QString caption = label.text();
    QString next;
    // The split size stays at 1, which means no splitting, for every caption except the two split
    // captions.
    int16_t charsPerPart = 1;
    if (caption == kNoSplit) {
        next = QString::fromUtf16(kFineSplit);
        charsPerPart = 6000;
    } else if (caption == kFineSplit) {
        next = QString::fromUtf16(kCoarseSplit);
        charsPerPart = 12000;
    } else {
        next = QString::fromUtf16(kNoSplit);
    }
    label.setText(next);
    if (cmbPara) cmbPara->hide();
    // The size is stored after the caption changes, so a caption outside the cycle also resets the
    // size to 1.
    config.setDevStrLen(charsPerPart);
}

void Comm_CycleYakugo(MainConfig &config, QLabel &label)
{
    const QString caption = label.text();
    // Any caption outside the first three, 置換表示 included, leads back to 訳語非表示.
    QString next = u"訳語非表示"_s;
    if (caption == u"訳語非表示")
        next = u"段落表示"_s;
    else if (caption == u"段落表示")
        next = u"文中表示"_s;
    else if (caption == u"文中表示")
        next = u"置換表示"_s;
    label.setText(next);
    config.setYakugoFlg(next);
}

void Comm_LoadModeLabel(MainConfig &config, QLabel &modeLabel, const QString &language)
{
    // The mode keys are read again before they are shown, so the label shows what is stored, with
    // any missing key given its default.
    config.loadModeKeys();
    modeLabel.setText(language != kJapanese ? config.gstrHitModeE() : config.gstrZenHan());
}

void Comm_ToggleMode(MainConfig &config, QLabel &modeLabel, const QString &language)
{
    if (language != kJapanese) {
        const QString next = modeLabel.text() == u"Ａ方式" ? u"Ｂ方式"_s : u"Ａ方式"_s;
        modeLabel.setText(next);
        config.setHitModeE(next);
    } else {
        const QString next = modeLabel.text() == u"半角" ? u"全角"_s : u"半角"_s;
        modeLabel.setText(next);
        config.setZenHan(next);
    }
}

void Comm_ToggleLang(MainConfig &config, QLabel &languageLabel, QLabel &modeLabel)
{
    const QString next = languageLabel.text() == kJapanese ? u"英語"_s : QString::fromUtf16(kJapanese);
    languageLabel.setText(next);
    config.setJE(next);
    // The language passed here is the one just stored in config, so the mode label follows the
    // stored value, not the label text.
    Comm_LoadModeLabel(config, modeLabel, config.gstrJE());
}
