#pragma once
// mdlComm (explanation and adoption): the two commands that reach from a term of the document to
// things outside it, and the colour tables of the classic 16-colour palette.
//
// Comm_KaisetuOfSel looks the user's selection up as a headword of the dictionary in use and shows the
// explanation pages of its entry (Kd4Result, then 詳細.htm in the browser); Comm_AdoptYakugo formats a
// translated word, records it in MedDRA.txt of the data folder and puts it on the system clipboard for
// the user to paste into another program.

#include <QColor>
#include <QString>

#include <cstdint>

class MainConfig;
class frmHitBuff;

namespace host {
class Launcher;
class Prompter;
}  // namespace host

// The selection's explanation. Blank after trimming: nothing. More than 100 characters after trimming
// (200 bytes at two a character): "文字長が200バイトを超えています。範囲を指定し直してください。" (error
// icon, title "メッセージ"). Otherwise the dictionary gstrDicName is opened in a position block of this
// call (a failing open or close shows Msg_DbError, error icon, and ends; the close runs also after a
// failed look-up), the untrimmed text narrowed ("～" kept) is looked up by prefix in the language of
// Comm_LangFlag, and only the first record at or after it is examined: when its headword equals the
// selection under Comm_SameText and the look-up succeeded (so the record has an entry number), the
// pages are started with Api_ShowKaisetu(gstrResultExe, gstrDicName, number, Comm_LangFlag); else
// "辞書に該当用語が見つかりませんでした。" (warning icon, title "メッセージ").
void Comm_KaisetuOfSel(const MainConfig &config, host::Prompter &prompter, host::Launcher &launcher,
                       const QString &selected);

// True when a and b are the same text once letter case, character width and the difference between
// hiragana and katakana are ignored (the comparison by which a selection meets its headword).
bool Comm_SameText(const QString &a, const QString &b);

// Renders the word (notation markup) into buff.rtbNewRTF, gives all of it palette colour 13 and
// underline, and bold and italic when gblnUseBoldItalic; writes its plain text as one line in code page
// 932 to MedDRA.txt of the data folder, replacing the file (through a temporary file); puts the
// formatted word on the system clipboard as text/rtf and plain text, replacing what it held. True when
// MedDRA.txt was written whole (the old file stays otherwise); the word reaches the clipboard either
// way. Needs a QGuiApplication.
bool Comm_AdoptYakugo(const MainConfig &config, frmHitBuff &buff, const QString &yakugo);

// Pasting into a running word processor: no such program can be driven on this platform, so the
// adopted word waits on the clipboard for the user to paste; this does nothing.
void Comm_PasteToWord();
