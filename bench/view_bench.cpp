// platform/richtext/view: what an idle view costs with its cursor in a long paragraph, on the offscreen
// platform. The text is a short line followed by one line of ASCII letters without a space (1 or 2 MB,
// wrapped anywhere); the cursor stands in the short line (0) or in the middle of the long one (1). The
// view is shown and has the focus, so that its cursor blinks; over eight blinks the process's processor
// time (getrusage, user and system) is read against the time that went by: "cpu_share" is the share of
// one core the idle view takes, "cpu_ms/blink" the processor time of a blink. Then PageDown is pressed
// five times, each drawn before the next: "pagedown1_ms" is the time of the first, "pagedown2_ms" the mean
// of the four after it.
// BM_PasteCount: what the count of the document a paste would make costs a paste: a shown document of N
// lines ("line N of the voltage and the current", CR LF), a word pasted at its end by Ctrl+V and taken
// out again by Ctrl+Z. "count_ms" is the count that passes over the document, "counted_MB" what it
// gives the document with the word, "opened_MB" what an open counts for the document saved as text and
// as RTF, the larger. With parts > 0 the view shows one part of a split document and prices a paste with
// the other parts, their costs kept and summed at each paste as the text window does: "parts" parts of
// 100 lines besides the one shown; "besides_us" is that sum, "tally_part_ms" the tally of one part
// that each write of a part now makes.
// BM_FollowKeystrokes: what the view's look for long stretches costs a keystroke, without the view: a
// document of lines of words (1 or 8 MB) with a line of 3,000 letters without a space in its middle; a
// space typed in the middle of that line and rubbed out again, each change followed (two per iteration).
#include "bench/benchApplication.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/savedcost.h"
#include "platform/richtext/view/linewrap.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <sys/resource.h>

#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the timer events of the view's control: with no click, they are the cursor's blinks.
struct Blinks : QObject {
    int seen = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) ++seen;
        return false;
    }
};

void BM_IdleBlink(benchmark::State &state)
{
    const int megabytes = int(state.range(0));
    const bool inLongLine = state.range(1) == 1;
    QString longLine(qsizetype(megabytes) << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < longLine.size(); ++i) longLine[i] = QChar(u'a' + char16_t(i % 26));
    richtext::RichTextBox box;
    box.setText(u"pump motor\r\n"_s + longLine);
    richtext::RichTextBoxView view(box);
    view.resize(1000, 700);
    view.show();
    view.activateWindow();
    view.setFocus();
    if (!QTest::qWaitForWindowActive(&view)) {
        state.SkipWithError("the view did not become active");
        return;
    }
    box.select(inLongLine ? 12 + int(longLine.size() / 2) : 4, 0);
    QApplication::processEvents();
    QObject *control = nullptr;
    for (QObject *child : view.children())
        if (child->inherits("QWidgetTextControl")) control = child;
    if (!control) {
        state.SkipWithError("no text control in the view");
        return;
    }
    Blinks blinks;
    control->installEventFilter(&blinks);
    const auto waitForBlinks = [&](int count) {
        const int until = blinks.seen + count;
        while (blinks.seen < until) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    constexpr int kBlinks = 8;
    double share = 0, perBlink = 0, firstPageDown = 0, nextPageDowns = 0;
    for (auto _ : state) {
        waitForBlinks(1);
        QElapsedTimer wall;
        wall.start();
        const double cpu = processorSeconds();
        waitForBlinks(kBlinks);
        const double used = processorSeconds() - cpu;
        share = used / (double(wall.nsecsElapsed()) / 1e9);
        perBlink = used * 1000 / kBlinks;
        wall.restart();
        QTest::keyClick(&view, Qt::Key_PageDown);
        QApplication::processEvents();
        firstPageDown = double(wall.elapsed());
        wall.restart();
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&view, Qt::Key_PageDown);
            QApplication::processEvents();
        }
        nextPageDowns = double(wall.elapsed()) / 4;
    }
    control->removeEventFilter(&blinks);
    state.counters["cpu_share"] = share;
    state.counters["cpu_ms/blink"] = perBlink;
    state.counters["pagedown1_ms"] = firstPageDown;
    state.counters["pagedown2_ms"] = nextPageDowns;
}

void BM_FollowKeystrokes(benchmark::State &state)
{
    const QString line = u"pump motor valve "_s.repeated(6) + u"\n"_s;
    const qsizetype half = (qsizetype(state.range(0)) << 20) / line.size() / 2;
    const QString stretch(3000, u'a');
    QTextDocument doc;
    doc.setPlainText(line.repeated(half) + stretch + u"\n"_s + line.repeated(half));
    richtext::LongStretches stretches(doc);
    stretches.reset();
    const int middle = int(line.size() * half + stretch.size() / 2);
    QTextCursor cursor(&doc);
    for (auto _ : state) {
        cursor.setPosition(middle);
        cursor.insertText(u" "_s);
        stretches.changed(middle, 1);
        cursor.deletePreviousChar();
        stretches.changed(middle, 0);
    }
    if (!stretches.any()) state.SkipWithError("the long stretch was lost");
    state.counters["characters"] = double(doc.characterCount());
}

}  // namespace

int64_t openCountOf(const QString &path, richtext::FileType type)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    int64_t count = richtext::loadCostOf(bytes, type).memoryBytes(true);
    if (type == richtext::FileType::RTF) {
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        const richtext::LoadCost read = richtext::loadCostOf(richtext::readRtf(view, u"IPAMincho"_s), bytes.size());
        count = std::max(count, read.memoryBytes(true));
    }
    return count;
}

void BM_PasteCount(benchmark::State &state)
{
    QString text;
    for (int64_t i = 0; i < state.range(0); ++i) text += u"line %1 of the voltage and the current\r\n"_s.arg(i);
    richtext::RichTextBox box;
    box.setText(text);
    richtext::RichTextBoxView view(box);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(u"current"_s);
    const std::size_t parts = std::size_t(state.range(1));
    std::vector<richtext::SavedCost> others;
    if (parts > 0) {
        QString partText;
        for (int i = 0; i < 100; ++i) partText += u"line %1 of the voltage and the current\r\n"_s.arg(i);
        richtext::RichTextBox part;
        part.setText(partText);
        QElapsedTimer tally;
        tally.start();
        others.assign(parts, richtext::savedCostOf(*part.document()));
        state.counters["tally_part_ms"] = double(tally.nsecsElapsed()) / 1e6;
    }
    const auto sumOthers = [&others] {
        richtext::SavedCost sum;
        for (const richtext::SavedCost &cost : others) sum += cost;
        return sum;
    };
    if (parts > 0) {
        view.setSavedWhole([&] { return richtext::SavedWhole{sumOthers(), box.plainTextForm().encoding}; });
        QElapsedTimer sum;
        sum.start();
        benchmark::DoNotOptimize(sumOthers());
        state.counters["besides_us"] = double(sum.nsecsElapsed()) / 1e3;
    }
    for (auto _ : state) {
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        state.PauseTiming();
        QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    const int end = box.document()->characterCount() - 1;
    QElapsedTimer clock;
    clock.start();
    richtext::SavedCost whole = richtext::savedCostWith(*box.document(), end, end, [](richtext::SavedCost &) {});
    if (parts > 0) whole += sumOthers();
    const int64_t counted = whole.memoryBytes(box.plainTextForm().encoding);
    state.counters["count_ms"] = double(clock.nsecsElapsed()) / 1e6;
    state.counters["counted_MB"] = double(counted) / (1 << 20);
    if (parts > 0) return;  // the other parts are not in the box to be saved
    QTemporaryDir folder;
    const QString asText = folder.filePath(u"saved.txt"_s), asRtf = folder.filePath(u"saved.rtf"_s);
    box.SaveFile(asText, richtext::FileType::Text);
    box.SaveFile(asRtf, richtext::FileType::RTF);
    const int64_t opened =
        std::max(openCountOf(asText, richtext::FileType::Text), openCountOf(asRtf, richtext::FileType::RTF));
    state.counters["opened_MB"] = double(opened) / (1 << 20);
}

BENCHMARK(BM_PasteCount)
    ->Args({100'000, 0})
    ->Args({400'000, 0})
    ->Args({100'000, 2'000})
    ->ArgNames({"lines", "parts"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowKeystrokes)->Arg(1)->Arg(8)->ArgName("MB")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleBlink)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"MB", "inLong"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return Bench_RunInApplication<QApplication>(argc, argv); }
