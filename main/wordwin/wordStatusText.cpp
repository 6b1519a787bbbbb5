/*
 * Turns the document layer's save status, and the pane's refusals of a paste, cut, delete or
 * typing, into the texts and warning messages the Word window shows. Each refusal function sets a
 * text, and a detail for some reasons, then packs both into a warning with an OK button and the
 * same title. The save text adds the layer's write or conversion account when there is one.
 */
#include "main/wordwin/wordStatusText.h"

#include "platform/wordlayer/view/documentview.h"

#include <QDir>

using namespace Qt::StringLiterals;
using wordlayer::CutRefusal;
using wordlayer::DeleteRefusal;
using wordlayer::PasteRefusal;
using wordlayer::SaveStatus;
using wordlayer::TypingRefusal;

namespace {

const QString kNoJoins = u"この画面では段落をつなげられません。"_s;
// Built from kNoJoins, so it must stay defined below it; constants at namespace scope in one file
// are initialised in order.
const QString kJoinsParagraphs = kNoJoins + u"1つの段落の中で範囲を選んでください。"_s;

// An empty account leaves the text as it is; otherwise it follows on its own line.
QString withConversionFailure(const QString &text, const QString &conversionFailure)
{
    return conversionFailure.isEmpty() ? text : text + u'\n' + conversionFailure;
}

}  // namespace

QString Word_SaveFailureText(SaveStatus status, const QString &path, const wordlayer::Document &doc)
{
    switch (status) {
    case SaveStatus::Ok: return QString();
    case SaveStatus::NoDocument: return u"開いている文書がありません。"_s;
    case SaveStatus::WriteFailed: {
        // The chosen path goes on its own line with the platform's separators.
        QString text = u"ファイルに書き込めませんでした。\n"_s + QDir::toNativeSeparators(path);
        // The system's reason is added on a further line only when the layer recorded one.
        if (!doc.writeFailure().isEmpty()) text += u'\n' + doc.writeFailure();
        return text;
    }
    case SaveStatus::NoConverter: return u".doc 形式で保存するには LibreOffice が必要です。"_s;
    case SaveStatus::ConversionFailed:
        return withConversionFailure(u".doc 形式に変換できませんでした。"_s, doc.conversionFailure());
    case SaveStatus::ConversionStopped: return u".doc 形式への変換を中止しました。"_s;
    }
    // Reached only for a status value outside the cases listed above.
    return QString();
}

host::Message Word_PasteRefusedMessage(PasteRefusal why)
{
    // The detail stays empty for the reasons that set none.
    QString text, detail;
    switch (why) {
    case PasteRefusal::TextSpansParagraphs:
        text = u"複数の段落や表のセルにまたがる文字列は貼り付けられません。"_s;
        detail = u"この画面では新しい段落を作れません。1つの段落の中の文字列を貼り付けてください。"_s;
        break;
    case PasteRefusal::SelectionSpansParagraphs:
        text = u"複数の段落や表のセルにまたがる範囲には貼り付けられません。"_s;
        detail = kJoinsParagraphs;
        break;
    case PasteRefusal::TextHoldsObject: text = u"図などを含む文字列は貼り付けられません。"_s; break;
    case PasteRefusal::SelectionHoldsObject: text = u"図などを含む範囲には貼り付けられません。"_s; break;
    case PasteRefusal::BadText: text = u"文書に書き込めない文字が含まれているため、貼り付けられません。"_s; break;
    }
    return {text, u"メッセージ"_s, host::Icon::Warning, host::Buttons::Ok, detail};
}

host::Message Word_CutRefusedMessage(CutRefusal why)
{
    QString text, detail;
    switch (why) {
    case CutRefusal::SpansParagraphs:
        text = u"複数の段落や表のセルにまたがる範囲は切り取れません。"_s;
        // The cut's detail adds that the clipboard was not touched, since nothing was copied.
        detail = kJoinsParagraphs + u"文字列はクリップボードにコピーしていません。"_s;
        break;
    case CutRefusal::HoldsObject:
        text = u"図などを含む範囲は切り取れません。"_s;
        detail = u"文字列はクリップボードにコピーしていません。"_s;
        break;
    }
    return {text, u"メッセージ"_s, host::Icon::Warning, host::Buttons::Ok, detail};
}

host::Message Word_DeleteRefusedMessage(DeleteRefusal why)
{
    QString text, detail;
    switch (why) {
    case DeleteRefusal::SpansParagraphs:
        text = u"複数の段落や表のセルにまたがる範囲は削除できません。"_s;
        detail = kJoinsParagraphs;
        break;
    case DeleteRefusal::HoldsObject: text = u"図などを含む範囲は削除できません。"_s; break;
    // Delete or Backspace at a paragraph boundary has no range to narrow, so the detail is
    // kNoJoins alone, without the advice to choose a range within one paragraph.
    case DeleteRefusal::JoinsParagraphs:
        text = u"段落や表のセルの区切りは削除できません。"_s;
        detail = kNoJoins;
        break;
    }
    return {text, u"メッセージ"_s, host::Icon::Warning, host::Buttons::Ok, detail};
}

host::Message Word_TypingRefusedMessage(TypingRefusal why)
{
    QString text, detail;
    switch (why) {
    case TypingRefusal::SelectionSpansParagraphs:
        text = u"複数の段落や表のセルにまたがる範囲には入力できません。"_s;
        detail = kJoinsParagraphs;
        break;
    // An object in the selection and unwritable characters carry no detail.
    case TypingRefusal::SelectionHoldsObject: text = u"図などを含む範囲には入力できません。"_s; break;
    case TypingRefusal::BadText: text = u"文書に書き込めない文字が含まれているため、入力できません。"_s; break;
    }
    return {text, u"メッセージ"_s, host::Icon::Warning, host::Buttons::Ok, detail};
}
