// The file menu of the Word window: open (.docx, or .doc through the converter) with the save question
// first, and save as. The layer reads and writes the file; the window reloads on a new document once
// the layer has read all of it, and 中止 or Esc stop the read.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/documentLoading.h"
#include "main/wordwin/conversionBox.h"
#include "main/wordwin/wordStatusText.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"
#include "platform/wordlayer/opening.h"
#include "platform/wordlayer/view/documentview.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kFilter = u"Word文章(*.docx)|*.docx|Word文章(*.doc)|*.doc"_s;

}  // namespace

frmWordMode::FileStep frmWordMode::mnuOpen_Click()
{
    if (isRunning()) return FileStep::Cancelled;
    // The document shown goes when another opens: a changed one is offered for saving first.
    if (!mayLetDocumentGo()) return FileStep::Cancelled;
    const std::optional<QString> chosen = chooseDocumentFile(false, kFilter);
    if (!chosen) return FileStep::Cancelled;
    const FileStep step = openDocument(*chosen);
    // The keys go to the document again, however the open ended: a click on 中止 took them to the button.
    WebBrowser1->setFocus(Qt::OtherFocusReason);
    return step;
}

frmWordMode::FileStep frmWordMode::openDocument(const QString &path)
{
    // The layer reads the file into a document of its own, and the pane lays that out, before anything of
    // the window changes: a refused file, and a stop at any step, keep the document shown, its lists and
    // the title as they were.
    wordlayer::DocumentOpening opening(gobjWordDoc);
    wordlayer::OpenStatus status;
    {
        ConversionBox box(*this);
        status = opening.convert(path, box.wait());
    }
    if (status == wordlayer::OpenStatus::Ok) {
        // The read runs as a run does: the window locked but for 中止 and Esc, the pane frozen, and the
        // status bar saying that it loads until the guard has shown the window again. A large document
        // takes a second and more (a manual of 254 tables ten times over, 47 MB of XML: 0.7 to 1.1 s on a
        // lightly loaded machine), in steps of 8 to 20 ms with the pump between them.
        std::optional<DocumentLoading> busy;
        RunGuard run(*this);
        if (!run.active()) return FileStep::Cancelled;
        busy.emplace(*this);
        const auto between = [this] {
            pump();
            return !gblnAbort;
        };
        status = opening.read(between);
        if (status == wordlayer::OpenStatus::Ok && !WebBrowser1->showOpened(opening, between))
            status = wordlayer::OpenStatus::Stopped;
        if (status == wordlayer::OpenStatus::Ok) reloadOn(path);
    }
    // A stop is the user's own choice: the document shown stays, and nothing needs saying.
    if (status == wordlayer::OpenStatus::ConversionStopped || status == wordlayer::OpenStatus::Stopped)
        return FileStep::Cancelled;
    if (status != wordlayer::OpenStatus::Ok)
        return fileStepFailed(u"ファイルを開けませんでした。"_s, Word_OpenFailureText(status, gobjWordDoc));
    return FileStep::Done;
}

void frmWordMode::reloadOn(const QString &path)
{
    openStatus_ = wordlayer::OpenStatus::Ok;
    gstrDocFile = path;
    glngTextChars = 0;
    services_.gstrWordDoc = path;
    services_.config.setDocPath(Api_GetFolder(QFileInfo(path).absoluteFilePath()));
    // The window loads again on the new document: its lists and their windows go, the settings are
    // read again.
    closeListWindows();
    Form_Load();
}

frmWordMode::FileStep frmWordMode::mnuSave_Click()
{
    const QString offered = QFileInfo(gstrDocFile.isEmpty() ? services_.gstrWordDoc : gstrDocFile).fileName();
    const std::optional<QString> chosen = chooseDocumentFile(true, kFilter, offered);
    if (!chosen) return FileStep::Cancelled;
    wordlayer::SaveStatus status;
    {
        ConversionBox box(*this);
        status = gobjWordDoc.saveAs(*chosen, box.wait());
    }
    if (status == wordlayer::SaveStatus::ConversionStopped) return FileStep::Cancelled;
    if (status != wordlayer::SaveStatus::Ok)
        return fileStepFailed(u"ファイルを保存できませんでした。"_s,
                              Word_SaveFailureText(status, *chosen, gobjWordDoc));
    setDocumentPath(*chosen);
    return FileStep::Done;
}
