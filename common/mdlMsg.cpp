#include "common/mdlMsg.h"

QString Msg_DbError(int16_t status)
{
    return u"辞書DBエラーが発生しました。[CODE="_qs + QString::number(status) + u']';
}
