// ﾌｧｲﾙを開く of the Word window on a large .docx: a reference manual of 254 tables per copy (4.7 MB of
// XML, 5,150 paragraphs), its body repeated as many times as the argument, opened in the window
// (offscreen, shown at 1200 x 800) with the window's own pump, from the click on the dialog's 開く to the
// window showing the new document. Beside the time: how often the open took input, and over all the
// iterations the longest stretch without it and the latest it first took it.
#include "bench/benchApplication.h"
#include "main/wordwin/frmWordMode.h"
#include "testsupport/docx_files.h"
#include "testsupport/heavy_docx.h"
#include "testsupport/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The manual of that many copies, written once.
QString manualOf(int copies)
{
    static std::map<int, QString> written;
    QString &path = written[copies];
    if (path.isEmpty()) {
        path = folder().filePath(u"manual%1.docx"_s.arg(copies));
        if (!testsupport::writeManualDocx(path, copies)) path = u"-"_s;
    }
    return path;
}

void BM_WordWindowOpen(benchmark::State &state)
{
    const QString manual = manualOf(static_cast<int>(state.range(0)));
    testsupport::Program p;
    p.startUp();
    const QString first = p.file(u"first.docx"_s);
    testsupport::writeDocx(first, u"<w:p><w:r><w:t>first</w:t></w:r></w:p>"_s);
    p.services.gstrWordDoc = first;
    int64_t steps = 0, paragraphs = 0;
    double longestMs = 0, firstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<frmWordMode>(p.services);
        window->resize(1200, 800);
        window->show();
        QApplication::processEvents();
        QElapsedTimer clock;
        qint64 last = 0;
        steps = 0;
        const std::function<void()> own = window->pump;
        window->pump = [&] {
            const qint64 now = clock.nsecsElapsed();
            if (steps++ == 0) firstMs = std::max(firstMs, double(now) / 1e6);
            longestMs = std::max(longestMs, double(now - last) / 1e6);
            own();
            last = clock.nsecsElapsed();
        };
        p.fileDialog.answers.push_back(manual);
        state.ResumeTiming();
        clock.start();
        const frmWordMode::FileStep step = window->mnuOpen_Click();
        QApplication::processEvents();  // the window drawn with the new document
        state.PauseTiming();
        // After the last step: the window taking the document, its reload and its first picture.
        longestMs = std::max(longestMs, double(clock.nsecsElapsed() - last) / 1e6);
        if (step != frmWordMode::FileStep::Done) state.SkipWithError("the manual did not open");
        paragraphs = window->gobjWordDoc.paragraphCount();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = double(paragraphs);
    state.counters["inputs"] = double(steps);
    state.counters["longest_ms"] = longestMs;
    state.counters["first_ms"] = firstMs;
}

BENCHMARK(BM_WordWindowOpen)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char **argv) { return Bench_RunInApplication<QApplication>(argc, argv); }
