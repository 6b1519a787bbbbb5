/*
 * Builds the host::Message of each box the runs show: text, title, icon and buttons.
 * Run_WorkFileFailure goes through Run_ErrorMessage, so it shares that message's title, error icon
 * and OK button.
 */
#include "main/dialogs/runMessages.h"

using namespace Qt::StringLiterals;

host::Message Run_StopQuestion()
{
    return {u"全ての処理を中止しますか(はい)、現在の分割文書の処理を中止して次の分割文書の処理に進みますか(いいえ)?"_s,
            u"中止の確認"_s, host::Icon::None, host::Buttons::YesNo};
}

host::Message Run_ErrorMessage(const QString &text)
{
    return {text, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok};
}

host::Message Run_WorkFileFailure(const QString &path)
{
    return Run_ErrorMessage(u"作業フォルダのファイルを読み書きできませんでした。\n"_s + path);
}

host::Message Run_SkippedMessage(int32_t skipped)
{
    return {u"%1 箇所は文書が変更されていたため置換しませんでした。"_s.arg(skipped), u"メッセージ"_s,
            host::Icon::Information, host::Buttons::Ok};
}
