#pragma once
// mdlApi: the small procedures the windows of the suite share: the one way configuration values are
// read (with the default written back at once), the install and data folders, the path procedures and
// the dictionary-path check, the launchers, the list-height menu, and the colour and underline tables.
//
// Configuration file names: a bare name such as "TERMAQV5.INI" (gstrIniFile) names a file of the
// configuration folder (profile::configFolder()); an absolute path names that file. Paths use "/".
//
// Folders: the install folder holds the programs and their read-only resources (help/, templates,
// kikaku.txt) and may be read-only; everything the suite writes goes to the per-user data folder named
// by [Path] INSTPATH (default profile::defaultDataFolder()). The suite writes the data folder there,
// never the program folder, and the dictionary library's getters resolve it the same way.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;

namespace host {
class Launcher;
class Prompter;
struct Message;
}  // namespace host

// A keyed table that keeps its insertion order: the colour and underline tables, name to number.
class KeyedTable {
public:
    void clear() { entries_.clear(); }
    // Adds a new key; a key already present keeps its item (false).
    bool add(const QString &key, int16_t item);
    bool exists(const QString &key) const;
    // The item of key; 0 when the table does not hold it.
    int16_t item(const QString &key) const;
    QList<QString> keys() const;
    qsizetype count() const { return entries_.size(); }
    const QList<std::pair<QString, int16_t>> &entries() const { return entries_; }

private:
    QList<std::pair<QString, int16_t>> entries_;
};

// A code table: record codes to their labels, in the order the entries were added. Reading the label
// of a code the table lacks enters that code with an empty label at the end, so that an empty label
// later leads back to the first code met that way; a record's unknown code thus survives a round trip
// through its label.
class CodeTable {
public:
    void clear() { entries_.clear(); }
    // Adds a new code; a code already present keeps its label (false).
    bool add(const QString &code, const QString &label);
    // The label of code; a missing code is added with an empty label first.
    QString label(const QString &code);
    bool exists(const QString &code) const;
    // The labels from the first entry added to the last.
    QStringList labels() const;
    qsizetype count() const { return entries_.size(); }
    const QList<std::pair<QString, QString>> &entries() const { return entries_; }

private:
    QList<std::pair<QString, QString>> entries_;
};

inline constexpr char16_t kIniFileName[] = u"TERMAQV5.INI";

// --- configuration ---

// The value of key in section: a non-empty value is returned cut to as many characters as fit in 255
// bytes of code page 932 (a character CP932 lacks counting one byte); a missing or empty value (blanks
// only included) makes the default be written under that section and key at once (creating the file
// and section when missing) and returned. A default that cannot be written is returned all the same,
// and unwritten, when given, gets the system's reason.
QString Api_GetIni(const QString &section, const QString &key, const QString &defaultValue, const QString &fileName,
                   QString *unwritten = nullptr);

// Writes value under section and key at once, keeping every other line of the file; false when the
// file cannot be written or the value holds a line break (the file is then unchanged).
bool Api_WriteIni(const QString &section, const QString &key, const QString &value, const QString &fileName);
// Api_WriteIni telling why: nothing when the key is written, else the system's reason of the failed
// step ("No space left on device"; "Invalid argument" for a value holding a line break).
std::optional<QString> Api_TryWriteIni(const QString &section, const QString &key, const QString &value,
                                       const QString &fileName);

// The message of a setting that could not be saved: "設定を保存できませんでした。" with the file on a
// second line and the reason below them (error icon, OK, title "メッセージ").
host::Message Api_IniFailureMessage(const QString &fileName, const QString &reason);
// Stores a choice the user made; when the file cannot be written, Api_IniFailureMessage says so through
// prompter and the result is false (the caller keeps the value for this run, the file keeps the old).
bool Api_SaveIni(host::Prompter &prompter, const QString &section, const QString &key, const QString &value,
                 const QString &fileName);

// The file a configuration file name stands for (see above).
QString Api_IniPath(const QString &fileName);

// The whole number of a text as the programs convert their settings: a decimal number, blanks around it
// allowed, rounded to the nearest whole number with a half going to the even neighbour ("10.5" is 10,
// "11.5" is 12). Nothing for a text that is no number or lies outside the 16-bit range.
std::optional<int16_t> Api_ToInt16(const QString &text);

// --- folders and paths ---

// The folder of the running program, ending in "/".
QString Api_ProgramFolder();
// The data folder: [Path] INSTPATH of the file when set, else the default data folder. Reads without
// writing, exactly as the dictionary library's install-folder getter does.
QString Api_DataFolder(const QString &fileName = QString::fromUtf16(kIniFileName));
// Creates the data folder and its TMP folder (or the folder [Path] TMPPATH names), and copies
// kikaku.txt of the install folder there when the data folder has none. False when the data folder
// cannot be made or the copy fails; the configuration file is not touched.
bool Api_PrepareDataFolder(const QString &installFolder, const QString &fileName = QString::fromUtf16(kIniFileName));

// The template with its first "?" replaced by value; "" when the template has no "?".
QString Api_FillMark(const QString &templ, const QString &value);
// The list file name a list window shows in its caption after its title: the text between the caption's
// first "(" and its last character ("新規" of "QV5辞書作成(新規)"); without "(" the caption less its last
// character; "" when nothing is left.
QString Api_CaptionFile(const QString &caption);
// The path up to and including its last "/"; "" when it has none.
QString Api_GetFolder(const QString &path);
// True when path can be used as a dictionary: not blank after trimming, its last four characters
// lower-cased equal ".qv5", and an existing regular file has exactly that name (no pattern matching).
bool Api_IsDicPathOk(const QString &path);

// --- launchers ---
// The launcher must live until the programs it watches have ended (the program's own launcher does).
// A suite program may be named with or without ".exe": the file without it is started.

// Every launcher tells the user when nothing opens or starts, with the path it tried on a second line
// (error icon, OK, title "メッセージ"): "ファイルを開けませんでした。" for a document or page, also when
// the desktop's opener ends with an error after it started, and "プログラムを起動できませんでした。" for
// a program.

// Starts Kd4Result (resultExe) with the dictionary path, the entry number and the language flag as its
// three arguments and returns at once. When Kd4Result has ended with 0, 詳細.htm of the data folder
// opens in the desktop's browser; after any other end nothing opens, so no page of an earlier entry
// is shown as this one's, and the message "解説を表示できませんでした。" (error icon, OK, title
// "メッセージ") gives the reason on the lines below it: what Kd4Result wrote on its standard error, or,
// when it wrote nothing, "Kd4Result が終了コード N で終了しました。" or "Kd4Result が異常終了しました。".
// The data folder is prepared first.
void Api_ShowKaisetu(host::Launcher &launcher, host::Prompter &prompter, const QString &resultExe,
                     const QString &dicPath, const QString &no, const QString &langFlag);

// An executable file without extension (DictBuild, DictMerge, DictAdmin of the install folder) starts
// as a detached program without arguments, and a missing file without extension is such a program that
// cannot start; any other file opens as Api_ShowDocument opens it. Never waits.
void Api_RunFile(host::Launcher &launcher, host::Prompter &prompter, const QString &path);

// Opens a user's file (a source book, a help page, a template) with the desktop's associated program,
// never as a program: a file that is one (host::isProgramFile) is not opened. False when the file is
// missing, is a program, or the desktop refused it; otherwise onFailure, when given, is called later
// should the desktop's opener end with an error.
bool Api_OpenDocument(host::Launcher &launcher, const QString &path, std::function<void()> onFailure = {});
// Api_OpenDocument for a command the user gave (起動, a help page, the source template): when nothing
// opens, at once or when the opener has failed, the message "ファイルを開けませんでした。" with the path
// says so, instead of nothing happening. False when the message was shown at once.
bool Api_ShowDocument(host::Launcher &launcher, host::Prompter &prompter, const QString &path);

// Opens an address (a web address or a file path, such as a help page) with the desktop; a local file
// that is a program is not opened. When nothing opens, Api_ShowDocument's message names the address.
// False when the message was shown at once.
bool Api_OpenUrl(host::Launcher &launcher, host::Prompter &prompter, const QString &address);

// Starts AboutQV5 of the install folder (instDir) and waits until it ends, in a local event loop that
// keeps the program's windows drawn but takes none of their input. When AboutQV5 cannot be started,
// the message "プログラムを起動できませんでした。" with its path on a second line is shown (error icon,
// OK, title "メッセージ") and the call returns at once.
void Api_RunAbout(host::Launcher &launcher, host::Prompter &prompter, const QString &instDir);

// --- list-height menu and tables ---

// Reads [FLG] key (default "50") as a whole number (0 when it is none), ticks the one item i of
// mnuSetRate (items 0 to 4, checkable) whose Api_RateOfIndex(i) equals it, unticks the others, and
// returns it; a value of none of the five rates leaves every item unticked and is returned as read.
// unwritten: as for Api_GetIni.
int16_t Api_LoadRate(const QList<QAction *> &mnuSetRate, const QString &key, const QString &fileName,
                     QString *unwritten = nullptr);
// Percent of a mnuSetRate item: 0 -> 0, 1 -> 25, 3 -> 75, 4 -> 100, any other index -> 50.
int16_t Api_RateOfIndex(int16_t index);
// The key of the first entry, in table order, whose item equals value; "" when none does.
QString Api_KeyOfItem(const KeyedTable &table, int16_t value);
// Empty the table, then add 黒 0, 水色 11, 黄緑 10, 明るい紫 13, 赤 12, 青 9, 緑 2, 茶色 5.
void Api_FillColours(KeyedTable &table);
// Empty the table, then add (下線なし) 0, 一重下線 1, 点下線 7, 波下線 11, 二重下線 3.
void Api_FillUnderlines(KeyedTable &table);

// --- code tables of the dictionary record (DictAdmin) ---

// The code of the first entry, in table order, whose label equals label; "" when none does.
QString Api_KeyOfItem(const CodeTable &table, const QString &label);
// 0 for a record whose JE is "0" exactly, 1 for any other text: the index of the Japanese or English
// table of a pair.
int Api_LangIndex(const QString &je);
// Each stores a new table in the variable (the one it held is released) and fills it in its order.
void Api_FillJE(std::unique_ptr<CodeTable> &table);
void Api_FillTypJ(std::unique_ptr<CodeTable> &table);
void Api_FillTypE(std::unique_ptr<CodeTable> &table);
void Api_FillHinshiJ(std::unique_ptr<CodeTable> &table);
void Api_FillHinshiE(std::unique_ptr<CodeTable> &table);
void Api_FillHideFlg(std::unique_ptr<CodeTable> &table);
void Api_FillTagMidashiFlg(std::unique_ptr<CodeTable> &table);
