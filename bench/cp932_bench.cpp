// Code page conversion and width narrowing at the sizes the engine uses them: a short key converted
// once per character examined, and whole documents decoded once.
#include "platform/cp932/cp932.h"
#include "platform/cp932/width.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::u16string kKey = u"電子計算機ガイドライン";  // a typical Japanese headword key

// About 1 MB of mixed Japanese and ASCII text in CP932.
std::string documentBytes()
{
    const std::u16string line =
        u"本規格は、電子計算機システムのインタフェース（Interface）について規定する。ＡＢＣ１２３\r\n";
    std::u16string text;
    while (text.size() * 2 < 1'000'000) text += line;
    return cp932::fromUtf16(text);
}

void BM_EncodeShortKey(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(cp932::fromUtf16(kKey));
}
BENCHMARK(BM_EncodeShortKey);

void BM_DecodeShortKey(benchmark::State &state)
{
    const std::string bytes = cp932::fromUtf16(kKey);
    for (auto _ : state) benchmark::DoNotOptimize(cp932::toUtf16(bytes));
}
BENCHMARK(BM_DecodeShortKey);

void BM_NarrowShortKey(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(cp932::narrow(kKey));
}
BENCHMARK(BM_NarrowShortKey);

void BM_DecodeDocument(benchmark::State &state)
{
    const std::string bytes = documentBytes();
    for (auto _ : state) benchmark::DoNotOptimize(cp932::toUtf16(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeDocument)->Unit(benchmark::kMillisecond);

void BM_EncodeDocumentUtf8(benchmark::State &state)
{
    const std::string utf8 = cp932::toUtf8(documentBytes());
    for (auto _ : state) benchmark::DoNotOptimize(cp932::fromUtf8(utf8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(utf8.size()));
}
BENCHMARK(BM_EncodeDocumentUtf8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
