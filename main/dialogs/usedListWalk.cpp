// 逐語置換: the word-by-word replacement of the occurrence list of one term.
#include "main/dialogs/usedListRun.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"

using namespace Qt::StringLiterals;

namespace {

using L = ListColumn;

std::array<int32_t, 4> countersOf(const HitEngine &engine)
{
    return {engine.glngIroCount0, engine.glngIroCount1, engine.glngIroCount2, engine.glngIroCount3};
}

int32_t wholeNumber(const std::optional<int64_t> &sum)
{
    return static_cast<int32_t>(sum.value_or(0));
}

void loadCounters(HitEngine &engine, const SplitClassSums &sums)
{
    engine.glngIroCount0 = wholeNumber(*sums.gvarSumIro0);
    engine.glngIroCount1 = wholeNumber(*sums.gvarSumIro1);
    engine.glngIroCount2 = wholeNumber(*sums.gvarSumIro2);
    engine.glngIroCount3 = wholeNumber(*sums.glngSumIro3);
}

void returnCounters(const HitEngine &engine, const SplitClassSums &sums)
{
    *sums.gvarSumIro0 = engine.glngIroCount0;
    *sums.gvarSumIro1 = engine.glngIroCount1;
    *sums.gvarSumIro2 = engine.glngIroCount2;
    *sums.glngSumIro3 = engine.glngIroCount3;
}

bool ticked(grid::GridModel &list, const ListCols &u, int32_t j)
{
    return list.value(u[L::SagyouTaishou], j) == u"1"_s;
}

}  // namespace

UsedListWalkResult UsedList_Replace(HitEngine &engine, host::Prompter &prompter, grid::GridModel &list,
                                    UsedListDocument &document)
{
    UsedListWalkResult result;
    const MainConfig &config = engine.config();
    grid::GridModel &occ = document.occurrenceList();
    richtext::RichTextBox &box = document.documentBox();
    const ListCols o(occ), u(list);
    const int32_t rows = occ.maxRows();
    const int32_t listRows = list.maxRows();

    document.setProgressValue(0);
    document.setProgressMaximum(rows > 0 ? rows : 1);

    const SplitClassSums sums = document.splitClassSums();
    // Totals without a value: no split term check has counted the lists on show, so the moves belong to
    // the counters of the unsplit run that did (otherwise they would be carried into totals of 0 and
    // turn negative).
    const bool split = config.gblnBunkatu() && sums.valid() && sums.gvarSumIro0->has_value();
    if (split)
        loadCounters(engine, sums);
    const std::array<int32_t, 4> before = countersOf(engine);
    document.clearAbort();

    Spr_Sort1Key(occ, o[L::KaishiIchi], SprSortAscending);
    Spr_Sort1Key(list, u[L::KaishiIchi], SprSortAscending);

    engine.glngHitShift = 0;
    int32_t j = 1;
    for (int32_t k = 1; k <= rows; ++k) {
        document.pump();
        // After a stop nothing more is written but positions: the rows still to come lie behind the
        // replacements made so far, and a row that kept its old place would point beside its text.
        if (!result.stopped && document.abortRequested())
            result.stopped = true;
        const int32_t pos = occ.value(o[L::KaishiIchi], k).toInt();

        // Both lists ascend by place, so a list row whose place lies before this occurrence found none:
        // the occurrence list has changed since the list was filled.
        while (!result.stopped && j <= listRows && list.value(u[L::KaishiIchi], j).toInt() < pos) {
            if (ticked(list, u, j))
                ++result.skipped;
            ++j;
        }
        const bool paired = !result.stopped && j <= listRows && list.value(u[L::KaishiIchi], j).toInt() == pos &&
                            list.value(u[L::HitYougo], j) == occ.value(o[L::HitYougo], k);
        if (!paired) {
            occ.setValue(o[L::KaishiIchi], k, QString::number(pos + engine.glngHitShift));
            document.setProgressValue(k);
            continue;
        }

        const QString target = list.value(u[L::SagyouTaishou], j);
        Spr_SetValue(occ, o[L::SagyouTaishou], k, target);
        if (target == u"1"_s) {
            for (const L column : {L::KouhoSentaku, L::KikakuNo, L::HyoukiNo})
                Spr_SetText(occ, o[column], k, Spr_GetText(list, u[column], j));
            if (document.replaceOccurrence(engine, k))
                ++result.replaced;
            else
                ++result.skipped;
        } else {
            occ.setValue(o[L::KaishiIchi], k, QString::number(pos + engine.glngHitShift));
        }
        ++j;
        document.setProgressValue(k);
    }
    // Ticked rows whose place lies beyond the last occurrence found none either.
    for (; !result.stopped && j <= listRows; ++j)
        if (ticked(list, u, j))
            ++result.skipped;

    document.setProgressValue(0);
    box.setSelLength(0);
    box.setSelStart(0);

    UsedListWindow window{occ, document.termList(), DocWindow::Text, document.optSelect()};
    Comm_BuildUsedList(config, window);

    const std::array<int32_t, 4> after = countersOf(engine);
    for (std::size_t c = 0; c < after.size(); ++c)
        result.classMoves[c] = after[c] - before[c];
    if (split)
        returnCounters(engine, sums);

    if (result.skipped > 0)
        prompter.ask(Run_SkippedMessage(result.skipped));
    return result;
}
