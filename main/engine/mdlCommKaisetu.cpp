/*
 * Looks up a selected term in the dictionary and opens its explanation pages, and adopts a
 * translated word by formatting it, saving it and copying it to the clipboard. Comm_SameText
 * decides whether the dictionary's headword matches the selection, using comparable to reduce both
 * texts to one form. The look-up opens the dictionary, reads one record by prefix and closes it
 * before the result is judged.
 */
#include "main/engine/mdlCommKaisetu.h"

#include "common/mdlApi.h"
#include "common/mdlApiMarkup.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "main/config/config.h"
#include "main/engine/frmHitBuff.h"
#include "main/engine/mdlComm.h"
#include "main/engine/qbColor.h"
#include "platform/cp932/cp932.h"
#include "platform/cp932/width.h"
#include "platform/host/prompter.h"
#include "platform/host/save_file.h"
#include "platform/richtext/view/clipboard.h"

#include <QDir>

#include <array>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The selection limit counts two bytes per character, so 100 characters (200 bytes) pass and 101
// characters (202 bytes) are refused.
constexpr int kMaxSelectionBytes = 200;
constexpr int16_t kAdoptedColour = 13;
constexpr char16_t kAdoptedFile[] = u"MedDRA.txt";

host::Message message(const QString &text, host::Icon icon) { return {text, u"メッセージ"_s, icon, host::Buttons::Ok}; }

// The text in one form for every width, letter case and kana kind: full width (half-width katakana
// joined with their voicing marks), katakana for hiragana, lower case.
QString comparable(const QString &text)
{
    // Widening comes first so that half-width katakana and half-width Latin letters reach the kana
    // shift and the case folding in their full-width forms.
    const std::u16string wide =
        cp932::widen(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
    QString out = QString::fromStdU16String(wide);
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Hiragana ぁ to ゖ and the marks ゝ and ゞ move up by 0x60 onto their katakana, so あ (0x3042)
        // becomes ア (0x30A2).
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E)
            c = QChar(static_cast<char16_t>(u + 0x60));
        else if (u == u'~')  // the width table keeps the tilde pair apart; a reader takes them for one
            c = QChar(u'～');
    }
    // Case folding runs last so that full-width Latin letters fold as well.
    return out.toCaseFolded();
}

}  // namespace

bool Comm_SameText(const QString &a, const QString &b) { return comparable(a) == comparable(b); }

void Comm_KaisetuOfSel(const MainConfig &config, host::Prompter &prompter, host::Launcher &launcher,
                       const QString &selected)
{
    const QString trimmed = selected.trimmed();
    if (trimmed.isEmpty()) return;
    // toUcs4 counts code points, so a surrogate pair counts as one character here.
    if (trimmed.toUcs4().size() * 2 > kMaxSelectionBytes) {
        prompter.ask(message(u"文字長が"_s + QString::number(kMaxSelectionBytes) +
                                 u"バイトを超えています。範囲を指定し直してください。"_s,
                             host::Icon::Error));
        return;
    }

    PosBlock pos;
    int16_t status = Btr_Open(config.gstrDicName(), pos);
    if (status != 0) {
        prompter.ask(message(Msg_DbError(status), host::Icon::Error));
        return;
    }
    const std::u16string narrowed =
        cp932::narrow(std::u16string_view(reinterpret_cast<const char16_t *>(selected.utf16()), selected.size()));
    DicFields fields;
    int16_t length = 0;
    status = Btr_FindByPrefix(pos, fields, length, QString::fromStdU16String(narrowed), Comm_LangFlag(config));
    const QString midashi = fields.Midashi;
    // The entry number is kept only when the look-up succeeded, so a headword left in fields after
    // a failed look-up can never open pages.
    const QString no = status == 0 ? fields.No : QString();

    // The close comes before the result is judged, so the dictionary is closed after a miss too; a
    // failing close ends the command even when a match was found.
    status = Btr_Close(pos);
    if (status != 0) {
        prompter.ask(message(Msg_DbError(status), host::Icon::Error));
        return;
    }
    if (!no.isEmpty() && Comm_SameText(midashi, selected)) {
        Api_ShowKaisetu(launcher, prompter, config.gstrResultExe(), config.gstrDicName(), no, Comm_LangFlag(config));
        return;
    }
    prompter.ask(message(u"辞書に該当用語が見つかりませんでした。"_s, host::Icon::Warning));
}

bool Comm_AdoptYakugo(const MainConfig &config, frmHitBuff &buff, const QString &yakugo)
{
    richtext::RichTextBox &box = buff.rtbNewRTF;
    Api_MarkupToRich(box, yakugo);
    // The whole rendered text is selected so that the colour, underline and font styles below
    // apply to every character.
    box.select(0, box.TextLength());
    box.setSelColor(Comm_QbColor(kAdoptedColour));
    box.setSelUnderline(true);
    if (config.gblnUseBoldItalic()) {
        box.setSelBold(true);
        box.setSelItalic(true);
    }

    // SelText gives the plain text of the rendered word, without its markup, for the line that is
    // written to the file.
    const QString word = box.SelText();
    const std::string bytes =
        cp932::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(word.utf16()), word.size())) + "\r\n";
    // The save is tried only when the data folder exists or can be made; the negation of
    // saveWhole's result makes written true only when the save reports no failure.
    const bool written = QDir().mkpath(config.dataFolder()) &&
                         !host::saveWhole(QDir(config.dataFolder()).filePath(QString::fromUtf16(kAdoptedFile)),
                                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The copy to the clipboard runs whether or not the file was written.
    richtext::copySelectionToClipboard(box);
    return written;
}

void Comm_PasteToWord() {}
