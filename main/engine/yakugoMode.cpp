/*
 * Maps the flag text to a mode by exact comparison; a text that matches none of the four gives
 * None.
 */
#include "main/engine/yakugoMode.h"

YakugoMode Yakugo_ModeOf(const QString &gstrYakugoFlg)
{
    if (gstrYakugoFlg == u"訳語非表示") return YakugoMode::Hidden;
    if (gstrYakugoFlg == u"段落表示") return YakugoMode::Paragraph;
    if (gstrYakugoFlg == u"文中表示") return YakugoMode::Inline;
    if (gstrYakugoFlg == u"置換表示") return YakugoMode::Replace;
    return YakugoMode::None;
}
