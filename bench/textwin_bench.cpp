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
//
// The long-line cases check one line of 1 or 2 MB over parts; the dense paragraph's an RTF paragraph of
// 250,000 or 1,000,000 hits of two-kanji terms against a dictionary of 1,000 of them, built likewise.
// The open cases open a line of 1 or 2 MB, and texts of 125,000 to 500,000 short lines.
#include "bench/benchApplication.h"
#include "bench/generatedDictionary.h"
#include "bench/processMemory.h"
#include "bench/runApart.h"
#include "bench/windowTiming.h"
#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/engine/mdlRichMark.h"
#include "main/textwin/frmRichMode.h"
#include "main/textwin/frmStartMes.h"
#include "main/textwin/splitDocument.h"
#include "platform/cp932/cp932.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "platform/richtext/docformat.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>


#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace Qt::StringLiterals;

constexpr int kGeneratedEntries = 100'000;
constexpr std::size_t kTextBytes = 1 << 20;
constexpr int kDenseTerms = 1'000;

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
    static QString dictionary;       // the sample's entries and 100,000 generated ones
    static QString denseDictionary;  // terms of two kanji (denseTerms)
    static QStringList denseTerms;
    QString text = oneMegabyte();

    explicit Program(const QString &dictionaryPath = dictionary)
    {
        setIni("DIC", "DICNAME", dictionaryPath);
        setIni("BUNKATU", "DEVSTRLEN", u"1"_s);
        config.startUp(folder.path());
        engine.Hit_LoadParticles();
    }
};
QString Program::dictionary;
QString Program::denseDictionary;
QStringList Program::denseTerms;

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

// A text of one line of range(1) MB: ASCII without a space (0) or Japanese in code page 932 (1).
QByteArray longLineFile(bool japanese, int megabytes)
{
    const std::size_t bytes = std::size_t(megabytes) << 20;
    std::string line;
    line.reserve(bytes);
    if (japanese) {
        QString unit = fileText(sampleFile("sample_ja.txt"));
        unit.remove(u'\r').remove(u'\n');
        const std::string cp = cp932::fromUtf16(unit.toStdU16String());
        while (line.size() + cp.size() <= bytes) line += cp;
    } else {
        std::mt19937 rng(5);
        const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        while (line.size() < bytes) line += kLetters[rng() % (sizeof kLetters - 1)];
    }
    return QByteArray::fromStdString(line);
}

// Writes the long line of state's ranges into the program's folder: its path, or empty when it could not.
// bytes as the file name of the program's folder: its path; empty, the case skipped, when it could not
// be written.
QString writeToFolder(benchmark::State &state, const Program &p, const QString &name, const QByteArray &bytes)
{
    const QString path = p.folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the file could not be written");
        return {};
    }
    return path;
}

QString writeLongLine(benchmark::State &state, const Program &p)
{
    return writeToFolder(state, p, u"line.txt"_s, longLineFile(state.range(0) == 1, int(state.range(1))));
}

// Answers the confirmation of the part count with OK as soon as it shows.
class PartCountConfirmed {
public:
    PartCountConfirmed()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<frmStartMes *>(widget); form && form->isVisible())
                    form->cmdDo[0]->click();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

// ﾌｧｲﾙを開く of path in the shown window, its box emptied first (untimed): timed from the menu to the
// document shown. False, the benchmark skipped with what the window said, when it did not open.
bool openedAgain(benchmark::State &state, Program &p, frmRichMode &window, const QString &path)
{
    state.PauseTiming();
    window.RichTextBox1.setText(QString());
    QApplication::processEvents();
    p.fileDialog.answers = {path};
    // The emptied box counts as changed: 「文書を保存しますか？」 いいえ.
    if (window.isDocumentChanged()) p.prompter.answers = {host::Answer::No};
    state.ResumeTiming();
    if (window.mnuOpen_Click() == DocumentWindow::FileStep::Done) return true;
    state.SkipWithError(p.prompter.asked.empty() ? "the text did not open"
                                                 : p.prompter.asked.back().text.toStdString().c_str());
    return false;
}

// ﾌｧｲﾙを開く on a text of one long line, the window shown: the load and Qt's layout of the line, up to
// the picture of its end (the window scrolled down, so that every screen line is laid out).
void BM_OpenLongLine(benchmark::State &state)
{
    const bool japanese = state.range(0) == 1;
    Program p;
    const QString path = writeLongLine(state, p);
    if (path.isEmpty()) return;
    frmRichMode window(p.services);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!openedAgain(state, p, window, path)) break;
        QScrollBar *bar = window.RichTextBox1View->verticalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    state.SetLabel(japanese ? "Japanese" : "ASCII without spaces");
    state.counters["chars"] = double(window.RichTextBox1.TextLength());
    state.counters["MB"] = double(state.range(1));
}

// A text of range(1) short lines in code page 932: Japanese, eight characters of the sample a line
// (range(0) 1, 18 bytes a line), or "line N" (0, the file of the window's earlier measurements).
QByteArray manyLinesFile(bool japanese, int64_t lines)
{
    QString sample = fileText(sampleFile("sample_ja.txt"));
    sample.remove(u'\r').remove(u'\n').remove(u'\u3000');
    std::string text;
    for (int64_t i = 0; i < lines; ++i) {
        if (japanese) {
            const qsizetype at = qsizetype(i * 8 % (sample.size() - 8));
            text += cp932::fromUtf16(sample.mid(at, 8).toStdU16String());
        } else {
            text += "line " + std::to_string(i);
        }
        text += "\r\n";
    }
    return QByteArray::fromStdString(text);
}

// ﾌｧｲﾙを開く on a text of many short lines, the window shown: from the menu to the document shown and
// drawn, at three sizes, so that a cost growing faster than the lines shows. On the platform the
// environment names (QT_QPA_PLATFORM=xcb with a DISPLAY for a real screen).
void BM_OpenManyLines(benchmark::State &state)
{
    const bool japanese = state.range(0) == 1;
    Program p;
    const QString path = writeToFolder(state, p, u"lines.txt"_s, manyLinesFile(japanese, state.range(1)));
    if (path.isEmpty()) return;
    frmRichMode window(p.services);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!openedAgain(state, p, window, path)) break;
        QApplication::processEvents();
    }
    state.SetLabel(japanese ? "Japanese" : "line N");
    state.counters["chars"] = double(window.RichTextBox1.TextLength());
    state.counters["MB"] = double(QFileInfo(path).size()) / (1 << 20);
    // The time a line: the same at every size while the open grows with the lines alone.
    state.counters["per_line"] = benchmark::Counter(double(state.range(1)) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
// 用語確認 over parts on a text of one long line, the window shown, splitting on (細かく分割, so the
// line is one part: saved, cut, confirmed, loaded, scanned and saved), with 中止 pressed
// as the part's scan starts (range(2) 0), or once the part's text is saved (1), when what is left is its lists
// and the run's end: the stop question (answered as by Esc) shows over the line, which the view lays out
// for it, and the view lays it out once more as the run ends. answer_ms: from the press to the
// question; deaf_ms: the longest time the window took no input, from the click to the end of the run.
void BM_SplitCheckLongLine(benchmark::State &state)
{
    const bool japanese = state.range(0) == 1;
    Program p;
    p.setIni("BUNKATU", "DEVSTRLEN", u"6000"_s);
    p.config.loadDevStrLen();
    const QString path = writeLongLine(state, p);
    if (path.isEmpty()) return;
    TimedPrompter prompter(p.prompter);
    MainServices services{p.config, p.engine, prompter, p.fileDialog, p.launcher};
    frmRichMode window(services);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    const PartCountConfirmed confirm;
    const std::function<void()> ownPump = window.pump;
    bool pressed = false;
    window.pump = [&] {
        const bool due = state.range(2) == 0 ? window.splitDocument().shownPart() == 1
                                             : QFile::exists(p.workFolder() + u"/t1.rtf"_s);
        if (!pressed && due) {
            pressed = true;
            window.Command1_Click();
            prompter.clock.start();
        }
        ownPump();
    };
    DeafTime deaf;
    double deafMs = 0, answerMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.fileDialog.answers = {path};
        // The line coloured by the last pass is not saved over (「文書を保存しますか？」 いいえ).
        if (window.isDocumentChanged()) p.prompter.answers = {host::Answer::No};
        if (window.mnuOpen_Click() != DocumentWindow::FileStep::Done) state.SkipWithError("the text did not open");
        QApplication::processEvents();
        pressed = false;
        prompter.askedAt.reset();
        p.prompter.asked.clear();
        state.ResumeTiming();
        deaf.start();
        window.cmdIroWake_Click();
        deafMs = std::max(deafMs, deaf.stopMs());
        answerMs = std::max(answerMs, double(prompter.askedAt.value_or(-1)));
    }
    if (p.prompter.asked.size() != 1 || !p.prompter.asked.front().text.startsWith(u"全ての処理を中止しますか"_s))
        state.SkipWithError("the stop was not asked about");
    state.SetLabel(japanese ? "Japanese" : "ASCII without spaces");
    state.counters["chars"] = double(window.RichTextBox1.TextLength());
    state.counters["answer_ms"] = answerMs;
    state.counters["deaf_ms"] = deafMs;
}

// One RTF paragraph of hits terms of the dense dictionary, each followed by 、, every character written
// as \'xx as word processors write Japanese: 24 bytes of RTF a hit.
QByteArray denseParagraphRtf(int64_t hits)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\\f0\\fs21\r\n";
    rtf.reserve(rtf.size() + hits * 24 + 64);
    const auto escaped = [&rtf](const QString &text) {
        static const char kHex[] = "0123456789abcdef";
        for (const unsigned char byte : cp932::fromUtf16(text.toStdU16String())) {
            const char hex[] = {'\\', '\'', kHex[byte >> 4], kHex[byte & 15]};
            rtf.append(hex, 4);
        }
    };
    std::mt19937 rng(7);
    for (int64_t i = 0; i < hits; ++i) {
        escaped(Program::denseTerms[qsizetype(rng() % Program::denseTerms.size())] + u"、"_s);
        if (i % 8 == 7) rtf += "\r\n";  // line ends in RTF are no text
    }
    rtf += "\\par}\r\n";
    return rtf;
}

// 用語確認 over parts (細かく分割) on an RTF document of one paragraph of range(0) hits, the window shown:
// the paragraph is one part, cut, confirmed, loaded, scanned, marked and saved with its lists, the
// occurrence list holding a row a hit. With range(1) 1, 中止 is pressed while the part's occurrence list
// is written (its temporary file in the work folder), answered at once. Measured: the open (time and the
// rise of the peak resident memory), what the load estimated for the file before reading it, the check
// (time, the process's peak and its rise over the check) and the longest time the window took no input.
void BM_SplitCheckDenseParagraph(benchmark::State &state)
{
    const int64_t hits = state.range(0);
    const bool stopInSave = state.range(1) == 1;
    Program p(Program::denseDictionary);
    p.setIni("BUNKATU", "DEVSTRLEN", u"6000"_s);
    p.config.loadDevStrLen();
    QString path;
    {
        const QByteArray rtf = denseParagraphRtf(hits);
        path = writeToFolder(state, p, u"dense.rtf"_s, rtf);
        if (path.isEmpty()) return;
        state.counters["file_MB"] = double(rtf.size()) / (1 << 20);
        state.counters["estimate_MB"] =
            double(richtext::loadCostOf(rtf, richtext::FileType::RTF).memoryBytes(true)) / (1 << 20);
    }
    TimedPrompter prompter(p.prompter);
    MainServices services{p.config, p.engine, prompter, p.fileDialog, p.launcher};
    frmRichMode window(services);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    const PartCountConfirmed confirm;
    const std::function<void()> ownPump = window.pump;
    bool pressed = false;
    QElapsedTimer sinceLook;
    sinceLook.start();
    window.pump = [&] {
        // The folder is looked at every 10 ms, not at every hit's pump.
        if (stopInSave && !pressed && sinceLook.elapsed() >= 10) {
            sinceLook.restart();
            if (!QDir(p.workFolder()).entryList({u".s1.sp1.*"_s}, QDir::Files | QDir::Hidden).isEmpty()) {
                pressed = true;
                window.Command1_Click();
                prompter.clock.start();
            }
        }
        ownPump();
    };
    DeafTime deaf;
    double openMs = 0, openMb = 0, checkMs = 0, peakMb = 0, riseMb = 0, deafMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.fileDialog.answers = {path};
        QElapsedTimer clock;
        Bench_ResetPeak();
        long before = Bench_StatusKb("VmRSS:");
        clock.start();
        if (window.mnuOpen_Click() != DocumentWindow::FileStep::Done) state.SkipWithError("the document did not open");
        QApplication::processEvents();
        openMs = double(clock.elapsed());
        openMb = double(Bench_StatusKb("VmHWM:") - before) / 1024;
        pressed = false;
        prompter.askedAt.reset();
        p.prompter.asked.clear();
        Bench_ResetPeak();
        before = Bench_StatusKb("VmRSS:");
        state.ResumeTiming();
        clock.start();
        deaf.start();
        window.cmdIroWake_Click();
        deafMs = deaf.stopMs();
        checkMs = double(clock.elapsed());
        peakMb = double(Bench_StatusKb("VmHWM:")) / 1024;
        riseMb = double(Bench_StatusKb("VmHWM:") - before) / 1024;
    }
    if (stopInSave != !p.prompter.asked.empty()) state.SkipWithError("the stop was not asked about as pressed");
    state.counters["hits"] = double(window.vaSpread1.maxRows());
    state.counters["open_ms"] = openMs;
    state.counters["open_rise_MB"] = openMb;
    state.counters["check_ms"] = checkMs;
    state.counters["peak_MB"] = peakMb;
    state.counters["check_rise_MB"] = riseMb;
    state.counters["deaf_ms"] = deafMs;
    if (stopInSave) state.counters["answer_ms"] = double(prompter.askedAt.value_or(-1));
    // What the open admitted, counted exactly from the reader's result as the open counts it (after the
    // measurements: the reading takes memory of its own).
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray rtf = file.readAll();
        const richtext::RtfReadResult read =
            richtext::readRtf(std::string_view(rtf.constData(), std::size_t(rtf.size())), u"MS Mincho"_s);
        state.counters["admitted_MB"] = double(richtext::loadCostOf(read, rtf.size()).memoryBytes(true)) / (1 << 20);
    }
}

// The dense paragraph of range(0) hits checked as above (untimed), then 用語確認 again (a later run: the
// checked part, two runs a hit, is written back, promoted and read again) and 名前を付けてﾌｧｲﾙの保存
// (the part joined back and the document written). For each: the time, the process's peak and the
// longest time the window took no input; and whether anything but the later run's notice was asked
// (a refusal of the part, a failed save).
void BM_DenseParagraphCheckedAgainAndSaved(benchmark::State &state)
{
    const int64_t hits = state.range(0);
    Program p(Program::denseDictionary);
    p.setIni("BUNKATU", "DEVSTRLEN", u"6000"_s);
    p.config.loadDevStrLen();
    const QString path = writeToFolder(state, p, u"dense.rtf"_s, denseParagraphRtf(hits));
    if (path.isEmpty()) return;
    const QString saved = p.folder.filePath(u"saved.rtf"_s);
    frmRichMode window(p.services);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    const PartCountConfirmed confirm;
    DeafTime deaf;
    double againMs = 0, againPeak = 0, againDeaf = 0, saveMs = 0, savePeak = 0, saveDeaf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.fileDialog.answers = {path};
        if (window.mnuOpen_Click() != DocumentWindow::FileStep::Done) state.SkipWithError("the document did not open");
        window.cmdIroWake_Click();
        QApplication::processEvents();
        p.prompter.asked.clear();
        state.ResumeTiming();
        QElapsedTimer clock;
        Bench_ResetPeak();
        clock.start();
        deaf.start();
        window.cmdIroWake_Click();
        againDeaf = deaf.stopMs();
        againMs = double(clock.elapsed());
        againPeak = double(Bench_StatusKb("VmHWM:")) / 1024;
        QApplication::processEvents();
        p.fileDialog.answers = {saved};
        Bench_ResetPeak();
        clock.start();
        deaf.start();
        if (window.mnuSave_Click() != DocumentWindow::FileStep::Done) state.SkipWithError("the document was not saved");
        saveDeaf = deaf.stopMs();
        saveMs = double(clock.elapsed());
        savePeak = double(Bench_StatusKb("VmHWM:")) / 1024;
    }
    if (p.prompter.asked.size() != 1) state.SkipWithError("something besides the later run's notice was asked");
    state.counters["hits"] = double(window.vaSpread1.maxRows());
    state.counters["again_ms"] = againMs;
    state.counters["again_peak_MB"] = againPeak;
    state.counters["again_deaf_ms"] = againDeaf;
    state.counters["save_ms"] = saveMs;
    state.counters["save_peak_MB"] = savePeak;
    state.counters["save_deaf_ms"] = saveDeaf;
}

// The stop question of a run timed from the press of 中止 and answered はい, what else is asked answered
// as Esc answers it.
class StopTimedPrompter final : public host::Prompter {
public:
    explicit StopTimedPrompter(host::Prompter &inner) : inner_(inner) {}
    host::Answer ask(const host::Message &message) override
    {
        if (message.text != Run_StopQuestion().text) return inner_.ask(message);
        if (!askedAt) askedAt = clock.elapsed();
        inner_.ask(message);
        answered.start();
        return host::Answer::Yes;
    }
    QElapsedTimer clock;     // started at the press
    QElapsedTimer answered;  // started at the answer
    std::optional<qint64> askedAt;

private:
    host::Prompter &inner_;
};

// Qt's layouts given to the document a box holds (a view's layout, made when the view shows it again),
// the box's next document followed from the next look on.
class LayoutCount {
public:
    void look(const richtext::RichTextBox &box)
    {
        QTextDocument *doc = box.document();
        if (doc == followed_) return;
        followed_ = doc;
        QObject::disconnect(connection_);
        connection_ = QObject::connect(doc, &QTextDocument::documentLayoutChanged, [this, doc] {
            if (!richtext::isModelDocument(*doc)) ++count;
        });
    }
    // After the run: a document the box took since the last look, shown, was laid out once.
    void lookAtEnd(const richtext::RichTextBox &box)
    {
        if (box.document() != followed_ && !richtext::isModelDocument(*box.document())) ++count;
    }
    void reset()
    {
        QObject::disconnect(connection_);
        followed_ = nullptr;
        count = 0;
    }
    int count = 0;

private:
    QTextDocument *followed_ = nullptr;
    QMetaObject::Connection connection_;
};

// 中止 pressed in 用語確認 over parts (細かく分割) of the dense paragraph of range(0) hits, the window
// shown, and answered はい: with range(1) 0 halfway through the part's scan (its occurrence list at half
// the hits, half the paragraph marked), with 1 in the first seconds of a second 用語確認, as the part
// shown is written back (its temporary t1.rtf in the work folder). answer_ms: from the press to
// 中止の確認; after_ms: from the answer to the run's end; layouts: Qt's layouts of the document from the
// press to the run's end.
void BM_StopInDenseCheck(benchmark::State &state)
{
    const int64_t hits = state.range(0);
    const bool again = state.range(1) == 1;
    Program p(Program::denseDictionary);
    p.setIni("BUNKATU", "DEVSTRLEN", u"6000"_s);
    p.config.loadDevStrLen();
    const QString path = writeToFolder(state, p, u"dense.rtf"_s, denseParagraphRtf(hits));
    if (path.isEmpty()) return;
    StopTimedPrompter prompter(p.prompter);
    MainServices services{p.config, p.engine, prompter, p.fileDialog, p.launcher};
    frmRichMode window(services);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    const PartCountConfirmed confirm;
    const std::function<void()> ownPump = window.pump;
    bool armed = false, pressed = false;
    LayoutCount layouts;
    QElapsedTimer sinceLook;
    sinceLook.start();
    window.pump = [&] {
        if (pressed) layouts.look(window.RichTextBox1);
        // The state is looked at every 10 ms, not at every hit's pump.
        if (armed && !pressed && sinceLook.elapsed() >= 10) {
            sinceLook.restart();
            const bool due =
                again ? !QDir(p.workFolder()).entryList({u".t1.rtf.*"_s}, QDir::Files | QDir::Hidden).isEmpty()
                      : window.splitDocument().shownPart() == 1 && window.vaSpread1.maxRows() >= hits / 2;
            if (due) {
                pressed = true;
                layouts.reset();
                layouts.look(window.RichTextBox1);
                window.Command1_Click();
                prompter.clock.start();
            }
        }
        ownPump();
    };
    DeafTime deaf;
    double answerMs = -1, afterMs = -1, deafMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.fileDialog.answers = {path};
        if (window.mnuOpen_Click() != DocumentWindow::FileStep::Done) state.SkipWithError("the document did not open");
        if (again) window.cmdIroWake_Click();
        QApplication::processEvents();
        armed = true;
        pressed = false;
        prompter.askedAt.reset();
        state.ResumeTiming();
        deaf.start();
        window.cmdIroWake_Click();
        deafMs = deaf.stopMs();
        armed = false;
        layouts.lookAtEnd(window.RichTextBox1);
        if (!prompter.askedAt) {
            state.SkipWithError("the stop was not asked about");
            break;
        }
        answerMs = double(*prompter.askedAt);
        afterMs = double(prompter.answered.elapsed());
    }
    state.counters["answer_ms"] = answerMs;
    state.counters["after_ms"] = afterMs;
    state.counters["layouts"] = layouts.count;
    state.counters["deaf_ms"] = deafMs;
}

BENCHMARK(BM_OpenLongLine)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"japanese", "MB"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_OpenManyLines)
    ->ArgsProduct({{0, 1}, {125'000, 250'000, 500'000}})
    ->ArgNames({"japanese", "lines"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SplitCheckLongLine)
    ->ArgsProduct({{0, 1}, {1, 2}, {0, 1}})
    ->ArgNames({"japanese", "MB", "atEnd"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_SplitCheckDenseParagraph)
    ->ArgsProduct({{250'000, 1'000'000}, {0, 1}})
    ->ArgNames({"hits", "stopInSave"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DenseParagraphCheckedAgainAndSaved)
    ->Arg(250'000)
    ->Arg(1'000'000)
    ->ArgName("hits")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StopInDenseCheck)
    ->ArgsProduct({{250'000, 1'000'000}, {0, 1}})
    ->ArgNames({"hits", "again"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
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
    Program::denseDictionary = folder.filePath(u"dense.qv5"_s);
    Program::denseTerms = twoKanjiTerms(kDenseTerms);
    if (!Bench_RunApart(
            [&] { return buildTermDictionary(folder.path(), Program::denseDictionary, Program::denseTerms); })) {
        std::fprintf(stderr, "textwin_bench: the dictionary of two-kanji terms could not be built\n");
        return 1;
    }
    return Bench_RunInApplication<QApplication>(argc, argv);
}
