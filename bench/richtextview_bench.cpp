// A document loaded into a shown box (the view on the offscreen platform, 1200 x 800): the load and Qt's
// layout, up to the picture of the document's end (the view scrolled down, so that every line is laid
// out). The documents are written to a temporary folder first and loaded with LoadFile as the text
// window's ﾌｧｲﾙを開く loads them: with a pump that lets the application process its events every 15 ms
// and a stop that is never asked for, so that the load fills and lays out the document in its steps.
#include "bench/benchApplication.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using richtext::FileType;

void loadShown(benchmark::State &state, const QByteArray &bytes, FileType type)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(type == FileType::RTF ? u"document.rtf"_s : u"document.txt"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    file.close();
    // The longest stretch of the load without a call of the pump: how long the window takes no input.
    QElapsedTimer sincePump, sinceCall;
    qint64 longestWithoutInput = 0;
    const auto pump = [&] {
        longestWithoutInput = std::max(longestWithoutInput, sinceCall.restart());
        if (sincePump.isValid() && sincePump.elapsed() < 15) return;
        QApplication::processEvents();
        sincePump.restart();
    };
    richtext::RichTextBox box;
    richtext::RichTextBoxView view(box);
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
        sinceCall.start();
        if (!box.LoadFile(path, type, pump, [] { return false; })) state.SkipWithError("the document did not load");
        // What the view does with the document next, before it hears input again, counts too.
        QApplication::processEvents();
        longestWithoutInput = std::max(longestWithoutInput, sinceCall.elapsed());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    state.counters["chars"] = double(box.TextLength());
    state.counters["no_input_ms"] = double(longestWithoutInput);
    state.counters["KB"] = double(bytes.size()) / 1024;
    state.counters["height"] = box.document()->size().height();
}

// A plain text of range(0) short lines ("line N").
void BM_LoadShownManyLines(benchmark::State &state)
{
    QByteArray text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "line " + QByteArray::number(i) + "\r\n";
    loadShown(state, text, FileType::Text);
}
BENCHMARK(BM_LoadShownManyLines)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// An RTF of range(0) one-character runs, each in a size and style of its own: sizes from 1 point up by
// half points to 1,500.5 points, the second 3,000 runs again in bold, the third in italic, the fourth in
// both; twenty runs a paragraph.
void BM_LoadShownRtfOfManySizes(benchmark::State &state)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}";
    for (int64_t i = 0; i < state.range(0); ++i) {
        const int64_t style = i / 3000 % 4;
        rtf += "{\\fs" + QByteArray::number(2 + i % 3000) + (style % 2 ? "\\b" : "") + (style >= 2 ? "\\i" : "") +
               " x}" + (i % 20 == 19 ? "\\par " : "");
    }
    loadShown(state, rtf + "}", FileType::RTF);
}
BENCHMARK(BM_LoadShownRtfOfManySizes)->Arg(1'500)->Arg(12'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// An RTF of range(0) fonts, each in 64 sizes (8 to 71 points) and each size in the four
// styles: one short word a run, a font a paragraph (250 fonts are 64,000 runs, 1.3 MB).
void BM_LoadShownRtfOfManyFonts(benchmark::State &state)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int64_t f = 0; f < state.range(0); ++f)
        rtf += "{\\f" + QByteArray::number(f) + "\\fnil Font" + QByteArray::number(f) + ";}";
    rtf += "}";
    for (int64_t f = 0; f < state.range(0); ++f) {
        for (int size = 16; size < 16 + 128; size += 2) {
            for (int style = 0; style < 4; ++style) {
                rtf += "{\\f" + QByteArray::number(f) + "\\fs" + QByteArray::number(size) + (style % 2 ? "\\b" : "") +
                       (style >= 2 ? "\\i" : "") + " word }";
            }
        }
        rtf += "\\par ";
    }
    loadShown(state, rtf + "}", FileType::RTF);
}
BENCHMARK(BM_LoadShownRtfOfManyFonts)->Arg(60)->Arg(250)->Arg(1'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// An RTF of range(0) runs of a short word in sizes from 8 to 1,507 points met out of order (each size
// once before any comes again), the styles taking turns, ten runs a paragraph.
void BM_LoadShownRtfOfGiantSizes(benchmark::State &state)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}";
    for (int64_t i = 0; i < state.range(0); ++i) {
        const int64_t size = 8 + i * 617 % 1500;  // 617 is prime to 1,500
        rtf += "{\\fs" + QByteArray::number(size * 2) + (i % 2 ? "\\b" : "") + (i % 4 >= 2 ? "\\i" : "") + " word}" +
               (i % 10 == 9 ? "\\par " : "");
    }
    loadShown(state, rtf + "}", FileType::RTF);
}
BENCHMARK(BM_LoadShownRtfOfGiantSizes)->Arg(3'000)->Arg(12'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// An RTF of range(0) lines of "x" in 54 points, as many as make a document some 4.3, 8.6 and 34 million
// pixels tall in the default font: the second past the 8,388,607 pixels at which Qt's layout of a
// document without pages looped, the third past the 2^25 that its layout holds at all.
void BM_LoadShownRtfOfTallLines(benchmark::State &state)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\fs108 ";
    for (int64_t i = 0; i < state.range(0); ++i) rtf += "x\\par ";
    loadShown(state, rtf + "}", FileType::RTF);
}
BENCHMARK(BM_LoadShownRtfOfTallLines)->Arg(43'000)->Arg(86'000)->Arg(340'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) { return Bench_RunInApplication<QApplication>(argc, argv); }
