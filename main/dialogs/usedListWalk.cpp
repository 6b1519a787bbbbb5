// 逐語置換: the word-by-word replacement of the occurrence list of one term.
#include "main/dialogs/usedListRun.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "platform/host/prompter.h"

using namespace Qt::StringLiterals;

namespace {

using L = ListColumn;

std::array<int32_t, 4> countersOf(const HitEngine &engine)
{
    return {engine.glngIroCount0, engine.glngIroCount1, engine.glngIroCount2, engine.glngIroCount3};
}

int32_t wholeNumber(const std::optional<int64_t> &sum) { return static_cast<int32_t>(sum.value_or(0)); }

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

// The occurrence row now holds the notation chosen in the list, so its replacement writes exactly that.
// A list of another kind (the translated-word list that a later run put in its place) has no 候補選択 to
// hold it, and an empty choice would delete the term: such a row is left for the user to see.
bool takesNotation(grid::GridModel &occ, const ListCols &o, int32_t k, const QString &chosen)
{
    return !chosen.isEmpty() && occ.isCell(o[L::KouhoSentaku], k) && Spr_GetText(occ, o[L::KouhoSentaku], k) == chosen;
}

// Where a row's occurrence lies, in walk order: the Word window's paragraph first (0 in the text
// window), then 開始位置 in it.
struct Place {
    int32_t paragraph = 0;
    int32_t start = 0;
    auto operator<=>(const Place &) const = default;
};

Place placeOf(grid::GridModel &grid, const ListCols &c, int32_t row, DocWindow window)
{
    return {window == DocWindow::Word ? grid.value(c[L::DanrakuNo], row).toInt() : 0,
            grid.value(c[L::KaishiIchi], row).toInt()};
}

void sortByPlace(grid::GridModel &grid, DocWindow window)
{
    const ListCols c(grid);
    if (window == DocWindow::Word)
        Spr_Sort2Keys(grid, c[L::DanrakuNo], c[L::KaishiIchi], SprSortAscending);
    else
        Spr_Sort1Key(grid, c[L::KaishiIchi], SprSortAscending);
}

// The walk of both windows: both lists in place order, every occurrence row either paired with its
// list row (taking its choices, replaced when ticked) or moved by the shift of the replacements before
// it in its paragraph (the whole box in the text window).
void walk(HitEngine &engine, grid::GridModel &list, UsedListDocument &document, UsedListWalkResult &result)
{
    const DocWindow window = document.window();
    grid::GridModel &occ = document.occurrenceList();
    const ListCols o(occ), u(list);
    const int32_t rows = occ.maxRows();
    const int32_t listRows = list.maxRows();

    document.setProgressValue(0);
    document.setProgressMaximum(rows > 0 ? rows : 1);
    document.clearAbort();
    sortByPlace(occ, window);
    sortByPlace(list, window);

    engine.glngHitShift = 0;
    int32_t paragraph = 0;
    int32_t j = 1;
    for (int32_t k = 1; k <= rows; ++k) {
        document.pump();
        // After a stop nothing more is written but positions: the rows still to come lie behind the
        // replacements made so far, and a row that kept its old place would point beside its text.
        if (!result.stopped && document.abortRequested()) result.stopped = true;
        const Place at = placeOf(occ, o, k, window);
        // A Word position counts from its paragraph's start: only replacements in the same paragraph
        // move it.
        if (at.paragraph != paragraph) {
            paragraph = at.paragraph;
            engine.glngHitShift = 0;
        }

        // Both lists ascend by place, so a list row whose place lies before this occurrence found none:
        // the occurrence list has changed since the list was filled.
        while (!result.stopped && j <= listRows && placeOf(list, u, j, window) < at) {
            if (ticked(list, u, j)) ++result.skipped;
            ++j;
        }
        const bool paired = !result.stopped && j <= listRows && placeOf(list, u, j, window) == at &&
                            list.value(u[L::HitYougo], j) == occ.value(o[L::HitYougo], k);
        if (!paired) {
            occ.setValue(o[L::KaishiIchi], k, QString::number(at.start + engine.glngHitShift));
            document.setProgressValue(k);
            continue;
        }

        const QString target = list.value(u[L::SagyouTaishou], j);
        Spr_SetValue(occ, o[L::SagyouTaishou], k, target);
        if (target == u"1"_s) {
            for (const L column : {L::KouhoSentaku, L::KikakuNo, L::HyoukiNo})
                Spr_SetText(occ, o[column], k, Spr_GetText(list, u[column], j));
            if (takesNotation(occ, o, k, Spr_GetText(list, u[L::KouhoSentaku], j)) &&
                document.replaceOccurrence(engine, k))
                ++result.replaced;
            else
                ++result.skipped;
        } else {
            occ.setValue(o[L::KaishiIchi], k, QString::number(at.start + engine.glngHitShift));
        }
        ++j;
        document.setProgressValue(k);
    }
    // Ticked rows whose place lies beyond the last occurrence found none either.
    for (; !result.stopped && j <= listRows; ++j)
        if (ticked(list, u, j)) ++result.skipped;
    document.setProgressValue(0);
}

// After the walk: the used-term list rebuilt in the window's order, the counters' moves noted.
void rebuild(HitEngine &engine, UsedListDocument &document, const std::array<int32_t, 4> &before,
             UsedListWalkResult &result)
{
    UsedListWindow window{document.occurrenceList(), document.termList(), document.window(), document.optSelect()};
    Comm_BuildUsedList(engine.config(), window);
    const std::array<int32_t, 4> after = countersOf(engine);
    for (std::size_t c = 0; c < after.size(); ++c) result.classMoves[c] = after[c] - before[c];
}

// The skipped places, once at the end of the walk.
void report(host::Prompter &prompter, const UsedListWalkResult &result)
{
    if (result.skipped > 0) prompter.ask(Run_SkippedMessage(result.skipped));
}

}  // namespace

UsedListWalkResult UsedList_Replace(HitEngine &engine, host::Prompter &prompter, grid::GridModel &list,
                                    UsedListDocument &document)
{
    UsedListWalkResult result;
    const SplitClassSums sums = document.splitClassSums();
    // Totals without a value: no split term check has counted the lists on show, so the moves belong to
    // the counters of the unsplit run that did (otherwise they would be carried into totals of 0 and
    // turn negative).
    const bool split = engine.config().gblnBunkatu() && sums.valid() && sums.gvarSumIro0->has_value();
    if (split) loadCounters(engine, sums);
    const std::array<int32_t, 4> before = countersOf(engine);

    walk(engine, list, document, result);
    document.showPlace(0, 0, 0);
    rebuild(engine, document, before, result);
    if (split) returnCounters(engine, sums);
    report(prompter, result);
    return result;
}

UsedListWalkResult UsedList_ReplaceW(HitEngine &engine, host::Prompter &prompter, grid::GridModel &list,
                                     UsedListDocument &document)
{
    UsedListWalkResult result;
    const std::array<int32_t, 4> before = countersOf(engine);
    walk(engine, list, document, result);
    rebuild(engine, document, before, result);
    report(prompter, result);
    return result;
}
