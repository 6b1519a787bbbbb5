// termscan: a whole term check of one document against one dictionary without a window, printing the
// two lists the run filled, for the benchmarks and for anyone checking the engine's results.
//
//   termscan --dic DICT.qv5 --text FILE [--lang 日本語|英語] [--width 半角|全角] [--mode Ａ方式|Ｂ方式]
//            [--ebj 0|1] [--hitwithfont TRUE|FALSE] [--scan-only] [--word-memory MB]
//
// The options default to the configuration's defaults (日本語, 半角, Ａ方式, 1, TRUE); the user's own
// configuration file is neither read nor written. FILE is loaded as the text window loads a document: a
// name ending in ".rtf" (any letter case) as RTF, any other as plain text (code page 932 or UTF-8), line
// ends CR LF. A name ending in ".docx" (any letter case) is a Word document, checked paragraph by
// paragraph as the Word window checks it; its occurrence list has the Word window's columns
// (段落番号, and 開始位置 counted in the paragraph).
//
// Standard output, UTF-8: the line "# occurrences", the occurrence list (captions, then one line per
// row), the line "# terms", the used-term list; cells TAB-separated as listText.h describes (a combo as
// its items joined by " | "; TAB, CR, LF and backslash inside a cell escaped). Standard error: the time
// of the term check, the characters scanned and the look-ups made.
//
// Exit code: 0 done; 1 the document or the dictionary could not be used (message on standard error);
// 2 bad arguments. A reader of standard output that leaves early ends it by SIGPIPE (runFolder.h).
//
// --word-memory MB: the memory that a Word document, opened and checked, may take, in megabytes
// (default 1024, as in the Word window); a document whose open passes it is refused with the window's
// reason, a check that passes it stops, is undone and refused with the window's message and reason.
//
// --scan-only: the engine's scan alone (open, every start grown, each hit's candidates loaded) over the
// text the check scans (a Word document's paragraphs and cells one by one), its number of hits on
// standard output; for the benchmarks.

#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "main/config/config.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listText.h"
#include "main/engine/mdlHit.h"
#include "main/termscan/runFolder.h"
#include "main/wordwin/irowakeRunW.h"
#include "main/wordwin/wordOpenFailure.h"
#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"
#include "platform/wordlayer/checkcost.h"
#include "platform/wordlayer/document.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Option {
    const char *name;
    std::vector<std::string> values;  // allowed values, the first the default
    std::string value;
};

int usage(const char *why)
{
    if (why) std::fprintf(stderr, "termscan: %s\n", why);
    std::fprintf(stderr,
                 "usage: termscan --dic DICT.qv5 --text FILE [--lang 日本語|英語] [--width 半角|全角] "
                 "[--mode Ａ方式|Ｂ方式] [--ebj 0|1] [--hitwithfont TRUE|FALSE] [--scan-only] [--word-memory MB]\n");
    return 2;
}

void print(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
}

// The lines of grid as List_TabText makes them, in UTF-8, written in blocks of rows (a text per line,
// and its conversion, cost more than the lines themselves). Helper threads make blocks in turn with
// this one, which writes every block in order: making the lines of 100,000 rows took four times as
// long as writing them. The grid is only read meanwhile, each thread through its own ListTabLines.
void printLines(FILE *out, const grid::GridModel &grid)
{
    constexpr int32_t kBlockRows = 512;       // about 100 KB: the lists of the tests span a few blocks
    const int32_t rows = grid.maxRows() + 1;  // with the captions
    const int32_t blocks = (rows + kBlockRows - 1) / kBlockRows;
    const auto make = [&grid, rows](ListTabLines &lines, int32_t block, QByteArray &bytes) {
        bytes.resize(0);  // keeps the capacity
        const int32_t end = std::min(rows, (block + 1) * kBlockRows);
        for (int32_t row = block * kBlockRows; row < end; ++row) {
            lines.appendLineUtf8(row, bytes);
            bytes += '\n';
        }
    };

    // Each helper's blocks pass through its handoff: it fills it when empty, this thread empties it.
    struct Handoff {
        QByteArray bytes;
        bool full = false;
    };
    // The threads that take blocks in turn: up to four (three helpers made the lines three times as
    // fast), never more than the processors or the blocks.
    constexpr int32_t kMostThreads = 4;
    const auto processors = static_cast<int32_t>(std::max(1U, std::thread::hardware_concurrency()));
    const int32_t turn = std::max(1, std::min({kMostThreads, processors, blocks}));
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Handoff> handoffs(static_cast<std::size_t>(turn - 1));
    std::vector<std::thread> helpers;
    for (int32_t i = 1; i < turn; ++i) {
        helpers.emplace_back([&, i] {
            Handoff &handoff = handoffs[static_cast<std::size_t>(i - 1)];
            ListTabLines lines(grid);
            QByteArray bytes;
            for (int32_t block = i; block < blocks; block += turn) {
                make(lines, block, bytes);
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !handoff.full; });
                std::swap(bytes, handoff.bytes);
                handoff.full = true;
                changed.notify_all();
            }
        });
    }
    ListTabLines lines(grid);
    QByteArray bytes;
    for (int32_t block = 0; block < blocks; ++block) {
        if (const int32_t helper = block % turn; helper == 0) {
            make(lines, block, bytes);
        } else {
            Handoff &handoff = handoffs[static_cast<std::size_t>(helper - 1)];
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return handoff.full; });
            std::swap(bytes, handoff.bytes);
            handoff.full = false;
            changed.notify_all();
        }
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out) !=
            static_cast<std::size_t>(bytes.size()))
            endIfReaderGone();
    }
    for (std::thread &helper : helpers) helper.join();
}

// The engine's scan of the whole text and nothing else: the dictionary opened, every start tried and
// grown, the candidates of each hit loaded; no classes, marks or lists. A Word document is scanned as
// its check scans it, paragraph by paragraph, each with its mark.
int scanAlone(HitEngine &engine, const QString &dictionary, const richtext::RichTextBox &box,
              const wordlayer::Document *doc, RunFolder &folder)
{
    struct Count : ScanClient {
        ScanStop onHit() override
        {
            ++hits;
            return ScanStop::None;
        }
        int64_t hits = 0;
    } client;
    QElapsedTimer clock;
    clock.start();
    if (const int16_t status = Btr_Open(dictionary, engine.gbytPosBlock); status != 0) {
        print(stderr, u"termscan: "_qs + Msg_DbError(status) + u'\n');
        return 1;
    }
    engine.Hit_BeginRun();
    if (doc) {
        for (int paragraph = 0; paragraph < doc->paragraphCount(); ++paragraph)
            Hit_ScanText(engine, client, doc->paragraphText(paragraph));
    } else {
        Hit_ScanText(engine, client, box.Text());
    }
    Btr_Close(engine.gbytPosBlock);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("hits: %lld\n", static_cast<long long>(client.hits));
    std::fprintf(stderr, "elapsed: %.3f s\nlook-ups: %lld\n", seconds, static_cast<long long>(engine.lookUps()));
    if (std::fflush(stdout) != 0) endIfReaderGone();
    folder.remove();
    std::fflush(stderr);
    std::_Exit(0);
}

QString fromLocal(const std::string &text) { return QString::fromUtf8(text.c_str()); }

}  // namespace

// A check of a large document makes a few hundred megabytes of small objects; on a virtual machine
// every fresh 4 KiB page costs a fault that takes microseconds, a third of the run. The heap is
// therefore reserved at once, a gigabyte of address space (memory is taken only as it is used), and
// marked for transparent huge pages; blocks up to 32 MB come from it too instead of mappings of their
// own. glibc's tunable for the same is read only when a process starts, and starting the program
// again loaded every library twice. Nothing changes when the tunable is set: malloc then does it.
static void useHugePages()
{
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) return;
    constexpr int kReserve = 1 << 30;
    constexpr int kLargeBlock = 32 << 20;
    if (!mallopt(M_TOP_PAD, kReserve) || !mallopt(M_MMAP_THRESHOLD, kLargeBlock)) return;
    // Blocks until the heap grows (its free end is a few hundred kilobytes): the growth takes the
    // reserve along, and the heap then ends a gigabyte further. The blocks go back at once; the
    // reserve stays, as free() keeps M_TOP_PAD.
    constexpr int kMostBlocks = 64;
    void *blocks[kMostBlocks];
    int count = 0;
    const void *const end = sbrk(0);
    while (count < kMostBlocks && sbrk(0) == end) blocks[count++] = std::malloc(64 << 10);
    const auto grown = reinterpret_cast<uintptr_t>(sbrk(0));
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(end) + page - 1) / page * page;
    if (grown > from) madvise(reinterpret_cast<void *>(from), grown - from, MADV_HUGEPAGE);
    for (int i = 0; i < count; ++i) std::free(blocks[i]);
}

int main(int argc, char **argv)
{
    useHugePages();
    std::string dicPath, textPath;
    bool scanOnly = false;
    long long wordMemoryMb = wordlayer::kMaxCheckMemoryBytes >> 20;
    std::map<std::string, Option> options{
        {"--lang", {"--lang", {"日本語", "英語"}, {}}},
        {"--width", {"--width", {"半角", "全角"}, {}}},
        {"--mode", {"--mode", {"Ａ方式", "Ｂ方式"}, {}}},
        {"--ebj", {"--ebj", {"1", "0"}, {}}},
        {"--hitwithfont", {"--hitwithfont", {"TRUE", "FALSE"}, {}}},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--scan-only") {
            scanOnly = true;
            continue;
        }
        if (i + 1 >= argc) return usage(("missing value after " + name).c_str());
        const std::string value = argv[++i];
        if (name == "--dic") {
            dicPath = value;
        } else if (name == "--text") {
            textPath = value;
        } else if (name == "--word-memory") {
            char *end = nullptr;
            wordMemoryMb = std::strtoll(value.c_str(), &end, 10);
            if (*end != '\0' || wordMemoryMb <= 0 || wordMemoryMb > (int64_t(1) << 40))
                return usage("--word-memory takes a number of megabytes");
        } else if (auto it = options.find(name); it != options.end()) {
            const auto &allowed = it->second.values;
            if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
                return usage((name + " takes " + allowed[0] + " or " + allowed[1]).c_str());
            it->second.value = value;
        } else {
            return usage(("unknown option " + name).c_str());
        }
    }
    if (dicPath.empty() || textPath.empty()) return usage("--dic and --text are needed");
    for (auto &[name, option] : options)
        if (option.value.empty()) option.value = option.values[0];

    // The boxes of the run and of the hit buffer are QTextDocuments; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // A configuration of its own, in a folder that goes with the program's end, so the user's file and
    // data folder are never touched. It lies in the scratch place, a memory file system when there is
    // one: every value the configuration's start writes is an atomic rewrite with two syncs, and on a
    // disk those 27 rewrites took half of a small check's time.
    RunFolder folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "termscan: no temporary folder for the configuration\n");
        return 1;
    }
    const QString iniFile = folder.filePath(u"TERMAQV5.INI"_qs);
    Api_WriteIni(u"Path"_qs, u"INSTPATH"_qs, folder.filePath(u"data"_qs), iniFile);
    MainConfig config(iniFile);
    config.startUp(Api_ProgramFolder());
    config.setJE(fromLocal(options["--lang"].value));
    config.setZenHan(fromLocal(options["--width"].value));
    config.setHitModeE(fromLocal(options["--mode"].value));
    config.setHitModeEBJ(fromLocal(options["--ebj"].value));
    config.setHitWithFont(fromLocal(options["--hitwithfont"].value));

    const QString dictionary = QString::fromLocal8Bit(dicPath.c_str());
    if (!Api_IsDicPathOk(dictionary)) {
        print(stderr, u"termscan: 辞書の選択が不正です。 ("_qs + dictionary + u")\n"_qs);
        return 1;
    }
    const QString document = QString::fromLocal8Bit(textPath.c_str());
    const bool word = document.right(5).toLower() == u".docx";
    richtext::RichTextBox box;
    wordlayer::Document doc;
    doc.setMaxMemoryBytes(static_cast<qint64>(wordMemoryMb) << 20);
    if (word) {
        if (const wordlayer::OpenStatus status = doc.open(document); status != wordlayer::OpenStatus::Ok) {
            // The Word window's reason, on one line.
            print(stderr, u"termscan: "_qs + document + u": "_qs +
                              Word_OpenFailureText(status, doc).replace(u'\n', u' ') + u'\n');
            return 1;
        }
    } else {
        const bool rtf = document.right(4).toLower() == u".rtf";
        if (const richtext::FileResult loaded =
                box.LoadFile(document, rtf ? richtext::FileType::RTF : richtext::FileType::Text);
            !loaded) {
            print(stderr, u"termscan: "_qs + loaded.message + u'\n');
            return 1;
        }
    }

    HitEngine engine(config);
    engine.Hit_LoadParticles();
    if (scanOnly) return scanAlone(engine, dictionary, box, word ? &doc : nullptr, folder);
    grid::GridModel vaSpread1, vaSpread2;
    IrowakeWindow window;
    const int64_t lookUpsBefore = engine.lookUps();
    QElapsedTimer clock;
    clock.start();
    QString tooLarge;
    const IrowakeResult result =
        word ? Irowake_CheckWordDocument(engine, dictionary, doc, vaSpread1, vaSpread2, window, &tooLarge)
             : Irowake_CheckDocument(engine, dictionary, box, vaSpread1, vaSpread2, window);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (result.status != 0) {
        print(stderr, u"termscan: "_qs + Msg_DbError(result.status) + u'\n');
        return 1;
    }
    if (!tooLarge.isEmpty()) {
        // The Word window's message and its reason, on one line.
        print(stderr, u"termscan: "_qs + document + u": "_qs + Word_CheckTooLarge + u' ' + tooLarge + u'\n');
        return 1;
    }

    // Row by row: the lists of a large document make a text of hundreds of megabytes.
    std::fputs("# occurrences\n", stdout);
    printLines(stdout, vaSpread1);
    std::fputs("# terms\n", stdout);
    printLines(stdout, vaSpread2);
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) endIfReaderGone();
    std::fprintf(stderr, "elapsed: %.3f s\ncharacters: %d\nlook-ups: %lld\n", seconds, result.glngTextChars,
                 static_cast<long long>(engine.lookUps() - lookUpsBefore));
    if (!written) {
        std::fprintf(stderr, "termscan: the lists could not be written\n");
        return 1;
    }
    // The document, the grids and the dictionary's state go with the process: freeing them one by one
    // took a tenth of the run. Only the configuration folder needs removing.
    folder.remove();
    std::fflush(stderr);
    std::_Exit(0);
}
