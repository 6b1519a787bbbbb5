/*
 * Builds the dictionary error texts shown to users, with a separate text for a full disk on
 * writes.
 */
#include "common/mdlMsg.h"

#include "common/mdlBtr.h"

QString Msg_DbError(int16_t status)
{
    return u"辞書DBエラーが発生しました。[CODE="_qs + QString::number(status) + u']';
}

QString Msg_DbWriteError(int16_t status)
{
    if (status == BtrDiskFull) return u"ディスクの空き容量が不足しています。"_qs;
    return Msg_DbError(status);
}
