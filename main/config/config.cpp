/*
 * Implements MainConfig. Every value is read from or written to the INI named by iniFile_ through
 * the Api_ ini calls, and a copy is kept in a member for the getters. read() looks in held_ first;
 * held_ keeps, by heldKey(), the user's choices whose writes failed. write() adds to held_ on
 * failure and removes from it on success, while writeOwn() and the defaults that read() writes
 * back never enter held_. Failures pass through choiceUnsaved(), which defers to heldReason_ while
 * a Batch lives, or ownUnsaved(), which falls silent once toldUnsaved_ is set. startUp() must run
 * before the colour and underline setters, since it fills the tables they look names up in.
 */
#include "main/config/config.h"

#include "platform/host/prompter.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr char16_t kFlg[] = u"FLG";
constexpr char16_t kBunkatu[] = u"BUNKATU";
constexpr char16_t kPath[] = u"Path";  // written with this case; the other programs read it as PATH
constexpr char16_t kDic[] = u"DIC";
constexpr char16_t kDoc[] = u"DOC";

// Defaults by IrowakeId 0 to 3; only these four slots of the five-element style arrays are ever
// filled.
const char16_t *const kClrDefaults[MainConfig::kClasses] = {u"水色", u"黄緑", u"明るい紫", u"赤"};
const char16_t *const kUdlDefaults[MainConfig::kClasses] = {u"一重下線", u"点下線", u"波下線", u"二重下線"};

// loadDevStrLen changes the splitting flag only for these three values: 1 turns it off, 6000 and
// 12000 turn it on.
constexpr int16_t kNoSplit = 1;
constexpr int16_t kFineSplit = 6000;
constexpr int16_t kCoarseSplit = 12000;
constexpr int16_t kDefaultFontSize = 10;
constexpr int16_t kLargestFontSize = 1638;

QString keyOf(const char *stem, int irowakeId) { return QString::fromLatin1(stem) + QString::number(irowakeId); }

// Drops every closing slash but keeps a lone root: "/data//" gives "/data", and "/" stays "/".
QString withoutClosingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

// Joins without doubling the slash: "/opt/x" and "/opt/x/" with DIC both give "/opt/x/DIC".
QString below(const QString &folder, const char16_t *name)
{
    return folder.endsWith(u'/') ? folder + QString::fromUtf16(name) : folder + u'/' + QString::fromUtf16(name);
}

// Sections and keys compare without regard to case, as in the file.
QString heldKey(const char16_t *section, const QString &key)
{
    // The newline keeps the two parts apart, so section FLG with key JE never meets section FL
    // with key GJE; section Path with key instpath gives PATH, a newline, INSTPATH.
    return QString::fromUtf16(section).toUpper() + u'\n' + key.toUpper();
}

}  // namespace

MainConfig::MainConfig(QString iniFile) : iniFile_(std::move(iniFile)) {}

// Batches nest: each one only raises the counter, and the telling waits until the counter falls
// back to zero.
MainConfig::Batch::Batch(MainConfig &config) : config_(config) { ++config_.batches_; }

MainConfig::Batch::~Batch()
{
    // Only the last batch to end tells, and only when a failure was held while batches lived.
    if (--config_.batches_ > 0 || config_.heldReason_.isEmpty()) return;
    const QString reason = std::exchange(config_.heldReason_, QString());
    config_.tellUnsaved(reason);
}

QString MainConfig::read(const char16_t *section, const QString &key, const QString &defaultValue)
{
    // A held choice is returned without calling Api_GetIni, so the file's older value is not read
    // and no default is written back for that key.
    if (const auto held = held_.constFind(heldKey(section, key)); held != held_.cend()) return *held;
    QString unwritten;
    QString value = Api_GetIni(QString::fromUtf16(section), key, defaultValue, iniFile_, &unwritten);
    // A default that Api_GetIni could not write back counts as the program's own write, told at
    // most once a run.
    if (!unwritten.isEmpty()) ownUnsaved(unwritten);
    return value;
}

void MainConfig::store(QString &member, const char16_t *section, const QString &key, const QString &value)
{
    // The member takes the value first, so it holds for the run even when the write below fails.
    member = value;
    write(section, key, value);
}

void MainConfig::write(const char16_t *section, const QString &key, const QString &value)
{
    const std::optional<QString> failure = Api_TryWriteIni(QString::fromUtf16(section), key, value, iniFile_);
    if (!failure) {
        // A successful write drops any held value, so later reads go back to the file.
        held_.remove(heldKey(section, key));
        return;
    }
    // The value is held so that read() returns it instead of the file's older value; every such
    // failure is told unless a batch defers it.
    held_.insert(heldKey(section, key), value);
    choiceUnsaved(*failure);
}

void MainConfig::writeOwn(const char16_t *section, const QString &key, const QString &value)
{
    // Unlike write(), a failure here holds nothing, so a later read gives what the file or
    // Api_GetIni's default gives.
    if (const std::optional<QString> failure = Api_TryWriteIni(QString::fromUtf16(section), key, value, iniFile_))
        ownUnsaved(*failure);
}

void MainConfig::choiceUnsaved(const QString &reason)
{
    if (batches_ > 0) {
        // Only the first failure of a batch is kept; later failures in the same batch are dropped.
        if (heldReason_.isEmpty()) heldReason_ = reason;
        return;
    }
    tellUnsaved(reason);
}

void MainConfig::ownUnsaved(const QString &reason)
{
    // Once the user knows, the program's own keys that follow (thirty at a first start) add nothing.
    if (!toldUnsaved_) choiceUnsaved(reason);
}

void MainConfig::tellUnsaved(const QString &reason)
{
    // Set even when no prompter is given, so after any telling ownUnsaved stays silent;
    // choiceUnsaved does not check the flag and tells every time.
    toldUnsaved_ = true;
    if (prompter_) prompter_->ask(Api_IniFailureMessage(iniFile_, reason));
}

void MainConfig::startUp(const QString &programFolder)
{
    // A folder of "/app" gives instDir_ "/app/" and resultExe_ "/app/Kd4Result".
    instDir_ = programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    resultExe_ = instDir_ + u"Kd4Result"_qs;
    Api_PrepareDataFolder(instDir_, iniFile_);

    docFlg_ = read(kFlg, u"DOCFLG"_qs, u"表がない"_qs);
    je_ = read(kFlg, u"JE"_qs, u"日本語"_qs);
    hitWithFont_ = read(kFlg, u"HITWITHFONT"_qs, u"TRUE"_qs);
    // Bold and italic are used for any text but exactly TRUE, so "True" or "FALSE" both turn them
    // on; setHitWithFont keeps the same rule.
    useBoldItalic_ = hitWithFont_ != u"TRUE";
    fontName_ = read(kFlg, u"FONT_NAME"_qs, u"ＭＳ 明朝"_qs);
    fontSize_ = read(kFlg, u"FONT_SIZE"_qs, u"10.5"_qs);

    Api_FillColours(colours_);
    for (int i = 0; i < kClasses; ++i)
        clrIrowake_[i] = colours_.item(read(kFlg, keyOf("CLR_IROWAKE", i), QString::fromUtf16(kClrDefaults[i])));
    clrOkikae_ = colours_.item(read(kFlg, u"CLR_OKIKAE"_qs, u"青"_qs));

    Api_FillUnderlines(underlines_);
    for (int i = 0; i < kClasses; ++i)
        udlIrowake_[i] = underlines_.item(read(kFlg, keyOf("UDL_IROWAKE", i), QString::fromUtf16(kUdlDefaults[i])));
    udlOkikae_ = underlines_.item(read(kFlg, u"UDL_OKIKAE"_qs, u"一重下線"_qs));

    for (int i = 0; i < kClasses; ++i)
        bldIrowake_[i] = Api_ToInt16(read(kFlg, keyOf("BLD_IROWAKE", i), u"1"_qs)).value_or(0);
    for (int i = 0; i < kClasses; ++i)
        itcIrowake_[i] = Api_ToInt16(read(kFlg, keyOf("ITC_IROWAKE", i), u"1"_qs)).value_or(0);
}

void MainConfig::openWindow(DocWindow window, const QList<QAction *> &mnuSetRate)
{
    takeScreenRate(loadRate(mnuSetRate));
    dicName_ = read(kDic, u"DICNAME"_qs, QString());
    je_ = read(kFlg, u"JE"_qs, u"日本語"_qs);
    loadModeKeys();
    yakugoFlg_ = read(kFlg, u"YAKUGOFLG"_qs, u"段落表示"_qs);
    if (window == DocWindow::Text) loadDevStrLen();
}

void MainConfig::loadModeKeys()
{
    zenHan_ = read(kFlg, u"ZENHAN"_qs, u"半角"_qs);
    hitModeE_ = read(kFlg, u"HITMODEE"_qs, u"Ａ方式"_qs);
    hitModeEBJ_ = read(kFlg, u"HITMODEEBJ"_qs, u"1"_qs);
}

void MainConfig::loadDevStrLen()
{
    const std::optional<int16_t> value = Api_ToInt16(read(kBunkatu, u"DEVSTRLEN"_qs, QString::number(kFineSplit)));
    // "0" or "abc" return here and leave both members as they were; "500" is kept in devStrLen_,
    // while bunkatu_ keeps its earlier value.
    if (!value || *value < 1) return;
    devStrLen_ = *value;
    if (devStrLen_ == kNoSplit)
        bunkatu_ = false;
    else if (devStrLen_ == kFineSplit || devStrLen_ == kCoarseSplit)
        bunkatu_ = true;
}

PathKeys MainConfig::loadOptionKeys()
{
    loadDevStrLen();
    PathKeys keys;
    // The data folder loses its closing slashes before it is written and used as the base of the
    // other three paths.
    keys.INSTPATH = withoutClosingSlash(Api_DataFolder(iniFile_));
    // INSTPATH is derived again at every loading, so a failed write holds nothing and is told at
    // most once a run.
    writeOwn(kPath, u"INSTPATH"_qs, keys.INSTPATH);
    keys.KD4DICPATH = read(kPath, u"KD4DICPATH"_qs, below(keys.INSTPATH, u"DIC"));
    keys.KD4IMGPATH = read(kPath, u"KD4IMGPATH"_qs, below(keys.INSTPATH, u"IMG"));
    // TMPPATH is never read; any value the file holds is replaced by INSTPATH/TMP.
    keys.TMPPATH = below(keys.INSTPATH, u"TMP");
    writeOwn(kPath, u"TMPPATH"_qs, keys.TMPPATH);
    return keys;
}

void MainConfig::loadDicPath() { dicPath_ = read(kDic, u"DICPATH"_qs, QString()); }

void MainConfig::loadDocPath() { docPath_ = read(kDoc, u"DOCPATH"_qs, QString()); }

void MainConfig::setDocFlg(const QString &value) { store(docFlg_, kFlg, u"DOCFLG"_qs, value); }

void MainConfig::setJE(const QString &value) { store(je_, kFlg, u"JE"_qs, value); }

void MainConfig::setZenHan(const QString &value) { store(zenHan_, kFlg, u"ZENHAN"_qs, value); }

void MainConfig::setHitModeE(const QString &value) { store(hitModeE_, kFlg, u"HITMODEE"_qs, value); }

void MainConfig::setHitModeEBJ(const QString &value) { store(hitModeEBJ_, kFlg, u"HITMODEEBJ"_qs, value); }

void MainConfig::setYakugoFlg(const QString &value) { store(yakugoFlg_, kFlg, u"YAKUGOFLG"_qs, value); }

void MainConfig::setHitWithFont(const QString &value)
{
    hitWithFont_ = value;
    useBoldItalic_ = value != u"TRUE";
    write(kFlg, u"HITWITHFONT"_qs, value);
}

void MainConfig::setFontName(const QString &value) { store(fontName_, kFlg, u"FONT_NAME"_qs, value); }

void MainConfig::setFontSize(const QString &value) { store(fontSize_, kFlg, u"FONT_SIZE"_qs, value); }

void MainConfig::setClrIrowake(int irowakeId, const QString &colourName)
{
    if (irowakeId < 0 || irowakeId >= kClasses) return;
    clrIrowake_[irowakeId] = colours_.item(colourName);
    write(kFlg, keyOf("CLR_IROWAKE", irowakeId), colourName);
}

void MainConfig::setUdlIrowake(int irowakeId, const QString &underlineName)
{
    if (irowakeId < 0 || irowakeId >= kClasses) return;
    udlIrowake_[irowakeId] = underlines_.item(underlineName);
    write(kFlg, keyOf("UDL_IROWAKE", irowakeId), underlineName);
}

void MainConfig::setClrOkikae(const QString &colourName)
{
    clrOkikae_ = colours_.item(colourName);
    write(kFlg, u"CLR_OKIKAE"_qs, colourName);
}

void MainConfig::setUdlOkikae(const QString &underlineName)
{
    udlOkikae_ = underlines_.item(underlineName);
    write(kFlg, u"UDL_OKIKAE"_qs, underlineName);
}

void MainConfig::setScreenRate(int16_t percent, const QList<QAction *> &mnuSetRate)
{
    // The list height is what the file holds, read back at once: a percent the file did not take is
    // told and not held.
    if (const std::optional<QString> failure =
            Api_TryWriteIni(QString::fromUtf16(kFlg), u"SCREENRATE"_qs, QString::number(percent), iniFile_))
        choiceUnsaved(*failure);
    takeScreenRate(loadRate(mnuSetRate));
}

int16_t MainConfig::loadRate(const QList<QAction *> &mnuSetRate)
{
    QString unwritten;
    const int16_t rate = Api_LoadRate(mnuSetRate, u"SCREENRATE"_qs, iniFile_, &unwritten);
    if (!unwritten.isEmpty()) ownUnsaved(unwritten);
    return rate;
}

// 150 gives 100, and -5 gives 0.
void MainConfig::takeScreenRate(int16_t rate) { screenRate_ = std::clamp<int16_t>(rate, 0, 100); }

void MainConfig::setDevStrLen(int16_t charsPerPart)
{
    if (charsPerPart < 1) return;
    devStrLen_ = charsPerPart;
    // Any value other than 1 turns splitting on here, whereas loadDevStrLen changes the flag only
    // for 1, 6000 and 12000.
    bunkatu_ = charsPerPart != kNoSplit;
    write(kBunkatu, u"DEVSTRLEN"_qs, QString::number(charsPerPart));
}

void MainConfig::setDicName(const QString &path) { store(dicName_, kDic, u"DICNAME"_qs, path); }

void MainConfig::setDicPath(const QString &folder) { store(dicPath_, kDic, u"DICPATH"_qs, folder); }

void MainConfig::setDocPath(const QString &folder) { store(docPath_, kDoc, u"DOCPATH"_qs, folder); }

// These keep no member: the next loadOptionKeys read returns the held choice or the written value.
void MainConfig::setKd4DicPath(const QString &folder) { write(kPath, u"KD4DICPATH"_qs, folder); }

void MainConfig::setKd4ImgPath(const QString &folder) { write(kPath, u"KD4IMGPATH"_qs, folder); }

int16_t MainConfig::wholeFontSize() const
{
    const std::optional<int16_t> size = Api_ToInt16(fontSize_);
    // "abc", "0" and "2000" all fall outside 1 to kLargestFontSize and give kDefaultFontSize.
    return size && *size >= 1 && *size <= kLargestFontSize ? *size : kDefaultFontSize;
}
