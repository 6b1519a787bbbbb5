#pragma once
// mdlComm (status labels): the matching options that the document windows switch from their status
// bars without the options dialog: the document language, the mode of that language (width of Japanese
// text, or the English matching method), the translated-word mode and, in the text window only, the
// split size. Each change
// shows the next value on the label, stores it in the configuration values and writes its key at once
// (a write that fails is passed over; the value then holds until the program ends).
//
// The text window calls these on a double click of its labels, the Word window on a single click.

#include <QString>

class MainConfig;
class QLabel;
class QWidget;

// The split label's cycle, by its caption: "分割しない" -> "細かく分割" (6000, splitting on),
// "細かく分割" -> "大きく分割" (12000, on), any other caption -> "分割しない" (1, off). DEVSTRLEN is
// written and cmbPara (the part chooser of the text window; may be null) hidden. An options dialog
// made later reads the stored size when it loads.
void Comm_CycleBunkatu(MainConfig &config, QLabel &label, QWidget *cmbPara);

// The translated-word label's cycle, by its caption: "訳語非表示" -> "段落表示" -> "文中表示" ->
// "置換表示", and any other caption (置換表示 included) -> "訳語非表示". YAKUGOFLG is written.
void Comm_CycleYakugo(MainConfig &config, QLabel &label);

// Reads ZENHAN, HITMODEE and HITMODEEBJ again (defaults written when missing) and shows the mode of
// language on the label: the English method for any language text but "日本語", else the width mode.
void Comm_LoadModeLabel(MainConfig &config, QLabel &modeLabel, const QString &language);

// Switches the mode of language on the label and stores it: for any language but "日本語" "Ａ方式"
// becomes "Ｂ方式" and any other caption "Ａ方式" (HITMODEE); for "日本語" "半角" becomes "全角" and
// any other caption "半角" (ZENHAN).
void Comm_ToggleMode(MainConfig &config, QLabel &modeLabel, const QString &language);

// "日本語" becomes "英語", any other caption "日本語"; JE is written and the mode label reloaded for
// the new language.
void Comm_ToggleLang(MainConfig &config, QLabel &languageLabel, QLabel &modeLabel);
