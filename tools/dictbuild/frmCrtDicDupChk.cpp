// frmCrtDic: the duplicate check run started by 重複, the button cells of the list (起動 and 重複有り),
// and the add dialog of 追加.

#include "tools/dictbuild/frmCrtDic.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/dupCheck.h"
#include "tools/dictbuild/frmAddExcelFile.h"
#include "tools/dictbuild/frmJyufukuChk.h"
#include "tools/dictbuild/sourceConvert.h"
#include "tools/dictbuild/sourceNames.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/host/save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace buildlist;

void frmCrtDic::cmdDupChk_Click()
{
    if (isRunning() || vaSpread1.maxRows() == 0) return;
    if (!askToRun(QStringLiteral("辞書ｿｰｽ重複ﾁｪｯｸ処理を行います。よろしいですか？"))) return;
    lblNum->clear();
    lblSep->clear();
    for (int32_t row = 1; row <= vaSpread1.maxRows(); ++row) {
        if (cell(k作業対象, row) == QStringLiteral("1")) {
            setCell(k重複ﾁｪｯｸ, row, QStringLiteral("処理中"));
            lblCount->setText(QStringLiteral("重複チェック中・・・"));
            break;
        }
    }
    beginRun();
    mlngDataRows = PrepareSources(vaSpread1, mstrTempDir);
    const int32_t rows = vaSpread1.maxRows();
    for (int32_t row = 1; row <= rows; ++row) {
        processEvents();
        if (gblnAbort) break;
        if (cell(k作業対象, row) != QStringLiteral("1")) continue;
        setCell(k重複ﾁｪｯｸ, row, QStringLiteral("処理中"));
        const QString source = cell(kExcel辞書名, row), dictionary = cell(kQV5辞書名, row);
        const QString message = CheckRowNames(source, dictionary);
        if (!message.isEmpty()) {
            clearCheckButton(row);
            setCell(k重複ﾁｪｯｸ, row, QStringLiteral("ｴﾗｰ"));
            setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, message);
            setCell(k作業対象, row, QStringLiteral("0"));
            continue;
        }
        if (const std::optional<QString> text = convertRow(row, source, k重複ﾁｪｯｸ)) checkRow(row, *text, dictionary);
    }
    lblCount->clear();
    endRun();
}

void frmCrtDic::vaSpread1_ButtonClicked(int32_t col, int32_t row)
{
    if (row < 1 || isRunning()) return;
    const QString source = cell(kExcel辞書名, row);
    if (col == Spr_FindCol(vaSpread1, k起動)) {
        Api_ShowDocument(services_.launcher, services_.prompter, source);
        return;
    }
    if (col != Spr_FindCol(vaSpread1, k重複ﾁｪｯｸ)) return;
    const QString report = DupReportPath(WorkTextPath(mstrTempDir, source));
    if (!QFileInfo::exists(report)) {
        // The work folder was emptied when DictBuild last closed: the report is made again, from the
        // source as it is now. The check lets events run, so the window is locked as for a run.
        beginRun();
        if (IsBookName(source) && QFileInfo(source).isFile()) {
            const QString copy = WorkCopyPath(mstrTempDir, source);
            QFile::remove(copy);
            host::copyWhole(source, copy);  // a failed copy leaves none, and the source itself is read
        }
        if (const std::optional<QString> text = convertRow(row, source, k重複ﾁｪｯｸ))
            checkRow(row, *text, cell(kQV5辞書名, row));
        // The window was closed meanwhile: it closes now, without the report.
        const bool closing = closingAfterRun();
        endRun();
        if (closing) return;
    }
    frmJyufukuChk window(services_, this);
    window.cmdPrintTag = source;
    if (!window.loadReport(report) || window.vaSpread1.maxRows() == 0) return;
    if (services_.showReport)
        services_.showReport(window);
    else
        window.exec();
}

void frmCrtDic::cmdAdd_Click()
{
    if (isRunning()) return;
    frmAddExcelFile dialog(services_, vaSpread1, gstrIniFile, this);
    if (services_.showAddDialog)
        services_.showAddDialog(dialog);
    else
        dialog.exec();
}
