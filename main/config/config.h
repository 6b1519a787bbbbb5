#pragma once
// The configuration values of TermaQV5: one object, made by the start window and shared by every
// window of the program for the whole run. Each key is read through Api_GetIni (so a missing or empty
// key gets its default written at once) at the moment the program reads it: the start-up reads only
// its own keys, and every opening of a document window reads the keys of that window again, so no
// window works on a value another window has changed since. Every setter stores the value and writes
// its key at once; nothing is written at exit.
//
// A value that cannot be written is kept for the run all the same, and the user is told through the
// prompter given to tellFailuresTo: at every choice of the user that is not saved, and once a run for
// the keys the program writes by itself (the defaults of missing keys, the [Path] folders), so that a
// start-up on a full disk brings one message and not thirty. A choice of the user that is not saved is
// what every later read of its key gives until the key is written (a window opening again, the options
// dialog's loading), so that the labels, the options dialog and the runs all work on the choice in
// effect and not on the older value the file still holds.
//
// Values outside the listed ones are kept as text, as they stand in the file; the readers compare with
// one listed value and take every other text as the other choice (the engine takes its Japanese branch
// for any language but "英語"). Numbers that are no numbers read as the rules below say.

#include "common/mdlApi.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class QAction;

namespace host {
class Prompter;
}  // namespace host

enum class DocWindow { Text, Word };

// The four keys of [Path] as the options dialog's loading leaves them.
struct PathKeys {
    QString INSTPATH;    // the data folder, written at every loading
    QString KD4DICPATH;  // read, default INSTPATH/DIC
    QString KD4IMGPATH;  // read, default INSTPATH/IMG
    QString TMPPATH;     // INSTPATH/TMP, written at every loading
};

class MainConfig {
public:
    static constexpr int kClasses = 4;  // IrowakeId 0 to 3; slot 4 of the style arrays is never set

    // iniFile: the configuration file name, "TERMAQV5.INI" (the suite's file); a test may name its own.
    explicit MainConfig(QString iniFile = QString::fromUtf16(kIniFileName));

    // Where a setting that could not be saved is told (Api_IniFailureMessage); nullptr: nowhere, for a
    // configuration that lives for one run only. The prompter must outlive the object or be taken back.
    void tellFailuresTo(host::Prompter *prompter) { prompter_ = prompter; }

    // One action of the user that stores many keys (the options dialog's OK): while a batch lives, the
    // writes that fail are held, and the first reason is told once when the last batch ends.
    class Batch {
    public:
        explicit Batch(MainConfig &config);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        MainConfig &config_;
    };

    // The start window's loading: gstrInstDir (programFolder with a closing "/"), gstrResultExe, the
    // data folder prepared (kikaku.txt copied there; the file is not touched), then in this order
    // DOCFLG, JE, HITWITHFONT, FONT_NAME, FONT_SIZE, the colour table, CLR_IROWAKE0-3, CLR_OKIKAE, the
    // underline table, UDL_IROWAKE0-3, UDL_OKIKAE, BLD_IROWAKE0-3, ITC_IROWAKE0-3.
    void startUp(const QString &programFolder);

    // A document window's loading: SCREENRATE (ticking its mnuSetRate items), DICNAME, JE, the mode keys
    // (loadModeKeys), YAKUGOFLG; the text window then DEVSTRLEN (loadDevStrLen). When the text window
    // then sets the options dialog's split choice, that dialog's loading adds loadOptionKeys().
    void openWindow(DocWindow window, const QList<QAction *> &mnuSetRate);

    // ZENHAN, HITMODEE, HITMODEEBJ (Comm_LoadModeLabel's reads).
    void loadModeKeys();
    // DEVSTRLEN (default 6000) into gintDevStrLen: 1 turns splitting off, 6000 and 12000 on; any other
    // whole number from 1 up is kept without changing the splitting flag; a text that is no such number
    // (0 and negatives included, on which the split runs would divide by nothing) changes nothing.
    void loadDevStrLen();
    // The options dialog's loading steps that touch the file: DEVSTRLEN, then INSTPATH = the data folder
    // (written), KD4DICPATH and KD4IMGPATH (read, defaults below INSTPATH), TMPPATH (written).
    PathKeys loadOptionKeys();
    // DICPATH (the dictionary dialog's loading) and DOCPATH (the document windows' open and save).
    void loadDicPath();
    void loadDocPath();

    // Setters: store the value and write its key at once (a write that fails is told, the value kept
    // for the run).
    void setDocFlg(const QString &value);
    void setJE(const QString &value);
    void setZenHan(const QString &value);
    void setHitModeE(const QString &value);
    void setHitModeEBJ(const QString &value);
    void setYakugoFlg(const QString &value);
    void setHitWithFont(const QString &value);  // gblnUseBoldItalic follows
    void setFontName(const QString &value);
    void setFontSize(const QString &value);
    void setClrIrowake(int irowakeId, const QString &colourName);  // number from gdicColor; 0 when unknown
    void setUdlIrowake(int irowakeId, const QString &underlineName);
    void setClrOkikae(const QString &colourName);
    void setUdlOkikae(const QString &underlineName);
    // The list-height menu: writes percent, then reads it back with Api_LoadRate (so a percent that
    // cannot be saved is told and leaves the list height and the ticked item as the file has them).
    void setScreenRate(int16_t percent, const QList<QAction *> &mnuSetRate);
    // 1 (off), 6000 or 12000 (on); the split label and the options dialog pass only these.
    void setDevStrLen(int16_t charsPerPart);
    void setDicName(const QString &path);
    void setDicPath(const QString &folder);
    void setDocPath(const QString &folder);
    void setKd4DicPath(const QString &folder);
    void setKd4ImgPath(const QString &folder);

    const QString &gstrIniFile() const { return iniFile_; }
    const QString &gstrInstDir() const { return instDir_; }
    const QString &gstrResultExe() const { return resultExe_; }
    // Where the program writes (the work folder devide/, MedDRA.txt, the detail pages): [Path] INSTPATH,
    // else the default data folder.
    QString dataFolder() const { return Api_DataFolder(iniFile_); }

    const QString &gstrDocFlg() const { return docFlg_; }
    const QString &gstrJE() const { return je_; }
    const QString &gstrZenHan() const { return zenHan_; }
    const QString &gstrHitModeE() const { return hitModeE_; }
    const QString &gstrHitModeEBJ() const { return hitModeEBJ_; }
    const QString &gstrYakugoFlg() const { return yakugoFlg_; }
    const QString &gstrHitWithFont() const { return hitWithFont_; }
    bool gblnUseBoldItalic() const { return useBoldItalic_; }
    const QString &gstrFontName() const { return fontName_; }
    const QString &gstrFontSize() const { return fontSize_; }
    // The size every writer of text uses: FONT_SIZE rounded to a whole number, a half going to the even
    // neighbour ("10.5" gives 10); a text that is no size from 1 to 1638 points gives 10.
    int16_t wholeFontSize() const;

    const KeyedTable &gdicColor() const { return colours_; }
    const KeyedTable &gdicUnderline() const { return underlines_; }
    const std::array<int16_t, 5> &gintClrIrowake() const { return clrIrowake_; }
    const std::array<int16_t, 5> &gintUdlIrowake() const { return udlIrowake_; }
    const std::array<int16_t, 5> &gintBldIrowake() const { return bldIrowake_; }
    const std::array<int16_t, 5> &gintItcIrowake() const { return itcIrowake_; }
    int16_t gintClrOkikae() const { return clrOkikae_; }
    int16_t gintUdlOkikae() const { return udlOkikae_; }

    // SCREENRATE as read; a value outside 0 to 100 is held as the nearer bound, so the layout never
    // gives the document a negative height.
    int16_t gintScreenRate() const { return screenRate_; }
    int16_t gintDevStrLen() const { return devStrLen_; }
    bool gblnBunkatu() const { return bunkatu_; }

    const QString &gstrDicName() const { return dicName_; }
    const QString &gstrDicPath() const { return dicPath_; }
    const QString &gstrDocPath() const { return docPath_; }

private:
    // Api_GetIni; a default that cannot be written back is one of the program's own writes.
    QString read(const char16_t *section, const QString &key, const QString &defaultValue);
    // A write of the user's choice, told whenever it fails; the choice then holds for the run.
    void write(const char16_t *section, const QString &key, const QString &value);
    // A write the program makes by itself, told once a run.
    void writeOwn(const char16_t *section, const QString &key, const QString &value);
    void choiceUnsaved(const QString &reason);
    void ownUnsaved(const QString &reason);
    void tellUnsaved(const QString &reason);
    // Keeps the value and writes it to the INI at once, as every setter of a plain text key does.
    void store(QString &member, const char16_t *section, const QString &key, const QString &value);
    // Api_LoadRate of SCREENRATE; its default is one of the program's own writes.
    int16_t loadRate(const QList<QAction *> &mnuSetRate);
    void takeScreenRate(int16_t rate);

    QString iniFile_;
    host::Prompter *prompter_ = nullptr;
    int batches_ = 0;
    QString heldReason_;            // the first failure of the running batch
    bool toldUnsaved_ = false;      // the user has heard this run that settings are not saved
    QHash<QString, QString> held_;  // the user's choices the file could not take, by heldKey()
    QString instDir_;
    QString resultExe_;
    QString docFlg_, je_, zenHan_, hitModeE_, hitModeEBJ_, yakugoFlg_, hitWithFont_;
    bool useBoldItalic_ = false;
    QString fontName_, fontSize_;
    KeyedTable colours_, underlines_;
    std::array<int16_t, 5> clrIrowake_{}, udlIrowake_{}, bldIrowake_{}, itcIrowake_{};
    int16_t clrOkikae_ = 0, udlOkikae_ = 0;
    int16_t screenRate_ = 0;
    int16_t devStrLen_ = 0;
    bool bunkatu_ = false;
    QString dicName_, dicPath_, docPath_;
};
