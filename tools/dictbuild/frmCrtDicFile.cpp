// frmCrtDic: the list file commands and the printout of the list.

#include "tools/dictbuild/frmCrtDic.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/crtDicFiles.h"

#include "common/frmPreview.h"
#include "common/mdlApi.h"
#include "common/mdlPrn.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

// One entry that lists every build list; its description has a blank before the closing parenthesis.
const QString kListFilter = QStringLiteral("QV5辞書作成ファイル (*.ss0 )|*.ss0");
const QString kSection = QStringLiteral("CRTDIC");
const QString kListFolderKey = QStringLiteral("SS_FILEPATH");

}  // namespace

QString frmCrtDic::printTemplate()
{
    return QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書作成/fz\"9\"/n/n/lQV5辞書作成ファイル名：  ?    /r作成日付：  ?/n"
                          "/l作業者：  ?    /r作成時間：  ?  /n");
}

void frmCrtDic::mnuNew_Click()
{
    // The blank list brings back the columns and formatting of the start; without it the list is only
    // emptied. A damaged blank list is never loaded (the load reads it whole first).
    grid::loadListFile(vaSpread1, BlankListOf(mstrDataDir), SprKindBuildList);
    setListCaption(QStringLiteral("新規"));
    vaSpread1.setMaxRows(0);
}

void frmCrtDic::mnuFileOpen_Click()
{
    const QString folder = Api_GetIni(kSection, kListFolderKey, QString(), gstrIniFile);
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kListFilter;
    request.folder = folder;
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) {
        showMessage(QStringLiteral("ファイルを開けませんでした。"));
        return;
    }
    Api_WriteIni(kSection, kListFolderKey, Api_GetFolder(*chosen), gstrIniFile);
    // A refused file leaves the list, the caption and the worker as they were; the load told the user.
    if (Spr_LoadFile(vaSpread1, *chosen, buildlist::kVersion, SprKindBuildList, services_.prompter) == SprLoad::Refused)
        return;
    setListCaption(*chosen);
    if (vaSpread1.maxRows() >= 1)
        txtWorker->setText(Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, buildlist::k作業者), 1));
}

void frmCrtDic::mnuFileSaveAs_Click()
{
    Spr_FillCol(vaSpread1, Spr_FindCol(vaSpread1, buildlist::k作業者), txtWorker->text());
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Save;
    request.filter = kListFilter;
    request.folder = Api_GetIni(kSection, kListFolderKey, QString(), gstrIniFile);
    std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) {
        showMessage(QStringLiteral("ファイルを保存できませんでした。"));
        return;
    }
    // A name typed without an extension gets the list's, so that the open dialog lists the file.
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QStringLiteral(".ss0");
    Api_WriteIni(kSection, kListFolderKey, Api_GetFolder(*chosen), gstrIniFile);
    if (!Spr_SaveFile(vaSpread1, *chosen, buildlist::kVersion, SprKindBuildList)) {
        showMessage(QStringLiteral("ファイルを保存できませんでした。"));
        return;
    }
    setListCaption(*chosen);
}

void frmCrtDic::mnuPrint_Click()
{
    const QDateTime now = services_.now();
    // One pass over the marks: a path or a worker holding "?" or "/" prints as it stands.
    const QString header = Prn_FillTemplate(printTemplate(), {Api_CaptionFile(windowTitle()),
                                                              now.date().toString(QStringLiteral("yyyy/MM/dd")),
                                                              txtWorker->text(),
                                                              now.time().toString(QStringLiteral("HH:mm:ss"))});
    Prn_Setup(vaSpread1, header, QStringLiteral("/n/c/p"));
    frmPreview preview(services_.prompter, this);
    preview.gobjCurPrnSpr = &vaSpread1;
    if (services_.showPreview)
        services_.showPreview(preview);
    else
        preview.exec();
}
