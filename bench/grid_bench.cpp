// The grid model at the size of a long document's occurrence list: 50,000 rows of 17 columns.

#include "bench/processMemory.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridmodel.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <random>

namespace {

constexpr int kRows = 50'000;
constexpr int kCols = 17;

// Columns as the occurrence list has them: buttons, text, integers, combos and a check box.
void design(grid::GridModel &g)
{
    g.setMaxCols(kCols);
    for (int c = 1; c <= kCols; ++c) g.setCaption(c, QStringLiteral("列%1").arg(c));
    grid::CellFormat button, integer, check;
    button.type = grid::CellType::Button;
    button.buttonCaption = QStringLiteral("確認");
    integer.type = grid::CellType::Integer;
    check.type = grid::CellType::CheckBox;
    g.setColumnFormat(1, button);
    for (int c : {9, 10, 14, 17}) g.setColumnFormat(c, integer);
    g.setColumnFormat(12, check);
}

// Fills every row as a term check does: plain values, then three combo cells with their own items.
void fill(grid::GridModel &g, unsigned seed)
{
    std::mt19937 random(seed);
    const QStringList terms = {QStringLiteral("電子計算機"), QStringLiteral("記憶装置"), QStringLiteral("演算"),
                               QStringLiteral("入出力"),     QStringLiteral("制御装置"), QStringLiteral("周辺機器")};
    g.setRedraw(false);
    g.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        const QString term = terms[random() % terms.size()];
        g.setValue(2, r, QStringLiteral("前の文脈の文字列です"));
        g.setValue(3, r, term);
        g.setValue(5, r, QStringLiteral("JIS X 0001"));
        g.setValue(8, r, QStringLiteral("後の文脈の文字列"));
        g.setValue(9, r, QString::number(random() % 1'000'000));
        g.setValue(10, r, QString::number(term.size()));
        g.setValue(12, r, QStringLiteral("1"));
        g.setValue(14, r, QString::number(random() % 4));
        g.setValue(17, r, QString::number(r));
        for (int c : {11, 15, 16}) {
            g.setCellType(c, r, grid::CellType::Combo);
            g.setComboItems(c, r,
                            QStringLiteral("[JIS]           ") + term + QStringLiteral("\t[ISO]           ") + term);
            g.setComboEditable(c, r, true);
            g.setValue(c, r, QStringLiteral("0"));
        }
    }
    g.setRedraw(true);
}

void BM_Fill(benchmark::State &state)
{
    for (auto _ : state) {
        grid::GridModel g;
        design(g);
        fill(g, 1);
        benchmark::DoNotOptimize(g.maxRows());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

// A term check adds one row per hit: the grid grows by one row 50,000 times.
void BM_AppendRows(benchmark::State &state)
{
    for (auto _ : state) {
        grid::GridModel g;
        design(g);
        for (int r = 1; r <= kRows; ++r) {
            g.setMaxRows(r);
            g.setValue(3, r, QStringLiteral("電子計算機"));
            g.setValue(9, r, QString::number(r));
        }
        benchmark::DoNotOptimize(g.maxRows());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AppendRows)->Unit(benchmark::kMillisecond);

void BM_SortFourKeys(benchmark::State &state)
{
    grid::GridModel g;
    design(g);
    const grid::SortKey keys[] = {{3, grid::SortOrder::Ascending},
                                  {14, grid::SortOrder::Ascending},
                                  {9, grid::SortOrder::Ascending},
                                  {17, grid::SortOrder::Ascending}};
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fill(g, seed++);  // unsorted rows for every pass
        state.ResumeTiming();
        g.sortRows(keys);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortFourKeys)->Unit(benchmark::kMillisecond);

void BM_SaveListFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.sp1"));
    grid::GridModel g;
    design(g);
    fill(g, 1);
    long rise = 0;
    for (auto _ : state) {
        Bench_ResetPeak();
        const long before = Bench_StatusKb("VmRSS:");
        if (!grid::saveListFile(g, path, QStringLiteral("occurrence-list"))) state.SkipWithError("save failed");
        rise = std::max(rise, Bench_StatusKb("VmHWM:") - before);
    }
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    // What the save held beside the grid: the rise of the peak resident memory over it.
    state.counters["peak_rise_MB"] = double(rise) / 1024;
}
BENCHMARK(BM_SaveListFile)->Unit(benchmark::kMillisecond);

void BM_LoadListFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.sp1"));
    {
        grid::GridModel g;
        design(g);
        fill(g, 1);
        grid::saveListFile(g, path, QStringLiteral("occurrence-list"));
    }
    grid::GridModel target;
    for (auto _ : state) {
        if (!grid::loadListFile(target, path, QStringLiteral("occurrence-list"))) state.SkipWithError("load failed");
    }
    state.counters["rows"] = target.maxRows();
}
BENCHMARK(BM_LoadListFile)->Unit(benchmark::kMillisecond);

// Occurrence rows as the term check writes them, 300 terms over the 50,000 rows, each later row of a
// term built from the term's first row: its combo cells pasted (cells, the way before whole rows could
// be pasted) or the whole row pasted (rows); then the row's own context, start and term-row number
// (copies of the context, or pieces of the text with the rows). Reports the heap bytes a row costs.
void occurrenceRows(benchmark::State &state, bool wholeRows)
{
    const QString text = QStringLiteral("文書の本文に用語が並ぶ。").repeated(10'000);
    constexpr int kTerms = 300;
    double bytesPerRow = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        {
            grid::GridModel g;
            design(g);
            g.setRedraw(false);
            std::vector<grid::RowCopy> rows(kTerms);
            std::vector<std::vector<grid::CellCopy>> combos(kTerms);
            std::vector<QString> termRows;
            for (int t = 1; t <= kTerms; ++t) termRows.push_back(QString::number(t));
            for (int r = 1; r <= kRows; ++r) {
                g.setMaxRows(r);
                const int t = static_cast<int>((r * 7919LL) % kTerms);
                const QString term = QStringLiteral("用語%1").arg(t);
                if (wholeRows && rows[t]) {
                    g.pasteRow(r, rows[t]);
                } else {
                    g.setValue(3, r, term);
                    g.setValue(5, r, QStringLiteral("JIS X 0001"));
                    g.setValue(10, r, QString::number(term.size()));
                    g.setValue(12, r, QStringLiteral("1"));
                    g.setValue(14, r, QString::number(t % 4));
                    const int comboCols[] = {11, 15, 16};
                    for (int i = 0; i < 3; ++i) {
                        const int c = comboCols[i];
                        if (!combos[t].empty()) {
                            g.pasteCell(c, r, combos[t][i]);
                            continue;
                        }
                        g.setCellType(c, r, grid::CellType::Combo);
                        g.setComboItems(c, r, QStringLiteral("[JIS] ") + term + QStringLiteral("\t[ISO] ") + term);
                        g.setComboEditable(c, r, true);
                        g.setValue(c, r, QStringLiteral("0"));
                    }
                    if (combos[t].empty())
                        for (int c : comboCols) combos[t].push_back(g.copyCell(c, r));
                    if (wholeRows) rows[t] = g.copyRow(r);
                }
                const int at = r * 3 % 100'000;
                g.setValue(9, r, QString::number(at));
                if (!wholeRows) {
                    g.setValue(2, r, text.mid(at, 21));
                    g.setValue(8, r, text.mid(at + 25, 20));
                    g.setValue(17, r, QString::number(t + 1));
                    continue;
                }
                // As the term check now writes them: pieces of the text, one term-row number a term.
                g.setValuePiece(2, r, text, at, 21);
                g.setValuePiece(8, r, text, at + 25, 20);
                g.setValue(17, r, termRows[t]);
            }
            state.PauseTiming();
            bytesPerRow = double(mallinfo2().uordblks - before) / kRows;
            state.ResumeTiming();
        }
    }
    state.counters["bytes_per_row"] = bytesPerRow;
    state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_OccurrenceRowsPastedCells(benchmark::State &state) { occurrenceRows(state, false); }
void BM_OccurrenceRowsPastedRows(benchmark::State &state) { occurrenceRows(state, true); }
BENCHMARK(BM_OccurrenceRowsPastedCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccurrenceRowsPastedRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
