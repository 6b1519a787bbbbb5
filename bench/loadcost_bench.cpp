// loadcost_bench: what a document costs in memory once the box has loaded it, beside what the loader
// estimated from its bytes. Each shape is generated at the given size, written to a file and loaded
// through RichTextBox::LoadFile in child processes of their own: an RTF file once only read (the file
// and the reader's result, held together), then once into a box alone (as termscan loads), once into
// a box shown in a view during the load (as the text window loads, Qt's layout included) and once
// into a box shown after the load, the heap having given back what the load let go of (the document
// and its layout alone). Prints the estimate, whether the loader admitted the file, the peak resident
// memory each added, what it left resident and what of that the heap holds in use, and the time.
//
//   loadcost_bench [--mb N] [--shape NAME]... [--file PATH]... [--no-view] [--estimate-only]
//                  [--own | --no-limit]
//
// The shapes: ordinary Japanese text and RTF, texts of long paragraphs or of one line, a text of empty
// lines, RTF of many bold runs, of many groups, of empty paragraphs, of one line, of a large font or
// colour table, of many fonts or colours each used, and a checked document saved by the text window,
// its hits in one paragraph or in paragraphs of 20. --mb sets the file size (default 8); --file
// measures a file of the user's instead (RTF when its name ends in .rtf); --no-view leaves the shown
// loads out; --estimate-only prints the estimates alone; --own loads each file as one the program wrote
// itself (a part file of a split document), which no estimate refuses; --no-limit loads each file from
// outside without a limit: both measure what a refused document would cost.

#include "bench/processMemory.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using richtext::FileType;

namespace {

// Japanese technical prose in code page 932: lines of about lineBytes / 2 characters, or one line.
QByteArray japaneseCp932(qsizetype bytes, bool lineEnds, int lineBytes = 110)
{
    static const char *const kWords[] = {"\x93\x64\x8e\x71",          // 電子
                                         "\x8c\x76\x8e\x5a\x8b\x40",  // 計算機
                                         "\x82\xcc",
                                         "\x8b\x4c\x89\xaf",
                                         "\x82\xcd",
                                         "\x83\x66\x81\x5b\x83\x5e",
                                         "\x82\xf0",
                                         "\x95\xdb\x8e\x9d\x82\xb7\x82\xe9",
                                         "\x81\x42",
                                         "JIS ",
                                         "H2O",
                                         "\x90\xa7\x8c\xe4",
                                         "\x89\xf1\x98\x48",
                                         "\x81\x41"};
    std::mt19937 rng(7);
    QByteArray out;
    out.reserve(bytes + 64);
    int line = 0;
    while (out.size() < bytes) {
        const char *w = kWords[rng() % std::size(kWords)];
        out += w;
        line += static_cast<int>(std::strlen(w));
        if (lineEnds && line > lineBytes / 2 + static_cast<int>(rng() % lineBytes)) {
            out += "\r\n";
            line = 0;
        }
    }
    return out;
}

const char kRtfHead[] = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0\\fs21 ";

QByteArray repeatedRtf(const QByteArray &unit, qsizetype bytes)
{
    const QByteArray head(kRtfHead);
    return head + unit.repeated((bytes - head.size()) / unit.size() + 1) + "}";
}

// Japanese in \'xx pairs, a line a paragraph, a bold word now and then.
QByteArray japaneseRtf(qsizetype bytes)
{
    QByteArray body;
    const QByteArray text = japaneseCp932(bytes / 4, true);
    body.reserve(bytes + 64);
    int word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\r') {
            body += "\\par\r\n";
            ++i;
            continue;
        }
        if (b >= 0x80) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\'%02x\\'%02x", b, static_cast<unsigned char>(text[i + 1]));
            body += hex;
            ++i;
        } else {
            body += static_cast<char>(b);
        }
        if (++word % 97 == 0) body += word % 2 ? "{\\b " : "}";
    }
    if (word / 97 % 2) body += "}";
    return kRtfHead + body + "}";
}

// A font table of distinct names filling about `bytes`, each font then used by a word when `used`, a
// paragraph every 20 words.
QByteArray fontsRtf(qsizetype bytes, bool used)
{
    const qsizetype perFont = used ? 40 : 26;
    const qsizetype fonts = bytes / perFont;
    QByteArray table = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl";
    QByteArray body;
    for (qsizetype i = 0; i < fonts; ++i) {
        table += "{\\f" + QByteArray::number(i) + "\\fnil Font" + QByteArray::number(i) + ";}";
        if (used) body += "{\\f" + QByteArray::number(i) + " x }" + (i % 20 == 19 ? "\\par " : "");
    }
    return table + "}" + body + "}";
}

// A colour table of bare entries filling `bytes`, or of distinct colours each used by a word.
QByteArray colorsRtf(qsizetype bytes, bool used)
{
    if (!used) return "{\\rtf1\\ansi{\\colortbl" + QByteArray(bytes, ';') + "}x}";
    const qsizetype colors = bytes / 45;
    QByteArray table = "{\\rtf1\\ansi{\\colortbl;";
    QByteArray body;
    for (qsizetype i = 0; i < colors; ++i) {
        table += "\\red" + QByteArray::number(i & 255) + "\\green" + QByteArray::number(i >> 8 & 255) + "\\blue" +
                 QByteArray::number(i >> 16 & 255) + ";";
        body += "{\\cf" + QByteArray::number(i + 1) + " x }" + (i % 20 == 19 ? "\\par " : "");
    }
    return table + "}" + body + "}";
}

// A document the text window's 用語確認 has marked and 名前を付けてﾌｧｲﾙの保存 has written: two-kanji hits,
// each followed by 、, every hit in the colour and underline of its class, the rest black, so two runs a
// hit, as the window's writer writes them (about 44 bytes a hit). hitsPerParagraph 0: one paragraph.
QByteArray colouredHits(qsizetype bytes, int hitsPerParagraph)
{
    static const QString kKanji =
        QStringLiteral("電子計算機記憶装置制御回路情報処理通信網構造設計試験測定温度圧力流量速度時間動作");
    richtext::CharFormat plain;
    plain.fontName = QStringLiteral("MS Mincho");
    plain.fontSize = 10.5;
    plain.color = QColor(Qt::black);
    richtext::CharFormat hit = plain;
    hit.color = QColor(Qt::cyan);
    hit.underline = true;
    richtext::RichFragment fragment;
    std::mt19937 rng(7);
    const qsizetype hits = bytes / 44;
    for (qsizetype i = 0; i < hits; ++i) {
        const qsizetype first = rng() % kKanji.size();
        const qsizetype second = (first + 1 + rng() % (kKanji.size() - 1)) % kKanji.size();
        fragment.paragraphs.back().runs.push_back({QString(kKanji[first]) + kKanji[second], hit});
        fragment.paragraphs.back().runs.push_back({QStringLiteral("、"), plain});
        if (hitsPerParagraph > 0 && i % hitsPerParagraph == hitsPerParagraph - 1)
            fragment.breakParagraph(richtext::Alignment::Left);
    }
    fragment.breakParagraph(richtext::Alignment::Left);
    return richtext::writeRtf(fragment, QStringLiteral("ＭＳ 明朝"));
}

struct Shape {
    const char *name;
    FileType type;
    std::function<QByteArray(qsizetype)> make;
};

const Shape kShapes[] = {
    {"japanese-text", FileType::Text, [](qsizetype n) { return japaneseCp932(n, true); }},
    {"japanese-paras", FileType::Text, [](qsizetype n) { return japaneseCp932(n, true, 3000); }},
    {"japanese-line", FileType::Text, [](qsizetype n) { return japaneseCp932(n, false); }},
    {"ascii-line", FileType::Text, [](qsizetype n) { return QByteArray(n, 'a'); }},
    {"ascii-words", FileType::Text, [](qsizetype n) { return QByteArray("pump ").repeated(n / 5); }},
    {"empty-lines", FileType::Text, [](qsizetype n) { return QByteArray("\r\n").repeated(n / 2); }},
    {"japanese-rtf", FileType::RTF, japaneseRtf},
    {"bold-runs", FileType::RTF, [](qsizetype n) { return repeatedRtf("{\\b x}y", n); }},
    {"bold-lines", FileType::RTF,
     [](qsizetype n) { return repeatedRtf(QByteArray("{\\b x}y").repeated(20) + "\\par ", n); }},
    // Paragraphs of 33 runs: each paragraph's list of runs keeps room for 31 more.
    {"bold-lines-33", FileType::RTF,
     [](qsizetype n) { return repeatedRtf(QByteArray("{\\b x}y").repeated(16) + "{\\b x}\\par ", n); }},
    {"bold-words", FileType::RTF, [](qsizetype n) { return repeatedRtf("\\b x\\b0 y", n); }},
    {"same-groups", FileType::RTF, [](qsizetype n) { return repeatedRtf("{x}", n); }},
    {"deep-groups", FileType::RTF,
     [](qsizetype n) { return repeatedRtf(QByteArray(200, '{') + "x" + QByteArray(200, '}'), n); }},
    {"rtf-paragraphs", FileType::RTF, [](qsizetype n) { return repeatedRtf("\\par ", n); }},
    {"rtf-line", FileType::RTF, [](qsizetype n) { return repeatedRtf("abcdefgh", n); }},
    {"font-table", FileType::RTF, [](qsizetype n) { return fontsRtf(n, false); }},
    {"fonts-used", FileType::RTF, [](qsizetype n) { return fontsRtf(n, true); }},
    {"colour-table", FileType::RTF, [](qsizetype n) { return colorsRtf(n, false); }},
    {"colours-used", FileType::RTF, [](qsizetype n) { return colorsRtf(n, true); }},
    {"coloured-hits", FileType::RTF, [](qsizetype n) { return colouredHits(n, 0); }},
    {"coloured-lines", FileType::RTF, [](qsizetype n) { return colouredHits(n, 20); }},
};

// How a measure shows the document: not at all (a box alone, as termscan loads), in a view shown during
// the load (the text window), or in a view shown once the box has loaded it and the heap has given back
// what the load let go of, which measures the document held and its layout alone. "read" loads nothing:
// it holds the file and what the reader makes of it (the RTF reader's result, or the decoded text).
enum class Showing { None, During, After, Read };

const char *const kShowingNames[] = {"box", "view", "after", "read"};

// How the box takes the file: as a document from outside, counted and refused above the limit; the same
// without a limit, so that what a refused document would cost can be measured; or as a file the program
// wrote itself, which is never counted.
enum class Origin { Outside, Unlimited, Own };

const char *const kOriginNames[] = {"outside", "unlimited", "own"};

// Shows the box in a view and lays the whole document out, as the view does to size itself.
std::unique_ptr<richtext::RichTextBoxView> shownView(richtext::RichTextBox &box)
{
    auto view = std::make_unique<richtext::RichTextBoxView>(box);
    view->resize(1200, 800);
    view->show();
    QApplication::processEvents();
    return view;
}

void layOutWhole(richtext::RichTextBox &box, richtext::RichTextBoxView &view)
{
    box.document()->documentLayout()->documentSize();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
}

// The bytes the heap has handed out and not had back, those of its own mappings included.
long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) >> 10);
}

// Reads an RTF file and what the reader makes of it, both held, as a load holds them before the
// document takes any of it; prints the peak. (A text is decoded by the box's own code alone: its reading
// is measured within the box's peak.)
int measureRead(const char *name, const QString &path, FileType type)
{
    if (type != FileType::RTF) return 0;
    const long before = Bench_StatusKb("VmRSS:");
    Bench_ResetPeak();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    const richtext::RtfReadResult read = richtext::readRtf(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), QStringLiteral("Mincho"));
    const int64_t runs = richtext::loadCostOf(read, bytes.size()).runs;
    std::printf("%-15s %-5s %s peak +%7.1f MB (%lld runs)\n", name, "read", "          ",
                (Bench_StatusKb("VmHWM:") - before) / 1024.0, static_cast<long long>(runs));
    std::fflush(stdout);
    return 0;
}

// Loads the file in this process, started for it alone, and prints one line: the peak the load added,
// what it left resident and what of that the heap holds in use ("after": the peak over the same start,
// the layout's included).
int measure(int argc, char **argv, const char *name, const QString &path, FileType type, Showing showing, Origin origin)
{
    if (showing == Showing::Read) return measureRead(name, path, type);
    QApplication app(argc, argv);
    richtext::RichTextBox box;
    if (origin == Origin::Unlimited) box.setMaxLoadMemory(std::numeric_limits<int64_t>::max());
    std::unique_ptr<richtext::RichTextBoxView> shown;
    if (showing == Showing::During) shown = shownView(box);
    if (showing == Showing::After) {
        // A view shown and gone first, so that what any view takes for itself (its window, fonts, style)
        // is not counted as the layout's.
        richtext::RichTextBox empty;
        layOutWhole(empty, *shownView(empty));
    }
    const long before = Bench_StatusKb("VmRSS:");
    const long inUseBefore = heapInUseKb();
    if (!Bench_ResetPeak()) std::fprintf(stderr, "loadcost_bench: the peak cannot be reset here\n");
    QElapsedTimer clock;
    clock.start();
    const richtext::FileResult loaded = box.LoadFile(
        path, type, {}, {}, origin == Origin::Own ? richtext::FileOrigin::Own : richtext::FileOrigin::Outside);
    long held = Bench_StatusKb("VmRSS:") - before;
    long peak = Bench_StatusKb("VmHWM:") - before;
    long inUse = heapInUseKb() - inUseBefore;
    if (loaded.ok && showing != Showing::None) {
        if (showing == Showing::After) {
            malloc_trim(0);
            Bench_ResetPeak();
            shown = shownView(box);
        }
        // The view lays the document out as it shows it: its full size needs every block laid out.
        layOutWhole(box, *shown);
        peak = Bench_StatusKb("VmHWM:") - before;
        held = Bench_StatusKb("VmRSS:") - before;
        inUse = heapInUseKb() - inUseBefore;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%-15s %-5s %8.1f s  %s peak +%7.0f MB, held +%7.0f MB, in use +%7.0f MB\n", name,
                kShowingNames[int(showing)], seconds, loaded.ok ? "loaded " : "refused", peak / 1024.0, held / 1024.0,
                inUse / 1024.0);
    std::fflush(stdout);  // the child ends with _exit
    return loaded.ok || !loaded.message.isEmpty() ? 0 : 1;
}

// The measure in a process of its own: memory that this one allocated and freed would be reused by the
// load without showing in its peak.
void measureApart(const char *name, const QString &path, FileType type, Showing showing, Origin origin)
{
    std::fflush(stdout);
    const QByteArray file = path.toLocal8Bit();
    const char *args[] = {"loadcost_bench",
                          "--measure",
                          name,
                          type == FileType::RTF ? "rtf" : "text",
                          file.constData(),
                          kShowingNames[int(showing)],
                          kOriginNames[int(origin)],
                          nullptr};
    const pid_t child = fork();
    if (child == 0) {
        execv("/proc/self/exe", const_cast<char **>(args));
        _exit(127);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
}

// Prints the estimate of a file and measures its load.
void estimateAndMeasure(const char *name, const QString &path, const QByteArray &bytes, FileType type, bool views,
                        bool loads, Origin origin)
{
    QElapsedTimer clock;
    clock.start();
    const richtext::LoadCost cost = richtext::loadCostOf(bytes, type);
    const double estimateMs = clock.nsecsElapsed() / 1e6;
    std::printf("%-15s %.1f MB: %lld characters, %lld lines, %lld runs, the longest line %lld; estimate %lld MB "
                "in a box, %lld MB shown (counted in %.0f ms)\n",
                name, cost.bytes / 1048576.0, static_cast<long long>(cost.chars), static_cast<long long>(cost.lines),
                static_cast<long long>(cost.runs), static_cast<long long>(cost.longestLine),
                static_cast<long long>(cost.memoryBytes(false) >> 20),
                static_cast<long long>(cost.memoryBytes(true) >> 20), estimateMs);
    if (type == FileType::RTF) {
        // The second count, of the reader's result, which the loader makes before the document takes it.
        const richtext::LoadCost read = richtext::loadCostOf(
            richtext::readRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "Mincho"),
            bytes.size());
        std::printf("%-15s read: %lld characters, %lld lines, %lld runs, the longest line %lld; %lld MB in a box, "
                    "%lld MB shown\n",
                    name, static_cast<long long>(read.chars), static_cast<long long>(read.lines),
                    static_cast<long long>(read.runs), static_cast<long long>(read.longestLine),
                    static_cast<long long>(read.memoryBytes(false) >> 20),
                    static_cast<long long>(read.memoryBytes(true) >> 20));
    }
    if (!loads) return;
    measureApart(name, path, type, Showing::Read, origin);
    measureApart(name, path, type, Showing::None, origin);
    if (views) {
        measureApart(name, path, type, Showing::During, origin);
        measureApart(name, path, type, Showing::After, origin);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 7 && !std::strcmp(argv[1], "--measure")) {
        const FileType type = std::strcmp(argv[3], "rtf") ? FileType::Text : FileType::RTF;
        Showing showing = Showing::None;
        Origin origin = Origin::Outside;
        for (std::size_t i = 0; i < std::size(kShowingNames); ++i)
            if (!std::strcmp(argv[5], kShowingNames[i])) showing = Showing(i);
        for (std::size_t i = 0; i < std::size(kOriginNames); ++i)
            if (!std::strcmp(argv[6], kOriginNames[i])) origin = Origin(i);
        return measure(argc, argv, argv[2], QString::fromLocal8Bit(argv[4]), type, showing, origin);
    }
    double mb = 8;
    bool views = true;
    bool loads = true;
    Origin origin = Origin::Outside;
    std::vector<std::string> only;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--mb") && i + 1 < argc)
            mb = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--shape") && i + 1 < argc)
            only.emplace_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--file") && i + 1 < argc)
            files.emplace_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-view"))
            views = false;
        else if (!std::strcmp(argv[i], "--estimate-only"))
            loads = false;
        else if (!std::strcmp(argv[i], "--own"))
            origin = Origin::Own;
        else if (!std::strcmp(argv[i], "--no-limit"))
            origin = Origin::Unlimited;
        else {
            std::fprintf(
                stderr,
                "usage: loadcost_bench [--mb N] [--shape NAME]... [--file PATH]... [--no-view] [--estimate-only]\n"
                "                     [--own | --no-limit]\n");
            return 2;
        }
    }
    for (const std::string &name : files) {
        const QString path = QString::fromLocal8Bit(name.c_str());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return 1;
        const FileType type =
            path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive) ? FileType::RTF : FileType::Text;
        estimateAndMeasure(name.c_str(), path, file.readAll(), type, views, loads, origin);
    }
    if (!files.empty() && only.empty()) return 0;
    QTemporaryDir dir;
    for (const Shape &shape : kShapes) {
        if (!only.empty() && std::find(only.begin(), only.end(), shape.name) == only.end()) continue;
        const QString path = dir.filePath(QString::fromLatin1(shape.name));
        const QByteArray bytes = shape.make(static_cast<qsizetype>(mb * (1 << 20)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 1;
        file.close();
        estimateAndMeasure(shape.name, path, bytes, shape.type, views, loads, origin);
    }
    return 0;
}
