#pragma once
// mdlMsg: the dictionary error text that the programs show when opening, closing or a look-up of a
// dictionary fails (with the error icon, an OK button and the title "メッセージ").

#include <QString>

#include <cstdint>

// "辞書DBエラーが発生しました。[CODE=<status>]", the status in decimal with its sign when negative.
QString Msg_DbError(int16_t status);
