// The file menu of the text window: open and save of RTF and plain-text documents, and the two hidden
// entries that keep the occurrence list beside the document.
#include "main/textwin/frmRichMode.h"

#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/documentLoading.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/splitDocument.h"
#include "platform/grid/gridfiles.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QComboBox>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kFilter = u"リッチテキストファイル(*.rtf)|*.rtf|テキストファイル (*.txt)|*.txt"_s;

// A name whose last four characters are ".rtf" in any letter case is RTF; every other name plain text.
richtext::FileType documentKind(const QString &path)
{
    return path.right(4).toLower() == u".rtf" ? richtext::FileType::RTF : richtext::FileType::Text;
}

// The occurrence list beside a document: its path without the last four characters, then ".ss3".
QString occurrenceFile(const QString &path) { return path.left(path.size() - 4) + u".ss3"_s; }

QString encodingName(richtext::TextEncoding encoding)
{
    switch (encoding) {
    case richtext::TextEncoding::Cp932: return u"Shift-JIS"_s;
    case richtext::TextEncoding::Utf8: return u"UTF-8"_s;
    case richtext::TextEncoding::Utf8WithBom: return u"UTF-8 (BOM付き)"_s;
    case richtext::TextEncoding::Utf16Le: return u"UTF-16 (リトルエンディアン)"_s;
    case richtext::TextEncoding::Utf16Be: return u"UTF-16 (ビッグエンディアン)"_s;
    }
    return QString();
}

// What a plain-text file held that the box shows as marks; the user learns it as the document opens.
host::Message unreadableMessage(const richtext::TextFileForm &form)
{
    return {
        u"%1として読み込みましたが、読み取れないバイトが%2個あります（最初は%3行目）。\n"
        u"読み取れないバイトは「\uFFFD」で表示します。「\uFFFD」を消さずに保存すれば、そのバイトは元のまま残ります。"_s
            .arg(encodingName(form.encoding))
            .arg(form.unreadable.bytes)
            .arg(form.unreadable.firstLine),
        u"メッセージ"_s, host::Icon::Warning, host::Buttons::Ok};
}

// A save that would change the encoding of the file asks first. Bytes that could not be read keep their
// bytes only in the file's own encoding: in UTF-8 each becomes the mark it shows as.
host::Message encodingQuestion(const richtext::TextFileForm &form, const richtext::UnwritableChar &unwritable)
{
    const QString damaged = form.unreadable.bytes > 0
                                ? u"UTF-8で保存すると、読み取れないバイト（「\uFFFD」で表示）は元のバイトではなく"
                                  u"「\uFFFD」（U+FFFD）になります。\n"_s
                                : QString();
    return {u"この文書には%1で保存できない文字「%2」があります（%3行目）。\n%4UTF-8で保存しますか？\n"
            u"「いいえ」を選ぶと保存しません。"_s.arg(encodingName(form.encoding), unwritable.character)
                .arg(unwritable.line)
                .arg(damaged),
            u"メッセージ"_s, host::Icon::Question, host::Buttons::YesNo};
}

}  // namespace

frmRichMode::FileStep frmRichMode::mnuOpen_Click()
{
    // The document shown goes when another opens: a changed one is offered for saving first.
    if (!mayLetDocumentGo()) return FileStep::Cancelled;
    const std::optional<QString> chosen = chooseDocumentFile(false, kFilter);
    if (!chosen) return FileStep::Cancelled;
    QString reason;
    const FileStep step = loadDocument(*chosen, reason);
    if (step == FileStep::Failed) return fileStepFailed(u"ファイルを開けませんでした。"_s, reason);
    return step;
}

frmRichMode::FileStep frmRichMode::loadDocument(const QString &path, QString &reason)
{
    richtext::FileResult loaded;
    {
        // The load runs as a run does: the window locked but for 中止 and Esc, and the view frozen. The
        // box reads the file, fills a document of its own and has the view lay it out, all in steps with
        // the pump between them, and only then takes it in place of the one shown: 中止 and Esc end the
        // load at any of its steps with the window as it was. The window says that it is loading until
        // the guard has shown the document again.
        std::optional<DocumentLoading> busy;
        RunGuard run(*this);
        if (!run.active()) return FileStep::Cancelled;
        busy.emplace(*this);
        RichTextBox1.setShownAfterLoad(true);
        loaded = RichTextBox1.LoadFile(path, documentKind(path), pump, [this] { return gblnAbort; });
        RichTextBox1.setShownAfterLoad(false);
    }
    // What the user types next goes into the text, opened or kept: a window that never had its text
    // focused gives the keyboard to 辞書変更, and a click on 中止 leaves it on a button now disabled.
    RichTextBox1View->setFocus(Qt::OtherFocusReason);
    if (loaded.stopped) return FileStep::Cancelled;
    if (!loaded) {
        reason = loaded.message;
        return FileStep::Failed;
    }
    documentForm_ = RichTextBox1.plainTextForm();
    changed_ = false;
    glngTextChars = 0;
    setDocumentPath(path);
    services_.engine.Hit_ResetCounts();
    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);
    cmbPara->hide();
    const bool removed = Rich_DeleteParts(Rich_WorkFolder(services_.config), Rich_DocumentPartPatterns());
    splitDocument().partsRemoved();
    // Said once the window shows the document as opened: its caption, its text and empty lists.
    if (documentForm_.unreadable.bytes > 0) services_.prompter.ask(unreadableMessage(documentForm_));
    return removed ? FileStep::Done : FileStep::Failed;
}

frmRichMode::FileStep frmRichMode::mnuSave_Click()
{
    // A part of a split document is joined back into the whole first, also when the dialog is then
    // cancelled: the box holds the whole document afterwards either way, and the lists of the part
    // then point into it.
    if (!splitDocument().mergeBack(false, SplitDocument::JoinedLists::Kept))
        return fileStepFailed(u"ファイルを保存できませんでした。"_s);
    const std::optional<QString> chosen = chooseDocumentFile(true, kFilter, QFileInfo(gstrDocFile).fileName());
    if (!chosen) return FileStep::Cancelled;
    return saveDocument(*chosen);
}

frmRichMode::FileStep frmRichMode::saveDocument(const QString &path)
{
    // The split workflow reloads the box from RTF part files, which leaves it no plain-text form of its
    // own: a document saved as text is written as the file it was opened from.
    RichTextBox1.setPlainTextForm(documentForm_);
    richtext::FileResult saved = RichTextBox1.SaveFile(path, documentKind(path));
    if (saved.unwritable) {
        const host::Message question = encodingQuestion(documentForm_, *saved.unwritable);
        if (services_.prompter.ask(question) != host::Answer::Yes) return FileStep::Cancelled;
        // The document takes the new encoding only once a file holds it: after a failed write the next
        // save asks again.
        richtext::TextFileForm asUtf8 = documentForm_;
        asUtf8.encoding = richtext::TextEncoding::Utf8;
        RichTextBox1.setPlainTextForm(asUtf8);
        saved = RichTextBox1.SaveFile(path, documentKind(path));
        if (saved) documentForm_ = asUtf8;
        RichTextBox1.setPlainTextForm(documentForm_);
    }
    if (!saved) return fileStepFailed(u"ファイルを保存できませんでした。"_s, saved.message);
    changed_ = false;
    setDocumentPath(path);
    cmbPara->hide();
    const bool removed = Rich_DeleteParts(Rich_WorkFolder(services_.config), Rich_DocumentPartPatterns());
    splitDocument().partsRemoved();
    if (!removed) return fileStepFailed(u"ファイルを保存できませんでした。"_s);
    return FileStep::Done;
}

frmRichMode::FileStep frmRichMode::mnuSprOpen_Click()
{
    const FileStep step = mnuOpen_Click();
    if (step != FileStep::Done) return step;
    if (!grid::loadListFile(vaSpread1, occurrenceFile(gstrDocFile), Rich_HitListKind())) {
        services_.prompter.ask(
            {u"ﾋｯﾄ情報を付けてﾌｧｲﾙの開くに失敗しました。"_s, QString(), host::Icon::None, host::Buttons::Ok});
        return FileStep::Failed;
    }
    UsedListWindow window{vaSpread1, vaSpread2, DocWindow::Text};
    Comm_BuildUsedList(services_.config, window);
    return FileStep::Done;
}

frmRichMode::FileStep frmRichMode::mnuSprSave_Click()
{
    const FileStep step = mnuSave_Click();
    if (step != FileStep::Done) return step;
    if (!grid::saveListFile(vaSpread1, occurrenceFile(gstrDocFile), Rich_HitListKind())) {
        services_.prompter.ask(
            {u"ﾋｯﾄ情報を付けてﾌｧｲﾙの保存に失敗しました。"_s, QString(), host::Icon::None, host::Buttons::Ok});
        return FileStep::Failed;
    }
    return FileStep::Done;
}
