#include "main/wordwin/wordOpenFailure.h"

using namespace Qt::StringLiterals;
using wordlayer::OpenStatus;

namespace {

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
    return QString();
}
