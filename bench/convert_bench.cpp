// DictBuild's source conversion on a source of 100,000 entries: the sheet's tab text with its marks,
// the narrowing, and ConvertSource end to end on a tab-separated text source.

#include "tools/dictbuild/clsNarrow.h"
#include "tools/dictbuild/sourceConvert.h"

#include "platform/cp932/cp932.h"
#include "platform/excel/xlsbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 100'000;

// One entry as a source holds it: reading, notation, synonyms, English notation, explanation; every
// tenth entry lacks its English notation.
QStringList entry(int i)
{
    // Fifteen columns, as the source layout expects; only 0, 1, 3, 4 and 9 are filled, and the
    // rest stay empty.
    QStringList cells(15);
    cells[0] = QStringLiteral("でんしけいさんき%1").arg(i);
    cells[1] = QStringLiteral("電子計算機ＡＢＣ%1").arg(i);
    cells[3] = QStringLiteral("コンピュータ～%1").arg(i);
    if (i % 10) cells[4] = QStringLiteral("electronic computer %1").arg(i);
    cells[9] = QStringLiteral("データを処理する装置。“計算”を行う。");
    return cells;
}

excel::FirstSheet &sheet()
{
    // The sheet is built once, on first use, and every benchmark shares it. Row 1 holds the title,
    // and entry i goes to row i+3 with 1-based columns, so cells[4] lands in column 5.
    static excel::FirstSheet s = [] {
        excel::FirstSheet out;
        out.setText(1, 1, QStringLiteral("QV5辞書ソース"));
        for (int i = 0; i < kEntries; ++i) {
            const QStringList cells = entry(i);
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty()) out.setText(i + 3, c + 1, cells[c]);
        }
        return out;
    }();
    return s;
}

void BM_SheetMarksAndTabText(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration marks a fresh copy, so marks never pile up in the shared sheet; the copy
        // is part of the timed work.
        excel::FirstSheet copy = sheet();
        // Columns 2 and 5 hold the notation and the English notation. Every tenth entry has no
        // English notation and gets a mark: entry 0 sits on row 3 and receives "*?!3".
        for (int32_t row = 3; row <= copy.lastRow(); ++row)
            for (const int32_t col : {2, 5})
                if (copy.text(row, col).trimmed().isEmpty()) copy.setText(row, col, QStringLiteral("*?!%1").arg(row));
        benchmark::DoNotOptimize(copy.tabText());
    }
}
BENCHMARK(BM_SheetMarksAndTabText)->Unit(benchmark::kMillisecond);

void BM_NarrowWholeText(benchmark::State &state)
{
    // The tab text is CP932, so it is decoded before narrowing; the bytes processed below count
    // these CP932 bytes, not UTF-16 units.
    const QByteArray bytes = sheet().tabText();
    const QString text =
        QString::fromStdU16String(cp932::toUtf16(std::string_view(bytes.constData(), size_t(bytes.size()))));
    const auto narrow = Api_NarrowInit();
    for (auto _ : state) benchmark::DoNotOptimize(narrow->Conv_Narrow(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_NarrowWholeText)->Unit(benchmark::kMillisecond);

void BM_ConvertTextSource(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.txt"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(sheet().tabText());
    file.close();
    const auto narrow = Api_NarrowInit();
    // The output folder is passed with a trailing slash, so each run writes into the temporary
    // directory next to the source.
    for (auto _ : state) benchmark::DoNotOptimize(ConvertSource(source, dir.path() + u'/', 1, *narrow));
    // file.size() still reports the written source's size after the close, so throughput is
    // measured per source byte.
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}
BENCHMARK(BM_ConvertTextSource)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
