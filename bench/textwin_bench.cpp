// The text window's term check (用語確認, unsplit) in the window, on the offscreen platform: a 1 MB
// Japanese document against a dictionary of 100,000 generated entries, with the window's own pump (events
// processed at most every 15 ms) and its views shown. Beside it, the same text taken apart, so that the
// shares can be read off: the engine's scan alone, the scan with every hit marked in the box, and the
// whole run without a window (marks, occurrence rows, used-term list).
//
// The document is the Japanese sample repeated to 1 MB of code page 932, line ends CR LF. The
// dictionary is the sample dictionary's entries followed by generated ones, built from the kanji and
// katakana runs of the sample, so that the text begins many headwords at many places. It is built in a
// child process before the program starts its application, so that this process's peak memory is the
// window's: the dictionary held by the record layer, the document, its view and the two lists.
#include "bench/benchApplication.h"
#include "bench/generatedDictionary.h"
#include "bench/runApart.h"
#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/engine/mdlRichMark.h"
#include "main/textwin/frmRichMode.h"
#include "platform/cp932/cp932.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "testsupport/program.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


#include <fstream>
#include <random>
#include <string>

namespace {

using namespace Qt::StringLiterals;

constexpr int kGeneratedEntries = 100'000;
constexpr std::size_t kTextBytes = 1 << 20;

QString oneMegabyte()
{
    QString unit = fileText(sampleFile("sample_ja.txt"));
    unit.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    const std::size_t unitBytes = cp932::fromUtf16(unit.toStdU16String()).size();
    QString text;
    for (std::size_t bytes = 0; bytes + unitBytes <= kTextBytes; bytes += unitBytes) text += unit;
    return text;
}

// One program, as TermaQV5 makes it, over the generated dictionary.
struct Program : testsupport::Program {
    static QString dictionary;
    QString text = oneMegabyte();

    Program()
    {
        setIni("DIC", "DICNAME", dictionary);
        setIni("BUNKATU", "DEVSTRLEN", u"1"_s);
        config.startUp(folder.path());
        engine.Hit_LoadParticles();
    }
};
QString Program::dictionary;

void report(benchmark::State &state, int64_t characters, int64_t hits)
{
    const double passes = double(state.iterations());
    state.counters["chars"] = double(characters);
    state.counters["hits"] = double(hits);
    state.counters["hits/s"] = benchmark::Counter(double(hits) * passes, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}

// The window as the user has it: shown, the document in its view, 用語確認 pressed.
void windowTermCheck(benchmark::State &state, bool shown)
{
    Program p;
    frmRichMode window(p.services);
    window.resize(1200, 800);
    if (shown) window.show();
    for (auto _ : state) {
        state.PauseTiming();
        window.RichTextBox1.setText(p.text);
        QApplication::processEvents();
        state.ResumeTiming();
        window.Irowake1();
    }
    if (!p.prompter.asked.empty()) state.SkipWithError(p.prompter.asked.front().text.toStdString().c_str());
    report(state, p.text.size(), window.vaSpread1.maxRows());
}

void BM_WindowTermCheck(benchmark::State &state) { windowTermCheck(state, true); }

// The window on 300,000 characters of the sample: its lines as lines (0), or joined into one line (1).
void BM_WindowLongLine(benchmark::State &state)
{
    const QStringList lines =
        fileText(sampleFile("sample_ja.txt")).split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
    QString text;
    for (qsizetype i = 0, chars = 0; chars < 300'000; ++i) {
        text += lines[i % lines.size()] + (state.range(0) == 0 ? u"\r\n"_s : QString());
        chars += lines[i % lines.size()].size() + 1;
    }
    if (state.range(0) == 1) text += u"\r\n"_s;
    state.SetLabel(state.range(0) == 0 ? "300,000 characters in lines" : "300,000 characters in one line");
    Program p;
    frmRichMode window(p.services);
    window.resize(1200, 800);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        window.RichTextBox1.setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        window.Irowake1();
    }
    if (!p.prompter.asked.empty()) state.SkipWithError(p.prompter.asked.front().text.toStdString().c_str());
    report(state, text.size(), window.vaSpread1.maxRows());
}
void BM_HiddenWindowTermCheck(benchmark::State &state) { windowTermCheck(state, false); }

class Counting final : public ScanClient {
public:
    Counting(HitEngine &engine, richtext::RichTextBox *box) : engine_(engine), box_(box) {}
    ScanStop onHit() override
    {
        ++hits;
        if (box_) Rich_MarkHit(engine_, *box_, 0);
        return ScanStop::None;
    }
    int64_t hits = 0;

private:
    HitEngine &engine_;
    richtext::RichTextBox *box_;
};

// The engine alone (box == false), or with every hit marked in a box of the document (box == true).
void scanParts(benchmark::State &state, bool mark)
{
    Program p;
    if (Btr_Open(Program::dictionary, p.engine.gbytPosBlock) != 0) {
        state.SkipWithError("the dictionary did not open");
        return;
    }
    richtext::RichTextBox box;
    int64_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(p.text);
        state.ResumeTiming();
        Counting client(p.engine, mark ? &box : nullptr);
        p.engine.Hit_BeginRun();
        Hit_ScanText(p.engine, client, p.text);
        hits = client.hits;
    }
    Btr_Close(p.engine.gbytPosBlock);
    report(state, p.text.size(), hits);
}

void BM_EngineScan(benchmark::State &state) { scanParts(state, false); }
void BM_ScanAndMark(benchmark::State &state) { scanParts(state, true); }

// The whole run without a window: scan, marks, occurrence rows, used-term list.
void BM_HeadlessRun(benchmark::State &state)
{
    Program p;
    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    IrowakeWindow none;
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(p.text);
        state.ResumeTiming();
        if (Irowake_CheckDocument(p.engine, Program::dictionary, box, vaSpread1, vaSpread2, none).status != 0)
            state.SkipWithError("the dictionary did not open or close");
    }
    report(state, p.text.size(), vaSpread1.maxRows());
}

BENCHMARK(BM_WindowTermCheck)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WindowLongLine)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HiddenWindowTermCheck)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EngineScan)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ScanAndMark)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    Program::dictionary = folder.filePath(u"generated.qv5"_s);
    // Built before the application exists: its memory never counts as the window's.
    if (!Bench_RunApart(
            [&] { return buildGeneratedDictionary(folder.path(), Program::dictionary, kGeneratedEntries); })) {
        std::fprintf(stderr, "textwin_bench: the dictionary could not be built\n");
        return 1;
    }
    return Bench_RunInApplication<QApplication>(argc, argv);
}
