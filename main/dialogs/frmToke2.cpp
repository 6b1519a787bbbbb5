// frmToke2: the translation statistics window.

#include "main/dialogs/frmToke2.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "platform/host/prompter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

// Adds each of the four counts; countSplitParts sums its parts with it, so Ａ = Ｂ + Ｃ + Ｄ holds for
// the sum when it holds for every part.
YakugoCounts &YakugoCounts::operator+=(const YakugoCounts &other)
{
    total += other.total;
    adopted += other.adopted;
    notAdopted += other.notAdopted;
    unconfirmed += other.unconfirmed;
    return *this;
}

YakugoCounts CountYakugo(grid::GridModel &grid)
{
    YakugoCounts counts;
    // Every row from 1 to maxRows counts in Ａ, whatever its 訳語確認 text, so a list of 0 rows gives
    // four zeros.
    counts.total = grid.maxRows();
    // When the column is not found col is not above 0, every row reads as an empty text and falls
    // through to not adopted.
    const int32_t col = Spr_FindCol(grid, u"訳語確認"_qs);
    for (int32_t row = 1; row <= counts.total; ++row) {
        const QString state = col > 0 ? Spr_GetText(grid, col, row) : QString();
        // The comparison is exact: "採用済 " with a trailing blank counts as not adopted.
        if (state == u"採用済")
            ++counts.adopted;
        else if (state == u"未確認")
            ++counts.unconfirmed;
        else
            ++counts.notAdopted;
    }
    return counts;
}

frmToke2::frmToke2(const MainConfig &config, const QString &gstrDocFile, YakugoListSource &source,
                   host::Prompter &prompter, QWidget *parent)
    : TokeFrame(prompter, parent), config_(config)
{
    setObjectName(u"frmToke2"_qs);
    setWindowTitle(u"翻訳支援統計表示"_qs);
    // The two name captions come from TokeFrame and become Label1(0) and Label1(1); only Label1(2)
    // to Label1(5) are made here.
    Label1[0] = nameCaption_[0];
    Label1[1] = nameCaption_[1];
    const QString captions[4] = {u"総訳語数　："_qs, u"採用語数　："_qs, u"不採用語数："_qs, u"未確認語数："_qs};
    // Index i of the labels maps to captions[i - 2]: i = 3 gets 採用語数, i = 5 gets 未確認語数.
    for (int i = 2; i < 6; ++i) {
        addCounterRow(Label1[i], Label2[i], captions[i - 2]);
        Label1[i]->setObjectName(u"Label1_%1"_qs.arg(i));
        Label2[i]->setObjectName(u"Label2_%1"_qs.arg(i));
    }
    Form_Load(gstrDocFile, source);
}

void frmToke2::pumpMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void frmToke2::Form_Load(const QString &gstrDocFile, YakugoListSource &source)
{
    // Only a split document of the text window is counted part by part; any other document counts
    // the occurrence list on screen.
    if (config_.gstrDocFlg() != u"表がない" || !config_.gblnBunkatu())
        counts_ = CountYakugo(source.occurrenceList());
    else
        counts_ = countSplitParts(source);
    Text1[0]->setPlainText(gstrDocFile);
    Text1[1]->setPlainText(config_.gstrDicName());
    Label2[2]->setText(QString::number(counts_.total));
    Label2[3]->setText(QString::number(counts_.adopted));
    Label2[4]->setText(QString::number(counts_.notAdopted));
    Label2[5]->setText(QString::number(counts_.unconfirmed));
}

// Every part is read into a grid of the count's own, so the text window's lists and text stay as they
// are: nothing on screen is replaced by a file, and no unsaved edit can be lost to the count.
YakugoCounts frmToke2::countSplitParts(YakugoListSource &source)
{
    // A partCount of 0 (one part) still runs the loop once, and a shownPart of 0 means part 1,
    // which the lists then show.
    const int parts = std::max(source.partCount(), 1);
    const int shown = std::max(source.shownPart(), 1);
    // Written back before the loop so that the part files read below hold the edits made on
    // screen.
    const bool shownWritten = source.writeBackShownPart();
    YakugoCounts sums;
    QStringList unreadable;
    for (int part = 1; part <= parts; ++part) {
        grid::GridModel list;
        const YakugoListSource::PartLoad load = source.loadPartOccurrences(part, list);
        // A missing part file ends the count there: later parts are not counted and no message is
        // shown.
        if (load == YakugoListSource::PartLoad::Missing) break;
        // When the write back failed, the shown part is counted from the screen list even if its
        // file loaded, so that neither the unsaved edits nor a stale file are counted.
        if (part == shown && !shownWritten)
            sums += CountYakugo(source.occurrenceList());
        else if (load == YakugoListSource::PartLoad::Loaded)
            sums += CountYakugo(list);
        else
            unreadable << QString::number(part);
        pumpMessages();
    }
    // The unreadable part numbers are gathered and reported once after the loop, for instance "2,
    // 4", not once per part.
    if (!unreadable.isEmpty())
        prompter_.ask({u"分割した部分 %1 の一覧を読み込めなかったため、その部分は数えていません。"_qs.arg(
                           unreadable.join(u", "_qs)),
                       u"メッセージ"_qs, host::Icon::Warning, host::Buttons::Ok});
    return sums;
}

QString frmToke2::printTemplate() const { return toke::translationTemplate(config_.gstrJE()); }

QStringList frmToke2::printValues() const
{
    // Printed in the template's order: the translated-word flag, the document path, the dictionary
    // name, then Ａ to Ｄ as the labels show them.
    QStringList values{config_.gstrYakugoFlg(), Text1[0]->toPlainText(), Text1[1]->toPlainText()};
    for (int i = 2; i < 6; ++i) values << Label2[i]->text();
    return values;
}
