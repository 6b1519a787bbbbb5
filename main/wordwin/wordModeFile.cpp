// The file menu of the Word window: open (.docx, or .doc through the converter) with the save question
// first, and save as. The layer reads and writes the file; the window reloads on a new document.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/wordwin/wordStatusText.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kFilter = u"Word文章(*.docx)|*.docx|Word文章(*.doc)|*.doc"_s;

host::Message failure(const QString &text, const QString &reason)
{
    return {text, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok, reason};
}

}  // namespace

frmWordMode::FileStep frmWordMode::mnuOpen_Click()
{
    if (isRunning())
        return FileStep::Cancelled;
    // The document shown goes when another opens: a changed one is offered for saving first.
    if (gobjWordDoc.isModified() && !askSaveFirst())
        return FileStep::Cancelled;
    MainConfig &config = services_.config;
    config.loadDocPath();
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kFilter;
    request.folder = config.gstrDocPath();
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty())
        return FileStep::Cancelled;

    // The layer opens the file before anything of the window changes, so a refused file keeps the
    // document shown and its lists.
    const wordlayer::OpenStatus status = gobjWordDoc.open(*chosen);
    if (status != wordlayer::OpenStatus::Ok) {
        services_.prompter.ask(failure(u"ファイルを開けませんでした。"_s, Word_OpenFailureText(status)));
        return FileStep::Failed;
    }
    openStatus_ = status;
    gstrDocFile = *chosen;
    glngTextChars = 0;
    services_.gstrWordDoc = *chosen;
    config.setDocPath(Api_GetFolder(QFileInfo(*chosen).absoluteFilePath()));
    // The window loads again on the new document: its lists and their windows go, the settings are
    // read again.
    closeListWindows();
    Form_Load();
    return FileStep::Done;
}

frmWordMode::FileStep frmWordMode::mnuSave_Click()
{
    MainConfig &config = services_.config;
    config.loadDocPath();
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Save;
    request.filter = kFilter;
    request.folder = config.gstrDocPath();
    request.fileName = QFileInfo(gstrDocFile.isEmpty() ? services_.gstrWordDoc : gstrDocFile).fileName();
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty())
        return FileStep::Cancelled;
    const wordlayer::SaveStatus status = gobjWordDoc.saveAs(*chosen);
    if (status != wordlayer::SaveStatus::Ok) {
        services_.prompter.ask(failure(u"ファイルを保存できませんでした。"_s, Word_SaveFailureText(status)));
        return FileStep::Failed;
    }
    setDocumentPath(*chosen);
    return FileStep::Done;
}

void frmWordMode::setDocumentPath(const QString &path)
{
    gstrDocFile = path;
    services_.config.setDocPath(Api_GetFolder(QFileInfo(path).absoluteFilePath()));
    setWindowTitle(u"テルマＱＶ５("_s + path + u')');
}
