#pragma once
// mdlMsg: the dictionary error text that the programs show when opening, closing or a look-up of a
// dictionary fails (with the error icon, an OK button and the title "メッセージ").

#include <QString>

#include <cstdint>

// "辞書DBエラーが発生しました。[CODE=<status>]", the status in decimal with its sign when negative.
QString Msg_DbError(int16_t status);

// Why a write into a dictionary failed: "ディスクの空き容量が不足しています。" when the disk had no room
// for it (status 18), else Msg_DbError.
QString Msg_DbWriteError(int16_t status);
