// The Word window's term check in the window (offscreen, shown, its own pump) and without it, and its
// unification and translated-word run without it (and, with --check-memory, the window's peak memory on
// a given document and dictionary): a
// generated document of about 300 pages (the Japanese sample's lines as paragraphs, a table of 5 rows
// and 3 columns after every 20 paragraphs) against a dictionary of 100,000 generated entries. Beside
// them, the engine's scan of the same paragraphs alone, so that the engine's share can be read off; the
// rest is the document (marks, copies of hits), its pane and the lists.
//
// The dictionary is the sample dictionary's entries followed by generated ones, built from the kanji and
// katakana runs of the sample, as textwin_bench builds it, in a child process before the application
// starts, so that this process's peak memory is the run's: the dictionary held by the record layer, the
// document and the two lists.
#include "bench/benchApplication.h"
#include "bench/benchDocx.h"
#include "bench/generatedDictionary.h"
#include "bench/runApart.h"
#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/frmWordMode.h"
#include "main/wordwin/ikatuRunW.h"
#include "main/wordwin/irowakeRunW.h"
#include "main/wordwin/yakugoRunW.h"
#include "platform/cp932/cp932.h"
#include "platform/wordlayer/document.h"
#include "testsupport/program.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>


namespace {

using namespace Qt::StringLiterals;

constexpr int kGeneratedEntries = 100'000;
constexpr qsizetype kDocumentChars = 420'000;  // about 300 pages of 1,400 characters
constexpr qsizetype kLongParagraphChars = 300'000;

// The documents of the benchmarks: the 300 pages with tables, and the sample's lines up to
// kLongParagraphChars once as short paragraphs and once as one paragraph, the same text.
enum class Layout { Pages, Lines, OneParagraph };

// Pages: the sample's lines as paragraphs up to kDocumentChars, a table after every 20 paragraphs.
QString writeDocument(const QString &folder, Layout layout)
{
    const QStringList lines =
        fileText(sampleFile("sample_ja.txt")).split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
    QString body, oneParagraph;
    qsizetype chars = 0;
    const qsizetype size = layout == Layout::Pages ? kDocumentChars : kLongParagraphChars;
    for (int i = 0; chars < size; ++i) {
        const QString &line = lines[i % lines.size()];
        chars += line.size() + 1;
        if (layout == Layout::OneParagraph) {
            oneParagraph += line;
            continue;
        }
        body += benchParagraphXml(line);
        if (layout == Layout::Pages && i % 20 == 19) {
            body += u"<w:tbl>"_s;
            for (int r = 0; r < 5; ++r) {
                body += u"<w:tr>"_s;
                for (int c = 0; c < 3; ++c) {
                    const QString &cell = lines[(i + r * 3 + c) % lines.size()].left(30);
                    body += u"<w:tc>"_s + benchParagraphXml(cell) + u"</w:tc>"_s;
                    chars += cell.size() + 1;
                }
                body += u"</w:tr>"_s;
            }
            body += u"</w:tbl>"_s;
        }
    }
    if (layout == Layout::OneParagraph) body = benchParagraphXml(oneParagraph);
    const QString path = folder + u"/bench"_s + QString::number(int(layout)) + u".docx"_s;
    if (!writeBenchDocx(path, body)) return {};
    return path;
}

struct Program : testsupport::Program {
    static QString dictionary;
    static QString documents[3];  // by Layout
    static QString document;      // the pages
    explicit Program(Layout layout = Layout::Pages)
    {
        setIni("DIC", "DICNAME", dictionary);
        config.startUp(folder.path());
        engine.Hit_LoadParticles();
        services.gstrWordDoc = documents[int(layout)];
    }
};
QString Program::dictionary;
QString Program::documents[3];
QString Program::document;

const char *layoutLabel(int64_t layout)
{
    static const char *const labels[] = {"300 pages with tables", "300,000 characters in short paragraphs",
                                         "300,000 characters in one paragraph"};
    return labels[layout];
}

void report(benchmark::State &state, int64_t characters, int64_t hits)
{
    state.counters["chars"] = double(characters);
    state.counters["hits"] = double(hits);
    state.counters["peak_MB"] = peakMegabytes();
}

// The whole check: clearing, paragraphs, marks, occurrence rows, used-term list.
void BM_WordTermCheck(benchmark::State &state)
{
    const auto layout = Layout(state.range(0));
    state.SetLabel(layoutLabel(state.range(0)));
    Program p(layout);
    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    IrowakeWindow none;
    int32_t chars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (doc.open(Program::documents[int(layout)]) != wordlayer::OpenStatus::Ok)
            state.SkipWithError("the document did not open");
        state.ResumeTiming();
        const IrowakeResult result =
            Irowake_CheckWordDocument(p.engine, Program::dictionary, doc, vaSpread1, vaSpread2, none);
        if (result.status != 0) state.SkipWithError("the dictionary did not open or close");
        chars = result.glngTextChars;
    }
    report(state, chars, vaSpread1.maxRows());
}

// The window as the user has it: shown, the document in its pane, 用語確認 pressed.
void BM_WordWindowTermCheck(benchmark::State &state)
{
    state.SetLabel(layoutLabel(state.range(0)));
    Program p(Layout(state.range(0)));
    int32_t chars = 0;
    int32_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<frmWordMode>(p.services);
        window->resize(1200, 800);
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        window->cmdIroWake_Click();
        state.PauseTiming();
        chars = window->glngTextChars;
        hits = window->vaSpread1.maxRows();
        p.prompter.answers.push_back(host::Answer::No);  // the colours changed the document
        window->close();
        window.reset();
        state.ResumeTiming();
    }
    // The close question is the only box a clean run shows.
    for (const host::Message &message : p.prompter.asked) {
        if (message.text != u"文書を保存しますか？") {
            state.SkipWithError((message.text + u' ' + message.detail).toStdString().c_str());
            return;
        }
    }
    report(state, chars, hits);
}

class Counting final : public ScanClient {
public:
    ScanStop onHit() override
    {
        ++hits;
        return ScanStop::None;
    }
    int64_t hits = 0;
};

// The engine alone over the same paragraphs.
void BM_EngineScanOfParagraphs(benchmark::State &state)
{
    Program p;
    wordlayer::Document doc;
    if (doc.open(Program::document) != wordlayer::OpenStatus::Ok ||
        Btr_Open(Program::dictionary, p.engine.gbytPosBlock) != 0) {
        state.SkipWithError("the document or the dictionary did not open");
        return;
    }
    QStringList paragraphs;
    const wordlayer::Paragraphs all = doc.range().paragraphs();
    for (int n = 1; n <= all.count(); ++n) paragraphs << all.item(n).text();
    int64_t hits = 0;
    for (auto _ : state) {
        Counting client;
        p.engine.Hit_BeginRun();
        for (const QString &text : paragraphs) Hit_ScanText(p.engine, client, text);
        hits = client.hits;
    }
    Btr_Close(p.engine.gbytPosBlock);
    report(state, doc.characterCount(), hits);
}

// The unification after an untimed check: every occurrence the check made a target replaced by its
// candidate, every other row moved within its paragraph, the used-term list rebuilt.
void BM_WordUnification(benchmark::State &state)
{
    const auto layout = Layout(state.range(0));
    state.SetLabel(layoutLabel(state.range(0)));
    Program p(layout);
    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    IrowakeWindow none;
    int64_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (doc.open(Program::documents[int(layout)]) != wordlayer::OpenStatus::Ok ||
            Irowake_CheckWordDocument(p.engine, Program::dictionary, doc, vaSpread1, vaSpread2, none).status != 0)
            state.SkipWithError("the document or the dictionary did not open");
        const int32_t before = p.engine.glngIroCount0;
        state.ResumeTiming();
        IkatuRunW run(p.engine, p.prompter, doc, vaSpread1, vaSpread2, none);
        run.run();
        replaced = p.engine.glngIroCount0 - before;
    }
    state.counters["replaced"] = double(replaced);
    report(state, doc.characterCount(), vaSpread1.maxRows());
}

// The translated-word run over the whole document in the mode of the argument.
void BM_WordYakugo(benchmark::State &state)
{
    static const char16_t *const modes[] = {u"訳語非表示", u"段落表示", u"文中表示", u"置換表示"};
    Program p;
    p.config.setDocFlg(u"表がある"_s);
    p.config.setYakugoFlg(QString::fromUtf16(modes[state.range(0)]));
    state.SetLabel(QString::fromUtf16(modes[state.range(0)]).toStdString());
    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    HitListRow_SetUp(vaSpread1, DocWindow::Word);
    TermListRow_SetUp(vaSpread2);
    IrowakeWindow none;
    for (auto _ : state) {
        state.PauseTiming();
        if (doc.open(Program::document) != wordlayer::OpenStatus::Ok ||
            Btr_Open(Program::dictionary, p.engine.gbytPosBlock) != 0)
            state.SkipWithError("the document or the dictionary did not open");
        state.ResumeTiming();
        YakugoRunW run(p.engine, doc, vaSpread1, vaSpread2, none);
        run.run();
        Btr_Close(p.engine.gbytPosBlock);
    }
    state.counters["chars_after"] = double(doc.characterCount());
    report(state, doc.characterCount(), vaSpread1.maxRows());
}

// The window's memory on one document: wordwin_bench --check-memory DICTIONARY DOCUMENT [--twice] opens
// the document in the Word window (offscreen, shown at 1200 x 800), presses 用語確認 (twice with --twice:
// the second check keeps a copy of the document the first coloured, to undo it by), and prints the
// process's peak resident memory and how the check ended: its rows, or the message it showed.
int checkMemory(int argc, char **argv)
{
    const bool twice = argc == 5 && std::string(argv[4]) == "--twice";
    if (argc != 4 && !twice) {
        std::fprintf(stderr, "usage: wordwin_bench --check-memory DICTIONARY DOCUMENT [--twice]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::Program p;
    p.setIni("DIC", "DICNAME", QString::fromLocal8Bit(argv[2]));
    p.config.startUp(p.folder.path());
    p.engine.Hit_LoadParticles();
    p.services.gstrWordDoc = QString::fromLocal8Bit(argv[3]);
    auto window = std::make_unique<frmWordMode>(p.services);
    window->resize(1200, 800);
    window->show();
    QApplication::processEvents();
    if (!window->gobjWordDoc.isOpen()) {
        std::printf("not opened\n");
        return 1;
    }
    const double opened = peakMegabytes();
    window->cmdIroWake_Click();
    QApplication::processEvents();
    std::printf("opened %.0f MB, peak %.0f MB, rows %d", opened, peakMegabytes(), window->vaSpread1.maxRows());
    if (twice && p.prompter.asked.empty()) {
        window->cmdIroWake_Click();
        QApplication::processEvents();
        std::printf(", again: peak %.0f MB, rows %d", peakMegabytes(), window->vaSpread1.maxRows());
    }
    for (const host::Message &message : p.prompter.asked)
        std::printf(", said: %s %s", qPrintable(message.text), qPrintable(message.detail));
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(0);  // the window, its document and lists go with the process
}

BENCHMARK(BM_WordUnification)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WordYakugo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WordWindowTermCheck)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WordTermCheck)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EngineScanOfParagraphs)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--check-memory") return checkMemory(argc, argv);
    QTemporaryDir folder;
    Program::dictionary = folder.filePath(u"generated.qv5"_s);
    // Built before the application exists: its memory never counts as the window's.
    if (!Bench_RunApart(
            [&] { return buildGeneratedDictionary(folder.path(), Program::dictionary, kGeneratedEntries); })) {
        std::fprintf(stderr, "wordwin_bench: the dictionary could not be built\n");
        return 1;
    }
    for (const Layout layout : {Layout::Pages, Layout::Lines, Layout::OneParagraph}) {
        Program::documents[int(layout)] = writeDocument(folder.path(), layout);
        if (Program::documents[int(layout)].isEmpty()) {
            std::fprintf(stderr, "wordwin_bench: the documents could not be written\n");
            return 1;
        }
    }
    Program::document = Program::documents[int(Layout::Pages)];
    return Bench_RunInApplication<QApplication>(argc, argv);
}
