// ﾋｯﾄ確認 of the Word window over a long occurrence list: the sort into document order and the halving
// search, each probe asking the document for one paragraph's start; beside it the header sort of
// 使用箇所 alone, the same sort without the search. The rows
// are 100,000 occurrences over the paragraphs of the Word window's test document, in the order a term
// check leaves them (by term, not by place).
#include "common/mdlSpr.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"
#include "main/wordwin/wordPlaces.h"
#include "platform/grid/gridmodel.h"
#include "platform/wordlayer/document.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using L = ListColumn;

constexpr int32_t kRows = 100'000;

wordlayer::Document &document()
{
    static wordlayer::Document doc;
    if (!doc.isOpen()) doc.open(QString::fromUtf8(TERMA_SOURCE_DIR) + u"/main/wordwin/tests/data/fixture.docx"_s);
    return doc;
}

// kRows occurrences spread over the paragraphs, 3 characters each, in a shuffled order.
void fill(grid::GridModel &hits)
{
    HitListRow_SetUp(hits, DocWindow::Word);
    const ListCols c(hits);
    const int32_t paragraphs = document().paragraphCount();
    std::vector<int32_t> order(kRows);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    hits.setMaxRows(kRows);
    for (int32_t r = 1; r <= kRows; ++r) {
        const int32_t i = order[static_cast<std::size_t>(r - 1)];
        hits.setValue(c[L::DanrakuNo], r, QString::number(1 + i % paragraphs));
        hits.setValue(c[L::KaishiIchi], r, QString::number(i / paragraphs * 4));
        hits.setValue(c[L::YougoNagasa], r, u"3"_s);
    }
}

// The first ﾋｯﾄ確認 after a run: the sort and the search.
void BM_HitCheckAfterARun(benchmark::State &state)
{
    grid::GridModel hits;
    int32_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(hits);
        state.ResumeTiming();
        found = Word_FindHitRow(document(), hits, 20);
    }
    benchmark::DoNotOptimize(found);
}

// The next ﾋｯﾄ確認: the list is in document order already.
void BM_HitCheckAgain(benchmark::State &state)
{
    grid::GridModel hits;
    fill(hits);
    Word_FindHitRow(document(), hits, 20);
    int32_t caret = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Word_FindHitRow(document(), hits, caret));
        caret = (caret + 7) % 48;
    }
}

// The header click on 使用箇所: the same sort into document order.
void BM_HeaderSortOfThePlaceColumn(benchmark::State &state)
{
    grid::GridModel hits;
    int16_t order = 2;
    for (auto _ : state) {
        state.PauseTiming();
        fill(hits);
        order = 2;
        state.ResumeTiming();
        Grid_HeaderSort(hits, DocWindow::Word, ListKind::Occurrences, ListCols(hits)[L::Shiyou], order);
    }
}

BENCHMARK(BM_HitCheckAfterARun)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HitCheckAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderSortOfThePlaceColumn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
