// The record manager on a dictionary-sized file: 400,000 records shaped like dictionary records (a
// 215-byte fixed part, random Japanese CP932 headwords of 2 to 10 characters, the six keys of the
// dictionary's creation buffer). Measures the insert rate, the time from open to the first look-up
// (the key's in-memory index is built then, and the records are read in one scan), the same for an
// open that finds the state kept from the last close, get-greater-or-equal on key 5 with random
// prefixes, get-next scans, and the same look-up as a plain SQLite prepared index seek.
//
// The file is built once per run in $TMPDIR (or /tmp) and removed at the end.

#include "platform/btrieve/btrieve.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// BTRIEVE_BENCH_RECORDS overrides the size, for quick runs.
const int kRecords = [] {
    const char *n = std::getenv("BTRIEVE_BENCH_RECORDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 400000;
}();
constexpr std::size_t kFixed = 215, kJE = 201, kNo = 202, kTyp = 209, kHide = 210;

std::string benchPath()
{
    const char *tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/btrieve_bench_" + std::to_string(getpid()) + ".qv5";
}

std::vector<unsigned char> dictionarySpec()
{
    std::vector<unsigned char> b(528, 0);
    auto put16 = [&](std::size_t at, uint16_t v) {
        b[at] = static_cast<unsigned char>(v);
        b[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    put16(0, 215);
    put16(2, 4096);
    put16(4, 6);
    put16(10, 9);
    const uint16_t segments[8][3] = {{1, 201, 0x0503}, {202, 9, 0x0103}, {202, 10, 0x0103}, {202, 1, 0x0113},
                                     {210, 1, 0x0103}, {203, 7, 0x0103}, {202, 1, 0x0113},  {1, 201, 0x0503}};
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 3; ++j) put16(16 + 16 * i + 2 * j, segments[i][j]);
    }
    return b;
}

// One double-byte CP932 character: kanji of level 1 (lead 0x88-0x9F), hiragana or katakana. Trail
// bytes include 0x41-0x5A and 0x61-0x7A, so case folding of trail bytes takes part.
void appendCharacter(std::string &s, std::mt19937 &rng)
{
    const unsigned kind = rng() % 4;
    unsigned lead, trail;
    if (kind < 2) {
        lead = 0x89 + rng() % 0x17;
        trail = 0x40 + rng() % 0xBC;
        if (trail >= 0x7F) ++trail;
    } else if (kind == 2) {
        lead = 0x82;
        trail = 0x9F + rng() % 0x53;
    } else {
        lead = 0x83;
        trail = 0x40 + rng() % 0x56;
        if (trail >= 0x7F) ++trail;
    }
    s += static_cast<char>(lead);
    s += static_cast<char>(trail);
}

std::string randomHeadword(std::mt19937 &rng)
{
    std::string h;
    const int n = 2 + static_cast<int>(rng() % 9);
    for (int i = 0; i < n; ++i) appendCharacter(h, rng);
    return h;
}

std::string recordFor(const std::string &headword, int number, std::mt19937 &rng)
{
    std::string r(kFixed, '\0');
    std::memcpy(r.data(), headword.data(), headword.size());
    r[kJE] = '0';
    char no[16];
    std::snprintf(no, sizeof no, "%07d", number % 10000000);
    std::memcpy(&r[kNo], no, 7);
    r[kTyp] = static_cast<char>('0' + rng() % 2);
    r[kHide] = '0';
    r[211] = '1';
    r[212] = '2';
    r[214] = '0';
    return r;
}

struct Block {
    char bytes[btr::kPositionBlockSize];
    int16_t open(const std::string &path)
    {
        std::string key = path;
        uint16_t length = 0;
        return btr::call(btr::Op::Open, bytes, nullptr, length, key.data(), 0);
    }
    int16_t close()
    {
        uint16_t length = 0;
        return btr::call(btr::Op::Close, bytes, nullptr, length, nullptr, 0);
    }
    int16_t insert(std::string &record)
    {
        uint16_t length = static_cast<uint16_t>(record.size());
        char key[256];
        return btr::call(btr::Op::Insert, bytes, record.data(), length, key, -1);
    }
    int16_t read(btr::Op op, char *key, int keyNumber)
    {
        uint16_t length = sizeof data;
        return btr::call(op, bytes, data, length, key, static_cast<int16_t>(keyNumber));
    }
    char data[3925];
};

// Shared by all benchmarks: the file, the headwords in it and the look-up prefixes.
struct Fixture {
    std::string path = benchPath();
    std::vector<std::string> headwords;
    std::vector<std::string> prefixes;  // "0" + 1 to 4 characters of an existing headword, or random
    double buildSeconds = 0;
    std::size_t fileBytes = 0;

    Fixture()
    {
        std::mt19937 rng(42);
        std::vector<unsigned char> spec = dictionarySpec();
        uint16_t length = static_cast<uint16_t>(spec.size());
        std::string key = path;
        if (btr::call(btr::Op::Create, nullptr, spec.data(), length, key.data(), 0) != 0) std::abort();
        Block b;
        if (b.open(path) != 0) std::abort();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRecords; ++i) {
            headwords.push_back(randomHeadword(rng));
            std::string r = recordFor(headwords.back(), i / 4 + 1, rng);
            if (b.insert(r) != 0) std::abort();
        }
        buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        b.close();
        fileBytes = std::filesystem::file_size(path);
        for (int i = 0; i < 100000; ++i) {
            std::string p = "0";
            if (i % 4 == 3) {
                appendCharacter(p, rng);  // mostly misses, as most start positions of a text are
            } else {
                const std::string &h = headwords[rng() % headwords.size()];
                p += h.substr(0, 2 * (1 + rng() % std::min<std::size_t>(4, h.size() / 2)));
            }
            prefixes.push_back(p);
        }
    }
    ~Fixture()
    {
        for (const char *suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Bytes in use from the heap and from blocks mapped on their own (large ones are).
std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// As if another process had written: the state kept from the last close no longer matches the file,
// so the next open reads it from SQLite. Only while the file is closed.
void forgetKeptState(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "UPDATE meta SET value = value + 1 WHERE name = 'stamp'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_BuildFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) state.SetIterationTime(f.buildSeconds);
    state.counters["records"] = kRecords;
    state.counters["inserts_per_s"] = kRecords / f.buildSeconds;
    state.counters["file_MB"] = double(f.fileBytes) / 1e6;
}
BENCHMARK(BM_BuildFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// One more record into the full file (inserts gather in batches of up to 5,000), with key 5's index
// built in memory.
void BM_Insert(benchmark::State &state)
{
    Fixture &f = fixture();
    Block b;
    b.open(f.path);
    char key[256] = "0";
    b.read(btr::Op::GetGreaterOrEqual, key, 5);
    std::mt19937 rng(7);
    int n = kRecords;
    for (auto _ : state) {
        std::string r = recordFor(randomHeadword(rng), ++n / 4, rng);
        if (b.insert(r) != 0) state.SkipWithError("insert failed");
    }
    b.close();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Insert)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Open, the first look-up on key 5 (which builds key 5's index and reads every record from SQLite),
// close. heap_MB: the state built, index and records.
void BM_OpenToFirstLookup(benchmark::State &state)
{
    Fixture &f = fixture();
    std::size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An open that finds the kept state stale drops it; closed unread, the file keeps none.
        forgetKeptState(f.path);
        {
            Block empty;
            empty.open(f.path);
            empty.close();
        }
        const std::size_t before = heapInUse();
        state.ResumeTiming();
        Block b;
        if (b.open(f.path) != 0) state.SkipWithError("open failed");
        char key[256] = {};
        std::memcpy(key, f.prefixes[0].data(), f.prefixes[0].size());
        if (b.read(btr::Op::GetGreaterOrEqual, key, 5) != 0) state.SkipWithError("look-up failed");
        heap = heapInUse() - before;
        b.close();
    }
    state.counters["heap_MB"] = double(heap) / 1e6;
}
BENCHMARK(BM_OpenToFirstLookup)->Iterations(5)->Unit(benchmark::kMillisecond);

// Close, open again and the first look-up, with the state kept from the last close.
void BM_ReopenToFirstLookup(benchmark::State &state)
{
    Fixture &f = fixture();
    Block b;
    b.open(f.path);
    char key[256] = "0";
    b.read(btr::Op::GetGreaterOrEqual, key, 5);
    b.close();
    for (auto _ : state) {
        if (b.open(f.path) != 0) state.SkipWithError("open failed");
        std::memcpy(key, f.prefixes[0].data(), f.prefixes[0].size() + 1);
        if (b.read(btr::Op::GetGreaterOrEqual, key, 5) != 0) state.SkipWithError("look-up failed");
        b.close();
    }
}
BENCHMARK(BM_ReopenToFirstLookup)->Iterations(20)->Unit(benchmark::kMillisecond);

// Memory of the in-memory indexes of the two 201-byte headword keys (0 and 5).
void BM_HeadwordIndexMemory(benchmark::State &state)
{
    Fixture &f = fixture();
    std::size_t heap = 0;
    for (auto _ : state) {
        Block b;
        b.open(f.path);
        char key[256] = "0";
        b.read(btr::Op::GetGreaterOrEqual, key, 5);  // builds key 5 (and caches one record)
        const std::size_t before = heapInUse();
        key[0] = 0;
        b.read(btr::Op::GetGreaterOrEqual, key, 0);  // builds key 0
        heap = heapInUse() - before;
        b.close();
    }
    state.counters["key0_index_MB"] = double(heap) / 1e6;
    state.counters["bytes_per_record"] = double(heap) / kRecords;
}
BENCHMARK(BM_HeadwordIndexMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Get greater or equal on key 5 with random prefixes; arg 1: every record already read (the steady
// state of a term check), arg 0: right after an open that found no kept state (the first reads of a
// large file go through SQL).
void BM_GetGreaterOrEqualKey5(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool warm = state.range(0) == 1;
    Block b;
    b.open(f.path);
    char key[256] = "0";
    b.read(btr::Op::GetGreaterOrEqual, key, 5);
    if (warm) {
        // Enough reads for the record manager to build key 5's index (a thirty-second of the records'
        // number goes through SQL before), so that every record is read.
        const std::size_t reads = std::max(f.prefixes.size(), f.headwords.size() / 32 + 1);
        for (std::size_t r = 0; r < reads; ++r) {
            const std::string &p = f.prefixes[r % f.prefixes.size()];
            std::memset(key, 0, sizeof key);
            std::memcpy(key, p.data(), p.size());
            b.read(btr::Op::GetGreaterOrEqual, key, 5);
        }
    }
    std::size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        if (!warm && i == f.prefixes.size()) {
            state.PauseTiming();
            b.close();
            forgetKeptState(f.path);
            b.open(f.path);
            std::memcpy(key, "0", 2);
            b.read(btr::Op::GetGreaterOrEqual, key, 5);
            i = 0;
            state.ResumeTiming();
        }
        const std::string &p = f.prefixes[i++ % f.prefixes.size()];
        std::memset(key, 0, sizeof key);
        std::memcpy(key, p.data(), p.size());
        found += b.read(btr::Op::GetGreaterOrEqual, key, 5) == 0;
    }
    benchmark::DoNotOptimize(found);
    b.close();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetGreaterOrEqualKey5)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

// The engine's walk: at every character of a text, grow the key one character at a time while some
// headword starts with it (get-greater-or-equal on key 5, then a prefix test of the key returned).
// The text is made of the file's headwords (seven in ten) and random characters between them.
void BM_EngineWalkKey5(benchmark::State &state)
{
    Fixture &f = fixture();
    std::mt19937 rng(11);
    std::string text;
    while (text.size() < 200000) {
        if (rng() % 10 < 7)
            text += f.headwords[rng() % f.headwords.size()];
        else
            appendCharacter(text, rng);
    }
    Block b;
    b.open(f.path);
    char key[256] = "0";
    b.read(btr::Op::GetGreaterOrEqual, key, 5);
    auto walk = [&] {
        int64_t lookups = 0;
        for (std::size_t start = 0; start + 2 <= text.size(); start += 2) {
            for (std::size_t length = 2; start + length <= text.size() && length < 200; length += 2) {
                std::memset(key, 0, sizeof key);
                key[0] = '0';
                std::memcpy(key + 1, text.data() + start, length);
                ++lookups;
                if (b.read(btr::Op::GetGreaterOrEqual, key, 5) != 0) break;
                bool prefix = true;  // the returned key starts with the grown one, letters folded
                for (std::size_t i = 0; i < length && prefix; ++i) {
                    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
                    prefix = fold(static_cast<unsigned char>(key[1 + i])) ==
                             fold(static_cast<unsigned char>(text[start + i]));
                }
                if (!prefix) break;
            }
        }
        return lookups;
    };
    walk();  // the records met are read once from SQLite
    int64_t lookups = 0;
    for (auto _ : state) lookups += walk();
    b.close();
    state.SetItemsProcessed(lookups);
    state.counters["text_KB"] = double(text.size()) / 1e3;
}
BENCHMARK(BM_EngineWalkKey5)->Unit(benchmark::kMillisecond);

// Get next on key 5 after a look-up at a random prefix, 100 records a scan.
void BM_GetNextScan(benchmark::State &state)
{
    Fixture &f = fixture();
    Block b;
    b.open(f.path);
    char key[256] = "0";
    b.read(btr::Op::GetGreaterOrEqual, key, 5);
    // The whole file once, so that the figure is the read path and not the first fetch of each record.
    while (b.read(btr::Op::GetNext, key, 5) == 0) {
    }
    std::size_t i = 0;
    int64_t reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string &p = f.prefixes[i++ % f.prefixes.size()];
        std::memset(key, 0, sizeof key);
        std::memcpy(key, p.data(), p.size());
        b.read(btr::Op::GetGreaterOrEqual, key, 5);
        state.ResumeTiming();
        for (int n = 0; n < 100; ++n) reads += b.read(btr::Op::GetNext, key, 5) == 0;
    }
    b.close();
    state.SetItemsProcessed(reads);
}
BENCHMARK(BM_GetNextScan)->Unit(benchmark::kMicrosecond);

// The same look-up as a plain SQLite prepared statement over the file's key table: seek the first key
// 5 value at or after the folded prefix and read the record it names.
void BM_SqliteIndexSeekKey5(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT r.data FROM keys k JOIN records r ON r.id = k.id"
                       " WHERE k.keyno = 5 AND k.value >= ?1 ORDER BY k.value, k.id LIMIT 1",
                       -1, &s, nullptr);
    std::vector<std::string> folded;
    for (std::string p : f.prefixes) {
        for (std::size_t i = 1; i < p.size(); ++i)
            if (p[i] >= 'A' && p[i] <= 'Z') p[i] = static_cast<char>(p[i] + 32);
        folded.push_back(p);
    }
    std::size_t i = 0;
    int found = 0;
    char data[3925];
    for (auto _ : state) {
        const std::string &p = folded[i++ % folded.size()];
        sqlite3_bind_blob(s, 1, p.data(), static_cast<int>(p.size()), SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) {
            std::memcpy(data, sqlite3_column_blob(s, 0), static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            ++found;
        }
        sqlite3_reset(s);
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(data);
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteIndexSeekKey5)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
