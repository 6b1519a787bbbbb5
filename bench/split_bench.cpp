// The splitter and merger of the text window on Japanese documents of 20,000 lines a megabyte with
// colours, bold words and aligned paragraphs, at 1 MB and at 16 MB, so that a cost growing faster than
// the text shows as a time per megabyte that grows: the cut into parts of 6000 characters (part files
// written); the whole way from a click on 用語確認 with splitting on to the confirmation 処理開始, in
// the window (offscreen); and the join of the parts back into the document box.
#include "bench/benchApplication.h"
#include "main/config/config.h"
#include "main/textwin/frmRichMode.h"
#include "main/textwin/frmStartMes.h"
#include "main/textwin/mdlPara.h"
#include "main/textwin/splitDocument.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/program.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

using richtext::RichTextBox;

namespace {

constexpr int kLinesPerMegabyte = 20000;

// 20,000 lines a megabyte of 24 or 26 full-width characters: 50 or 52 bytes in code page 932 plus CR LF;
// every 7th line centred, every 11th right-aligned, some words coloured or bold. Made once per size.
const RichTextBox &document(int megabytes)
{
    static std::map<int, std::unique_ptr<RichTextBox>> made;
    std::unique_ptr<RichTextBox> &box = made[megabytes];
    if (box) return *box;
    static const char16_t *const kWords[] = {u"電子計算機", u"の",       u"記憶装置", u"は",       u"データ", u"を",
                                             u"保持する",   u"制御回路", u"において", u"入力信号", u"出力"};
    const int lineCount = kLinesPerMegabyte * megabytes;
    std::mt19937 rng(5);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i) {
        QString line;
        while (line.size() < 24) line += QString::fromUtf16(kWords[rng() % std::size(kWords)]);
        lines << line.left(i % 2 ? 26 : 24);
    }
    box = std::make_unique<RichTextBox>();
    box->setText(lines.join(u"\r\n"));
    int position = 0;
    for (int i = 0; i < lineCount; ++i) {
        if (i % 7 == 0 || i % 11 == 0) {
            box->select(position, 0);
            box->setSelAlignment(i % 7 == 0 ? richtext::Alignment::Center : richtext::Alignment::Right);
        }
        if (i % 5 == 0) {
            box->select(position + 2, 4);
            if (i % 10 == 0)
                box->setSelBold(true);
            else
                box->setSelColor(QColor(255, 0, 0));
        }
        position += static_cast<int>(lines[i].size()) + 2;
    }
    return *box;
}

void reportSize(benchmark::State &state, int megabytes, int32_t parts)
{
    state.counters["MB"] = megabytes;
    state.counters["parts"] = parts;
    // Seconds of wall time per megabyte of the document: flat when the cost grows with the text.
    state.counters["s/MB"] = benchmark::Counter(double(megabytes) * double(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Para_SplitDoc alone: the source box loaded with the document's RTF, cut into d1.rtf .. d<n>.rtf.
void BM_SplitDoc(benchmark::State &state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const QByteArray rtf = document(megabytes).TextRTF();
    const int chars = document(megabytes).TextLength();
    QTemporaryDir dir;
    ParaState para;
    for (auto _ : state) {
        state.PauseTiming();
        RichTextBox source;
        source.setTextRTF(rtf);
        ParaProgress progress;
        state.ResumeTiming();
        if (!Para_SplitDoc(para, source, Para_PartsWanted(chars, 6000), dir.path(), progress))
            state.SkipWithError("a part file could not be written");
    }
    reportSize(state, megabytes, para.gintPartCount);
    state.counters["chars"] = chars;
    state.counters["rtf_MB"] = double(rtf.size()) / (1 << 20);
}
BENCHMARK(BM_SplitDoc)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The text window as the user has it (shown, splitting on at 6000 characters, the document in its box):
// 用語確認 clicked, the document saved to Work.rtf, loaded into the split's source box and cut while the
// split window shows the parts, until the confirmation 処理開始 shows, answered Cancel at once.
void BM_SplitRunToConfirmation(benchmark::State &state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const QByteArray rtf = document(megabytes).TextRTF();
    testsupport::Program program;
    program.setIni("BUNKATU", "DEVSTRLEN", QStringLiteral("6000"));
    program.startUp();
    frmRichMode window(program.services);
    window.resize(1200, 800);
    window.show();
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<frmStartMes *>(widget);
            if (form && form->isVisible()) form->cmdDo[1]->click();
        }
    });
    cancel.start(1);
    for (auto _ : state) {
        state.PauseTiming();
        window.RichTextBox1.setTextRTF(rtf);
        window.splitDocument().partsRemoved();  // a first run each time: the document is cut anew
        QApplication::processEvents();
        state.ResumeTiming();
        window.cmdIroWake->click();
    }
    if (!program.prompter.asked.empty()) state.SkipWithError(program.prompter.asked.front().text.toStdString().c_str());
    reportSize(state, megabytes, window.splitDocument().para.gintPartCount);
}
BENCHMARK(BM_SplitRunToConfirmation)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Para_MergeParts: the parts of the document (cut as above) joined back into the document box.
void BM_MergeParts(benchmark::State &state)
{
    const int megabytes = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    ParaState para;
    {
        RichTextBox source;
        source.setTextRTF(document(megabytes).TextRTF());
        ParaProgress progress;
        Para_SplitDoc(para, source, Para_PartsWanted(source.TextLength(), 6000), dir.path(), progress);
    }
    RichTextBox target;
    for (auto _ : state) {
        ParaProgress progress;
        if (!Para_MergeParts(para, dir.path(), target, progress)) state.SkipWithError("the join failed");
    }
    if (target.TextRTF() != document(megabytes).TextRTF())
        state.SkipWithError("the join did not give back the document");
    reportSize(state, megabytes, para.gintPartCount);
}
BENCHMARK(BM_MergeParts)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char **argv) { return Bench_RunInApplication<QApplication>(argc, argv); }
