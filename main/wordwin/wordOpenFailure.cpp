/*
 * Turns the document layer's open status into the text the program shows for a file it could not
 * open, and builds the message and detail for a term check that went past its memory bound. For a
 * file too large or a failed conversion, the layer's own account goes on a new line after the
 * text.
 */
#include "main/wordwin/wordOpenFailure.h"

using namespace Qt::StringLiterals;
using wordlayer::OpenStatus;

namespace {

// An empty failure leaves the text as it is; otherwise the failure follows on its own line.
QString withFailure(const QString &text, const QString &failure)
{
    return failure.isEmpty() ? text : text + u'\n' + failure;
}

}  // namespace

QString Word_OpenFailureText(OpenStatus status, const wordlayer::Document &doc)
{
    switch (status) {
    case OpenStatus::Ok: return QString();
    case OpenStatus::NotFound: return u"ファイルが見つかりません。"_s;
    case OpenStatus::NotAWordDocument: return u"Word文書(.docx)ではありません。"_s;
    case OpenStatus::Damaged: return u"ファイルが壊れています。"_s;
    case OpenStatus::TooLarge: return withFailure(u"ファイルが大きすぎます。"_s, doc.sizeFailure());
    case OpenStatus::NoConverter: return u".doc ファイルを開くには LibreOffice が必要です。"_s;
    case OpenStatus::ConversionFailed:
        return withFailure(u".doc ファイルを変換できませんでした。"_s, doc.conversionFailure());
    case OpenStatus::ConversionStopped: return u".doc ファイルの変換を中止しました。"_s;
    case OpenStatus::Encrypted: return u"パスワードで保護された文書は開けません。"_s;
    case OpenStatus::Stopped: return u"文書の読み込みを中止しました。"_s;
    }
    // Reached only for a status value outside the cases listed above.
    return QString();
}

const QString Word_CheckTooLarge = u"文書が大きすぎるため用語確認できません。"_s;

QString Word_CheckTooLargeText(const wordlayer::RunBound &bound)
{
    // Shifting by 20 divides by 1,048,576 and drops the remainder, so the MB figures round down:
    // 3,145,727 gives 2.
    const int64_t limit = bound.limit() >> 20;
    // %1 is used twice, for the limit; %3 is the peak less what the document held before, which is
    // what the check itself took.
    return u"この文書の用語確認には%1MBを超えるメモリーが要ります（開いた文書が%2MB、色分けと一覧は%3MBに達したところで"
           u"止めました）。1つの文書に使えるのは%1MBまでです。文書は確認の前のままです。"_s.arg(limit)
               .arg(bound.heldBefore() >> 20)
               .arg((bound.peak() - bound.heldBefore()) >> 20);
}
