// The dictionary wrappers on the engine's hot path: one prefix look-up per character examined. Compares
// Btr_FindByPrefix (key narrowing, conversion, the record decoded into DicFields, the range re-check),
// its lean form that decodes the headword only, and the library's bare DBIO_GetFirstExtKey on the
// same keys, over a dictionary of 100,000 entries; then the growth over the dictionary's headword table
// (BtrHeadwordGrowth, the engine's loop since), and the open of a 250,000-entry dictionary to its first
// growth look-up.
#include "common/mdlBtr.h"

#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"
#include "testsupport/base/dictionary.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int kEntries = 100'000;
constexpr int kLargeEntries = 250'000;
const char16_t kChars[] = u"電子計算機回路抵抗器容量変圧整流増幅発振制御装置信号周波数位相";

struct Fixture {
    QTemporaryDir folder;
    QString path;
    std::vector<QString> terms;  // the Japanese headwords, each looked up prefix by prefix
    bool built = false;

    explicit Fixture(int entries = kEntries)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(2, 8), pick(0, int(std::size(kChars)) - 2);
        QString source = u"読み\t見出し\n二行目\n"_qs;
        for (int i = 0; i < entries; ++i) {
            QString term;
            for (int n = length(random); n > 0; --n) term += QChar(kChars[pick(random)]);
            if (i % 100 == 0) terms.push_back(term);
            QStringList columns(15);
            columns[0] = u"よみ"_qs;
            columns[1] = term;
            columns[4] = u"term"_qs + QString::number(i);
            source += columns.join(u'\t') + u'\n';
        }
        const QString sourcePath = folder.filePath(u"source.txt"_qs);
        path = folder.filePath(u"bench.qv5"_qs);
        built = testsupport::buildDictionary(cp932::fromUtf8(source.toStdString()), sourcePath.toStdString(),
                                             path.toStdString())
                    .ok();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

Fixture &largeFixture()
{
    static Fixture f(kLargeEntries);
    return f;
}

// Every prefix of the terms, made once: the growth benchmarks time the look-ups, not the strings.
std::vector<QString> prefixes(const Fixture &f)
{
    std::vector<QString> keys;
    for (const QString &term : f.terms)
        for (qsizetype n = 1; n <= term.size(); ++n) keys.push_back(term.left(n));
    return keys;
}

// Opens f's dictionary into pos; false, the benchmark skipped, when it was not built or did not open.
bool openFixture(benchmark::State &state, const Fixture &f, PosBlock &pos)
{
    if (f.built && Btr_Open(f.path, pos) == 0) return true;
    state.SkipWithError("the dictionary was not built or did not open");
    return false;
}

// Every prefix of the terms looked up as the engine's growth loop did, decoding the fields asked for
// (all of them without a mask).
void prefixLookUps(benchmark::State &state, std::optional<DicFieldMask> fieldMask)
{
    Fixture &f = fixture();
    PosBlock pos;
    if (!openFixture(state, f, pos)) return;
    DicFields fields;
    int16_t length = 0;
    int64_t lookUps = 0;
    for (auto _ : state) {
        for (const QString &term : f.terms)
            for (qsizetype n = 1; n <= term.size(); ++n) {
                benchmark::DoNotOptimize(fieldMask
                                             ? Btr_FindByPrefix(pos, fields, length, term.left(n), u"0"_qs, *fieldMask)
                                             : Btr_FindByPrefix(pos, fields, length, term.left(n), u"0"_qs));
                ++lookUps;
            }
    }
    state.SetItemsProcessed(lookUps);
    Btr_Close(pos);
}

void BM_BtrFindByPrefix(benchmark::State &state) { prefixLookUps(state, std::nullopt); }
BENCHMARK(BM_BtrFindByPrefix)->Unit(benchmark::kMillisecond);

// The lean form of the engine's growth loop: the same look-up decoding the headword only.
void BM_BtrFindByPrefixHeadwordOnly(benchmark::State &state) { prefixLookUps(state, DicFieldMidashi); }
BENCHMARK(BM_BtrFindByPrefixHeadwordOnly)->Unit(benchmark::kMillisecond);

void BM_LibraryGetFirst(benchmark::State &state)
{
    Fixture &f = fixture();
    PosBlock pos;
    std::memset(pos.Bytes, ' ', sizeof pos.Bytes);
    if (!f.built || DBIO_Open(cp932::fromUtf8(f.path.toStdString()).c_str(), pos.Bytes) != 0) {
        state.SkipWithError("the dictionary was not built or did not open");
        return;
    }
    std::vector<std::string> keys;
    for (const QString &term : f.terms)
        for (qsizetype n = 1; n <= term.size(); ++n)
            keys.push_back(cp932::fromUtf8(("0" + term.left(n)).toStdString()));
    DicRecord record;
    int16_t length = 0;
    for (auto _ : state)
        for (const std::string &key : keys)
            benchmark::DoNotOptimize(DBIO_GetFirstExtKey(pos.Bytes, &record, &length, key.c_str(), KeyJEMidashi));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
    DBIO_Close(pos.Bytes);
}
BENCHMARK(BM_LibraryGetFirst)->Unit(benchmark::kMillisecond);

// The engine's growth before the table: the lean prefix look-up through the records, and the
// headword's comparison, over the prefixes made beforehand.
void BM_GrowthThroughRecords(benchmark::State &state)
{
    Fixture &f = fixture();
    PosBlock pos;
    if (!openFixture(state, f, pos)) return;
    const std::vector<QString> keys = prefixes(f);
    const QString je = u"0"_qs;
    DicFields fields;
    int16_t length = 0;
    for (auto _ : state)
        for (const QString &key : keys)
            benchmark::DoNotOptimize(Btr_FindByPrefix(pos, fields, length, key, je, DicFieldMidashi) == 0 &&
                                     fields.Midashi.compare(key, Qt::CaseInsensitive) == 0);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
    Btr_Close(pos);
}
BENCHMARK(BM_GrowthThroughRecords)->Unit(benchmark::kMillisecond);

// The same look-ups over the headword table (each key extends the one before, as in the engine).
void BM_HeadwordGrowth(benchmark::State &state)
{
    Fixture &f = fixture();
    PosBlock pos;
    if (!openFixture(state, f, pos)) return;
    const std::vector<QString> keys = prefixes(f);
    const QString je = u"0"_qs;
    BtrHeadwordGrowth growth;
    for (auto _ : state)
        for (const QString &key : keys) {
            bool exact = false;
            benchmark::DoNotOptimize(growth.find(pos, key, je, exact));
            benchmark::DoNotOptimize(exact);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
    Btr_Close(pos);
}
BENCHMARK(BM_HeadwordGrowth)->Unit(benchmark::kMillisecond);

// A 250,000-entry dictionary (as DicCreate leaves it) opened, grown by one key, closed. The first
// iteration is the process's first open of the file.
void BM_OpenToFirstGrowth(benchmark::State &state)
{
    Fixture &f = largeFixture();
    if (!f.built) {
        state.SkipWithError("the dictionary was not built");
        return;
    }
    const QString key = f.terms.front().left(1), je = u"0"_qs;
    for (auto _ : state) {
        PosBlock pos;
        BtrHeadwordGrowth growth;
        bool exact = false;
        if (Btr_Open(f.path, pos) != 0 || !growth.find(pos, key, je, exact)) {
            state.SkipWithError("the dictionary did not open or the look-up found nothing");
            return;
        }
        Btr_Close(pos);
    }
}
BENCHMARK(BM_OpenToFirstGrowth)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
