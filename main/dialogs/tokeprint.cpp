// The printouts of the statistics windows: header templates, filling, the seal grid, the print.

#include "main/dialogs/tokeprint.h"

#include "platform/grid/gridprint.h"
#include "platform/grid/printsettings.h"

#include <QPrintDialog>
#include <QPrinter>

namespace toke {

namespace {

// One printed line of a header template.
struct BodyLine {
    const char16_t *text;
    int blanks;  // half-width blanks between the text and its slot; -1: a line without slot
    // slotCount: the number of ? placeholders after the blanks.
    int slotCount;
};

// Every line shares one column for its slot: the runs of blanks make up for the width of the text.
const BodyLine kHeadLines[] = {
    {u"チェック日時：", 3, 2},
    {u"使用モード：", 5, 1},
    {u"ファイル名：", 5, 1},
    {u"使用辞書：", 7, 1},
};

const BodyLine kTermCheckLines[] = {
    {u"Ａ　総文字数", 33, 1},
    {u"Ｂ　専門用語数", 31, 1},
    {u"Ｃ　標準表記と完全一致用語数", 17, 1},
    {u"Ｄ　標準表記と不完全一致用語数", 15, 1},
    {u"Ｅ　異表記と完全一致用語数", 19, 1},
    {u"Ｆ　異表記と不完全一致用語数", 17, 1},
    {u"注）Ａは参考数値、Ｂ＝Ｃ＋Ｄ＋Ｅ＋Ｆ", -1, 0},
};

const BodyLine kTranslationLines[] = {
    {u"Ａ　総訳語数", 17, 1},   {u"Ｂ　採用語数", 17, 1},       {u"Ｃ　不採用語数", 15, 1},
    {u"Ｄ　未確認語数", 15, 1}, {u"注）Ａ＝Ｂ＋Ｃ＋Ｄ", -1, 0},
};

QString lineCodes(const BodyLine &line)
{
    QString text = u"/l"_qs + QString::fromUtf16(line.text);
    if (line.blanks >= 0) text += QString(line.blanks, u' ') + QString(line.slotCount, u'?');
    return text + u"/n"_qs;
}

template <std::size_t N>
QString buildTemplate(const QString &title, const BodyLine (&figures)[N])
{
    // The title's codes, then three /n, then the head lines shared by both templates, then the
    // figure lines, then three more /n.
    QString codes = u"/fn\"標準明朝\"/fz\"16\"/fb1/c"_qs + title + u"/fb0/fz\"9\"/n/n/n"_qs;
    for (const BodyLine &line : kHeadLines) codes += lineCodes(line);
    for (const BodyLine &line : figures) codes += lineCodes(line);
    return codes + u"/n/n/n"_qs;
}

}  // namespace

QString termCheckTemplate(const QString &gstrJE)
{
    // Only the exact texts 英語 and 日本語 have a template; anything else yields an empty string.
    if (gstrJE == u"英語") return buildTemplate(u"QV5英語専門用語使用結果"_qs, kTermCheckLines);
    if (gstrJE == u"日本語") return buildTemplate(u"QV5日本語専門用語使用結果"_qs, kTermCheckLines);
    return {};
}

QString translationTemplate(const QString &gstrJE)
{
    if (gstrJE == u"英語") return buildTemplate(u"QV5英日翻訳専門用語使用結果"_qs, kTranslationLines);
    if (gstrJE == u"日本語") return buildTemplate(u"QV5日英翻訳専門用語使用結果"_qs, kTranslationLines);
    return {};
}

QString dateText(const QDate &date)
{
    return u"%1年%2月%3日"_qs.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString timeText(const QTime &time)
{
    // 0 and 12 show as 12, 13 as 1, while AM or PM is decided by the full hour.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return u"%1:%2 %3"_qs.arg(hour).arg(time.minute(), 2, 10, QChar(u'0')).arg(time.hour() < 12 ? u"AM"_qs : u"PM"_qs);
}

QString useModeText(const QString &gstrJE, const QString &gstrZenHan, const QString &gstrHitModeE)
{
    // Two blanks separate the language from the mode; for Japanese the width setting is shown,
    // otherwise the English matching mode.
    return gstrJE + u"  "_qs + (gstrJE == u"日本語" ? gstrZenHan : gstrHitModeE);
}

void setUpSealGrid(grid::GridModel &grid)
{
    grid.setMaxCols(2);
    grid.setMaxRows(2);
    grid.setValue(1, 1, u"検収印２"_qs);
    grid.setValue(2, 1, u"検収印１"_qs);
    grid.setColumnWidth(1, 9.37);
    grid.setColumnWidth(2, 9.5);
    grid.setRowHeight(1, 12.95);
    // Row 2 is much the taller one, the box the seals go into below the captions.
    grid.setRowHeight(2, 47.73);
    grid::PrintSettings &settings = grid.printSettings();
    settings.jobName = u"印刷ジョブ"_qs;
    settings.abortPrompt = u"印刷を中止しますか?"_qs;
    settings.columnHeaders = false;
    settings.rowHeaders = false;
    // Row 2 holds nothing: only the whole grid keeps the boxes the seals go into.
    settings.extent = grid::PrintExtent::WholeGrid;
}

PrinterChoice printDialogChoice(QWidget *parent)
{
    return [parent](QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

PrintOutcome printSealGrid(const grid::GridModel &grid, const PrinterChoice &choose)
{
    // The grid's print settings go onto the printer before the chooser sees it.
    QPrinter printer(QPrinter::HighResolution);
    grid::applyPrintSettings(grid, printer);
    // A missing chooser counts as a cancel, as does a chooser that returns false.
    if (!choose || !choose(printer)) return PrintOutcome::Cancelled;
    // A print result above zero counts as printed; zero or less is a failure.
    return grid::printGrid(grid, printer) > 0 ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace toke
