// frmDuzoVed: the list file commands and the printout of the list.

#include "tools/dictbuild/frmDuzoVed.h"

#include "tools/dictbuild/mergeList.h"

#include "common/frmPreview.h"
#include "common/mdlApi.h"
#include "common/mdlPrn.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace mergelist;

namespace {

const QString kListFilter = QStringLiteral("QV5辞書統合ファイル (*.ss1)|*.ss1");
const QString kSection = QStringLiteral("DUZOVED");
const QString kListFolderKey = QStringLiteral("SS_FILEPATH");

}  // namespace

QString frmDuzoVed::printTemplate()
{
    return QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書統合/fz\"9\"/n/n/lQV5辞書統合ファイル名：  ?    /r作成日付：  ?/n"
                          "/l統合先QV5辞書名：  ?    /r作成時間：  ?  /n/l作業者：  ?  /n");
}

void frmDuzoVed::mnuNew_Click()
{
    // A damaged blank list is never loaded (the load reads it whole first); the list is emptied anyway.
    grid::loadListFile(vaSpread1, BlankMergeListOf(mstrDataDir), SprKindMergeList);
    setListCaption(QStringLiteral("新規"));
    vaSpread1.setMaxRows(0);
}

void frmDuzoVed::mnuOpen_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kListFilter;
    request.folder = Api_GetIni(kSection, kListFolderKey, QString(), gstrIniFile);
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) {
        showMessage(QStringLiteral("ファイルを開けませんでした。"));
        return;
    }
    Api_WriteIni(kSection, kListFolderKey, Api_GetFolder(*chosen), gstrIniFile);
    // A refused file (a build list, a damaged file) leaves the list, the caption and both boxes as they
    // were; the load told the user.
    if (Spr_LoadFile(vaSpread1, *chosen, kVersion, SprKindMergeList, services_.prompter) == SprLoad::Refused)
        return;
    setListCaption(*chosen);
    if (vaSpread1.maxRows() >= 1) {
        txtWorker->setText(Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, k作業者), 1));
        txtDicName->setText(Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, k統合先DB名), 1));
    }
}

void frmDuzoVed::mnuSaveAs_Click()
{
    Spr_FillCol(vaSpread1, Spr_FindCol(vaSpread1, k作業者), txtWorker->text());
    Spr_FillCol(vaSpread1, Spr_FindCol(vaSpread1, k統合先DB名), txtDicName->text());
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
        *chosen += QStringLiteral(".ss1");
    Api_WriteIni(kSection, kListFolderKey, Api_GetFolder(*chosen), gstrIniFile);
    if (!Spr_SaveFile(vaSpread1, *chosen, kVersion, SprKindMergeList)) {
        showMessage(QStringLiteral("ファイルを保存できませんでした。"));
        return;
    }
    setListCaption(*chosen);
}

void frmDuzoVed::mnuPrint_Click()
{
    const QDateTime now = services_.now();
    // One pass over the marks: a path or a worker holding "?" or "/" prints as it stands.
    const QString header = Prn_FillTemplate(printTemplate(), {Api_CaptionFile(windowTitle()),
                                                              now.date().toString(QStringLiteral("yyyy/MM/dd")),
                                                              txtDicName->text(),
                                                              now.time().toString(QStringLiteral("HH:mm:ss")),
                                                              txtWorker->text()});
    Prn_Setup(vaSpread1, header, QStringLiteral("/n/c/p"));
    vaSpread1.printSettings().orientation = grid::PageOrientation::Portrait;
    frmPreview preview(services_.prompter, this);
    preview.gobjCurPrnSpr = &vaSpread1;
    if (services_.showPreview)
        services_.showPreview(preview);
    else
        preview.exec();
}
