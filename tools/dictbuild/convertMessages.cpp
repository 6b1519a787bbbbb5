// The messages of sources that cannot be converted.

#include "tools/dictbuild/convertMessages.h"

QString BookErrorMessage(excel::BookError error)
{
    // CannotRead, None and any value not listed here fall through to the general "cannot read"
    // message below the switch.
    switch (error) {
    case excel::BookError::NotABook: return QStringLiteral("Excel辞書がExcelﾌﾞｯｸ(.xls)ではありません。");
    case excel::BookError::Protected: return QStringLiteral("Excel辞書にﾊﾟｽﾜｰﾄﾞが掛かっています。");
    case excel::BookError::NoSheet: return QStringLiteral("Excel辞書にﾜｰｸｼｰﾄがありません。");
    case excel::BookError::Damaged: return QStringLiteral("Excel辞書が壊れています。");
    case excel::BookError::CannotRead:
    case excel::BookError::None: break;
    }
    return QStringLiteral("Excel辞書を読めません。");
}

QString TextUnreadableMessage() { return QStringLiteral("Excel辞書を読めません。"); }

QString WorkTextUnwritableMessage(const QString &reason)
{
    // The system's reason stands on a line of its own under the fixed message.
    return QStringLiteral("作業ﾌｫﾙﾀﾞに書き込めませんでした。") + u'\n' + reason;
}

QString NotCp932LineMessage(int64_t line)
{
    return QStringLiteral("Excel辞書の%1行目にQV5辞書に登録できない文字があります。").arg(line);
}
