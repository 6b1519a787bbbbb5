// ListWindow: the list file commands and the printout of the list.

#include "tools/listwindow/listWindow.h"

#include "common/mdlApi.h"
#include "common/mdlPrn.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

const QString kListFolderKey = QStringLiteral("SS_FILEPATH");

}  // namespace

void ListWindow::mnuNew_Click()
{
    // The blank list brings back the columns and formatting of the start; without it the list is only
    // emptied. A damaged blank list is never loaded (the load reads it whole first).
    grid::loadListFile(vaSpread1, blankList(), kind_.listKind);
    setListCaption(QStringLiteral("新規"));
    vaSpread1.setMaxRows(0);
}

void ListWindow::mnuOpen_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kind_.listFilter;
    request.folder = Api_GetIni(kind_.iniSection, kListFolderKey, QString(), gstrIniFile);
    const std::optional<QString> chosen = shared_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) {
        showMessage(QStringLiteral("ファイルを開けませんでした。"));
        return;
    }
    Api_SaveIni(shared_.prompter, kind_.iniSection, kListFolderKey, Api_GetFolder(*chosen), gstrIniFile);
    // A refused file (the other program's list, a damaged file) leaves the list, the caption and the
    // boxes as they were; the load told the user.
    if (Spr_LoadFile(vaSpread1, *chosen, kind_.version, kind_.listKind, shared_.prompter) == SprLoad::Refused) return;
    setListCaption(*chosen);
    if (vaSpread1.maxRows() < 1) return;
    for (const auto &[caption, box] : carried_)
        box->setText(Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, caption), 1));
}

void ListWindow::mnuSaveAs_Click()
{
    for (const auto &[caption, box] : carried_) Spr_FillCol(vaSpread1, Spr_FindCol(vaSpread1, caption), box->text());
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Save;
    request.filter = kind_.listFilter;
    request.folder = Api_GetIni(kind_.iniSection, kListFolderKey, QString(), gstrIniFile);
    std::optional<QString> chosen = shared_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) {
        showMessage(QStringLiteral("ファイルを保存できませんでした。"));
        return;
    }
    // A name typed without an extension gets the list's, so that the open dialog lists the file.
    if (QFileInfo(*chosen).suffix().isEmpty()) *chosen += u'.' + kind_.listKind;
    Api_SaveIni(shared_.prompter, kind_.iniSection, kListFolderKey, Api_GetFolder(*chosen), gstrIniFile);
    if (!Spr_SaveFile(vaSpread1, *chosen, kind_.version, kind_.listKind)) {
        showMessage(QStringLiteral("ファイルを保存できませんでした。"));
        return;
    }
    setListCaption(*chosen);
}

void ListWindow::mnuPrint_Click()
{
    const QDateTime now = shared_.now();
    QStringList marks = {Api_CaptionFile(windowTitle()), now.date().toString(QStringLiteral("yyyy/MM/dd"))};
    for (QLineEdit *box : printedBoxes_) {
        marks << box->text();
        if (marks.size() == 3) marks << now.time().toString(QStringLiteral("HH:mm:ss"));
    }
    // One pass over the marks: a path or a worker holding "?" or "/" prints as it stands.
    Prn_Setup(vaSpread1, Prn_FillTemplate(kind_.printTemplate, marks), QStringLiteral("/n/c/p"));
    vaSpread1.printSettings().orientation = kind_.orientation;
    shared_.preview(vaSpread1, this);
}
