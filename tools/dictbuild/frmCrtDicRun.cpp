// frmCrtDic: the build run started by 作成, and what both runs share: the question, the input lock
// that leaves only 中止 and Esc, and the conversion and check of one row.

#include "tools/dictbuild/frmCrtDic.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/dicBuild.h"
#include "tools/dictbuild/dupCheck.h"
#include "tools/dictbuild/sourceConvert.h"
#include "tools/dictbuild/sourceNames.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"
#include "common/runLock.h"
#include "platform/host/prompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace buildlist;

namespace {

const QString kChecking = QStringLiteral("重複チェック中・・・");
const QString kWorking = QStringLiteral("処理中");
const QString kError = QStringLiteral("ｴﾗｰ");
// What a row shows when its source cannot be converted: it cannot be read, or its text not written.
const QString kBadSource = QStringLiteral("Excel辞書名が不正です。");

}  // namespace

QString frmCrtDic::cell(const QString &caption, int32_t row)
{
    return Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, caption), row);
}

void frmCrtDic::setCell(const QString &caption, int32_t row, const QString &value)
{
    Spr_SetValue(vaSpread1, Spr_FindCol(vaSpread1, caption), row, value);
}

bool frmCrtDic::isCheckOk(int32_t row) { return cell(k重複ﾁｪｯｸ, row).toUpper() == QStringLiteral("OK"); }

bool frmCrtDic::askToRun(const QString &question)
{
    return services_.prompter.ask({question, QStringLiteral("メッセージ"), host::Icon::Question,
                                   host::Buttons::YesNo}) == host::Answer::Yes;
}

void frmCrtDic::beginRun()
{
    ListWindow::beginRun();
    for (QAction *action : {cmdAdd, cmdDel, cmdUp, cmdDown, cmdDupChk, cmdCrtDic, mnuNew, mnuOpen})
        action->setEnabled(false);
    chkNoYakugoFlg->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gblnAbort = false;
}

void frmCrtDic::endRun()
{
    // The counter shows a run at work only: a number left standing would read as one still going.
    for (QLabel *label : {lblNum, lblSep, lblCount}) label->clear();
    QApplication::restoreOverrideCursor();
    for (QAction *action : {cmdAdd, cmdDel, cmdUp, cmdDown, cmdDupChk, cmdCrtDic, mnuNew, mnuOpen})
        action->setEnabled(true);
    chkNoYakugoFlg->setEnabled(true);
    ListWindow::endRun();
}

void frmCrtDic::clearCheckButton(int32_t row)
{
    const int32_t col = Spr_FindCol(vaSpread1, k重複ﾁｪｯｸ);
    if (vaSpread1.hasOwnFormat(col, row)) vaSpread1.restoreCell(col, row, vaSpread1.value(col, row), -1, std::nullopt);
}

std::optional<QString> frmCrtDic::convertRow(int32_t row, const QString &source, const QString &statusCaption)
{
    const ConvertResult text = ConvertSource(source, mstrTempDir, gintNoYakugoFlg, *gobjNarrow);
    if (text) return text.path;
    // An unreadable source is never built as an empty one.
    if (statusCaption == k重複ﾁｪｯｸ) clearCheckButton(row);
    setCell(statusCaption, row, kError);
    // A work folder that takes no text ends the check the build run began for the row as well, which
    // would otherwise still say that it is at work.
    if (text.error == ConvertError::CannotWrite && statusCaption != k重複ﾁｪｯｸ && !isCheckOk(row)) {
        clearCheckButton(row);
        setCell(k重複ﾁｪｯｸ, row, kError);
    }
    setCell(k作業対象, row, QStringLiteral("0"));
    setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, text.message.isEmpty() ? kBadSource : text.message);
    return std::nullopt;
}

DupOutcome frmCrtDic::checkRow(int32_t row, const QString &text, const QString &dictionary)
{
    counter->gblnDupChecking = true;
    const DupOutcome outcome = CheckDupRow(vaSpread1, row, text, CheckDicPath(mstrTempDir, dictionary), counter.get());
    counter->gblnDupChecking = false;
    return outcome;
}

void frmCrtDic::cmdCrtDic_Click()
{
    if (isRunning() || vaSpread1.maxRows() == 0) return;
    if (!askToRun(QStringLiteral("QV5辞書作成処理を行います。よろしいですか？"))) return;
    // The books are read directly: there is no spreadsheet program to start, and nothing can fail here.
    for (int32_t row = 1; row <= vaSpread1.maxRows(); ++row) {
        if (cell(k作業対象, row) != QStringLiteral("1")) continue;
        if (!isCheckOk(row)) {
            setCell(k重複ﾁｪｯｸ, row, kWorking);
            lblNum->clear();
            lblSep->clear();
            lblCount->setText(kChecking);
        } else {
            setCell(k処理状況, row, kWorking);
        }
        break;
    }
    beginRun();
    mlngDataRows = PrepareSources(vaSpread1, mstrTempDir);
    const int32_t rows = vaSpread1.maxRows();
    for (int32_t row = 1; row <= rows; ++row) {
        processEvents();
        counter->glngCountTotal = size_t(row) < mlngDataRows.size() ? mlngDataRows[size_t(row)] : 0;
        counter->gvarCountStep = counter->glngCountTotal / 5 + 1;
        const bool ticked = cell(k作業対象, row) == QStringLiteral("1");
        if (row > 1 && ticked && !isCheckOk(row)) setCell(k重複ﾁｪｯｸ, row, kWorking);
        if (gblnAbort) break;
        if (!ticked) continue;
        const QString source = cell(kExcel辞書名, row), dictionary = cell(kQV5辞書名, row);
        const QString message = CheckRowNames(source, dictionary);
        if (!message.isEmpty()) {
            setCell(k処理状況, row, kError);
            setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, message);
        } else if (const std::optional<QString> text = convertRow(row, source, k処理状況)) {
            lblNum->clear();
            lblSep->clear();
            lblCount->setText(kChecking);
            DupOutcome checked = DupOutcome::Clean;
            if (!isCheckOk(row)) checked = checkRow(row, *text, dictionary);
            if (!gblnAbort) {
                lblNum->setText(QStringLiteral("0"));
                lblSep->setText(QStringLiteral("/"));
                lblCount->setText(QString::number(counter->glngCountTotal));
            }
            processEvents();
            if (!isCheckOk(row)) {
                setCell(k処理状況, row, kError);
                // A failed check has said why, after the same message.
                if (checked != DupOutcome::Failed) setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, dupreport::kRowMessage);
            } else {
                buildRow(row, *text, dictionary);
            }
        }
        setCell(k作業対象, row, QStringLiteral("0"));
    }
    Spr_FitRows(vaSpread1);
    endRun();
}

void frmCrtDic::buildRow(int32_t row, const QString &text, const QString &dictionary)
{
    setCell(k処理状況, row, kWorking);
    const int64_t phase = int64_t(counter->gvarCountStep.value_or(0)) - 1;
    counter->steps(phase);
    processEvents();
    DicCreateSummary summary;
    const int16_t result = BuildDictionary(text, dictionary, summary, counter.get());
    processEvents();
    counter->steps(phase);
    // The count ends at the total; after 中止 has emptied the labels it simply stops.
    const int32_t total = counter->glngCountTotal;
    while (!gblnAbort && lblNum->text().toInt() < total) counter->step();
    // The counts describe the dictionary in place: those of a build thrown away would describe none,
    // and the old dictionary, kept, still has its own.
    if (result == 0 || result == -2) {
        setCell(k日英件数, row, QString::number(summary.JeCount));
        setCell(k英日件数, row, QString::number(summary.EjCount));
        setCell(k取込行数, row, QString::number(summary.LineCount));
    }
    setCell(k処理状況, row, StatusOfResult(result));
    setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, summary.Messages);
}
