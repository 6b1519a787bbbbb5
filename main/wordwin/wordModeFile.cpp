// The file menu of the Word window: open (.docx, or .doc through the converter) with the save question
// first, and save as. The layer reads and writes the file; the window reloads on a new document.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/wordwin/conversionBox.h"
#include "main/wordwin/wordStatusText.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QFileInfo>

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

    // The layer opens the file before anything of the window changes, so a refused file keeps the
    // document shown and its lists.
    wordlayer::OpenStatus status;
    {
        ConversionBox box(*this);
        status = gobjWordDoc.open(*chosen, box.wait());
    }
    // A stop is the user's own choice: the document shown stays, and nothing needs saying.
    if (status == wordlayer::OpenStatus::ConversionStopped) return FileStep::Cancelled;
    if (status != wordlayer::OpenStatus::Ok)
        return fileStepFailed(u"ファイルを開けませんでした。"_s, Word_OpenFailureText(status, gobjWordDoc));
    openStatus_ = status;
    gstrDocFile = *chosen;
    glngTextChars = 0;
    services_.gstrWordDoc = *chosen;
    services_.config.setDocPath(Api_GetFolder(QFileInfo(*chosen).absoluteFilePath()));
    // The window loads again on the new document: its lists and their windows go, the settings are
    // read again.
    closeListWindows();
    Form_Load();
    return FileStep::Done;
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
