// The splitter and merger of the text window on a 1 MB Japanese document of 20,000 lines with colours,
// bold words and aligned paragraphs: the cut into parts of 6000 characters (part files written), and
// the join of those parts back into the document box.
#include "main/textwin/mdlPara.h"
#include "platform/richtext/richtextbox.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using richtext::RichTextBox;

namespace {

constexpr int kLines = 20000;

// 20,000 lines of 24 or 26 full-width characters: 50 or 52 bytes in code page 932 plus CR LF, about
// 1 MB in all; every 7th line centred, every 11th right-aligned, some words coloured or bold.
RichTextBox &document()
{
    static RichTextBox *box = [] {
        static const char16_t *const kWords[] = {u"電子計算機", u"の",       u"記憶装置", u"は",       u"データ", u"を",
                                                 u"保持する",   u"制御回路", u"において", u"入力信号", u"出力"};
        std::mt19937 rng(5);
        QStringList lines;
        for (int i = 0; i < kLines; ++i) {
            QString line;
            while (line.size() < 24) line += QString::fromUtf16(kWords[rng() % std::size(kWords)]);
            lines << line.left(i % 2 ? 26 : 24);
        }
        auto *b = new RichTextBox;
        b->setText(lines.join(u"\r\n"));
        int position = 0;
        for (int i = 0; i < kLines; ++i) {
            if (i % 7 == 0 || i % 11 == 0) {
                b->select(position, 0);
                b->setSelAlignment(i % 7 == 0 ? richtext::Alignment::Center : richtext::Alignment::Right);
            }
            if (i % 5 == 0) {
                b->select(position + 2, 4);
                if (i % 10 == 0)
                    b->setSelBold(true);
                else
                    b->setSelColor(QColor(255, 0, 0));
            }
            position += static_cast<int>(lines[i].size()) + 2;
        }
        return b;
    }();
    return *box;
}

void BM_SplitDoc(benchmark::State &state)
{
    const QByteArray rtf = document().TextRTF();
    const int chars = document().TextLength();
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
    state.counters["parts"] = para.gintPartCount;
    state.counters["chars"] = chars;
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_SplitDoc)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MergeParts(benchmark::State &state)
{
    QTemporaryDir dir;
    ParaState para;
    {
        RichTextBox source;
        source.setTextRTF(document().TextRTF());
        ParaProgress progress;
        Para_SplitDoc(para, source, Para_PartsWanted(source.TextLength(), 6000), dir.path(), progress);
    }
    RichTextBox target;
    for (auto _ : state) {
        ParaProgress progress;
        if (!Para_MergeParts(para, dir.path(), target, progress)) state.SkipWithError("the join failed");
    }
    if (target.TextRTF() != document().TextRTF()) state.SkipWithError("the join did not give back the document");
    state.counters["parts"] = para.gintPartCount;
}
BENCHMARK(BM_MergeParts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
