// DicCreate over a generated source of 100,000 entries, each with Japanese synonyms, English notations
// whose stems are written too, an explanation and a field: entries per second and peak memory; and the
// seal of such a dictionary before it is put in place.

#include "lib/dictdb/dllqv5.h"

#include "platform/btrieve/btrieve.h"

#include "platform/cp932/cp932.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 100000;

// Headwords are made unique by combining three lists (50 x 40 x 50 = 100,000 combinations).
const char *const kFront[] = {"電動", "変圧", "遮断", "整流", "絶縁", "接地", "制御", "測定", "溶接", "研削",
                              "切削", "潤滑", "摩擦", "振動", "歯車", "軸受", "油圧", "空気", "配線", "照明",
                              "蓄電", "放電", "充電", "発振", "増幅", "検出", "駆動", "減速", "締結", "鋳造",
                              "鍛造", "圧延", "焼入", "焼戻", "冷却", "加熱", "回転", "直動", "密封", "防振",
                              "耐熱", "耐圧", "高圧", "低圧", "交流", "直流", "電磁", "光電", "熱電", "静電"};
const char *const kMiddle[] = {"ﾓｰﾀ",  "ｺｲﾙ",  "ｹｰﾌﾞﾙ", "ｾﾝｻ",   "ﾊﾞﾙﾌﾞ", "ﾎﾟﾝﾌﾟ", "ﾘﾚｰ",     "ｽｲｯﾁ",  "ﾌﾞﾚｰｷ", "ｸﾗｯﾁ",
                               "ﾍﾞﾙﾄ", "ﾁｪｰﾝ", "ﾌﾟｰﾘ",  "ｼﾘﾝﾀﾞ", "ﾋﾟｽﾄﾝ", "ﾌｨﾙﾀ",  "ﾀﾞｲｵｰﾄﾞ", "ﾋｭｰｽﾞ", "ﾊﾟｯｷﾝ", "ｶﾑ",
                               "ﾉｽﾞﾙ", "ﾀﾝｸ",  "ﾌｧﾝ",   "ﾋｰﾀ",   "ﾗﾝﾌﾟ",  "ｹｰｽ",   "ｶﾊﾞｰ",    "ﾌﾚｰﾑ",  "ﾌﾟﾚｰﾄ", "ﾎﾞﾙﾄ",
                               "ﾅｯﾄ",  "ｷｰ",   "ﾋﾟﾝ",   "ﾛｰﾗ",   "ｷﾞﾔ",   "ｼｬﾌﾄ",  "ﾊﾞﾈ",     "ﾒｰﾀ",   "ﾀｲﾏ",   "ﾕﾆｯﾄ"};
const char *const kBack[] = {"装置", "機構", "部品", "回路", "系統", "方式", "要素", "端子", "機器", "素子",
                             "試験", "検査", "保全", "容量", "定格", "効率", "損失", "特性", "寿命", "強度",
                             "精度", "誤差", "温度", "圧力", "速度", "位置", "電流", "電圧", "抵抗", "出力",
                             "入力", "負荷", "周期", "振幅", "位相", "応答", "感度", "距離", "角度", "面積",
                             "重量", "密度", "硬さ", "粗さ", "剛性", "質量", "流量", "荷重", "変位", "信号"};
const char *const kEnglish[] = {"drive", "supply", "leaf",   "valve", "relay",
                                "brake", "cable",  "sensor", "pump",  "gauge"};

std::string englishWord(int i)
{
    std::string word = kEnglish[i % 10];
    for (int n = i / 10; n > 0; n /= 26) word.insert(word.begin(), static_cast<char>('a' + n % 26));
    return word;
}

// A source of the given number of entries, written in the temporary folder.
std::filesystem::path writeSource(int entries)
{
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() /
        ("diccreate-bench-" + std::to_string(getpid()) + "-" + std::to_string(entries) + ".txt");
    std::ofstream out(p, std::ios::binary);
    out << "header\r\nheader\r\n";
    for (int i = 0; i < entries; ++i) {
        const std::string japanese = std::string(kFront[i % 50]) + kMiddle[(i / 50) % 40] + kBack[(i / 2000) % 50];
        const std::string english = englishWord(i);
        std::string line = "よみ\t" + japanese + "\t12\t" + japanese + "類\\<hide>旧" + japanese + "</hide>\\\t" +
                           english + "\t3\t" + (i % 2 ? english + " unit" : "") + "\t" + (i % 2 ? "1" : "") + "\t" +
                           english + "s[1]\\" + english + "-type\\\t" + japanese +
                           "の説明。<b>要点</b>を含む百バイトほどの解説文である。\t\t\t\t\tB0106-" +
                           std::to_string(i + 1) + "\r\n";
        out << cp932::fromUtf8(line);
    }
    return p;
}

// The source of kEntries entries, written once per process.
const std::filesystem::path &sourceFile()
{
    static const std::filesystem::path path = writeSource(kEntries);
    return path;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_DicCreate100k(benchmark::State &state)
{
    const std::string source = cp932::fromUtf8(sourceFile().string());
    const std::filesystem::path dictionary = sourceFile().string() + ".qv5";
    const std::string dictionaryPath = cp932::fromUtf8(dictionary.string());
    DicCreateResult result{};
    for (auto _ : state) {
        result = DicCreateResult{};
        const int32_t code = DicCreate(0, source.c_str(), dictionaryPath.c_str(), &result);
        if (code != DicCreateOk) state.SkipWithError("DicCreate failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kEntries, benchmark::Counter::kIsRate);
    state.counters["records"] = result.JeCount + result.EjCount;
    state.counters["peak_MiB"] = static_cast<double>(peakKilobytes()) / 1024.0;
    const double sourceBytes = static_cast<double>(std::filesystem::file_size(sourceFile()));
    const double fileBytes = static_cast<double>(std::filesystem::file_size(dictionary));
    state.counters["source_MB"] = sourceBytes / 1e6;
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["file/source"] = fileBytes / sourceBytes;
    std::filesystem::remove(dictionary);
    for (const char *suffix : {"-wal", "-shm"}) std::filesystem::remove(dictionary.string() + suffix);
}

BENCHMARK(BM_DicCreate100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// What a build or a merge adds before it puts its new dictionary in place: the seal of the closed file
// (its log is already folded in by the close, so this is the open and the read of every page of its
// tables from the file alone), at two sizes.
void BM_SealFile(benchmark::State &state)
{
    const int entries = static_cast<int>(state.range(0));
    const std::filesystem::path source = writeSource(entries);
    const std::filesystem::path dictionary = source.string() + ".qv5";
    DicCreateResult result{};
    if (DicCreate(0, cp932::fromUtf8(source.string()).c_str(), cp932::fromUtf8(dictionary.string()).c_str(), &result) !=
        DicCreateOk)
        state.SkipWithError("DicCreate failed");
    for (auto _ : state) {
        if (btr::sealFile(dictionary.c_str()) != btr::status::Ok) state.SkipWithError("sealFile failed");
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(dictionary)) / 1e6;
    std::filesystem::remove(source);
    std::filesystem::remove(dictionary);
}

BENCHMARK(BM_SealFile)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(sourceFile());
    return 0;
}
