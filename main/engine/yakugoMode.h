#pragma once
// The display modes of the translated-word runs of both document windows, by the text of gstrYakugoFlg
// (compared exactly): 訳語非表示, 段落表示, 文中表示, 置換表示; any other text runs no mode.

#include <QString>

enum class YakugoMode { Hidden, Paragraph, Inline, Replace, None };

YakugoMode Yakugo_ModeOf(const QString &gstrYakugoFlg);
