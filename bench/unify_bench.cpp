// The text window's unification (用語統一) and translated-word runs (訳語付与) without a window, over a 1 MB
// Japanese document checked against the sample dictionary: Ikatu1 with every occurrence a target (each
// one replaced in ascending position with the shift kept), and Yakugo1 in each display mode (a scan with
// a row and an edit per hit). The term check that comes before a unification is not timed.
//
// The document is the Japanese sample repeated to 1 MB of code page 932, line ends CR LF; the sample's
// variants (異表記) make the targets. Written with the sample dictionary built by the library's DicCreate.
#include "common/mdlApi.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/textwin/ikatuRun.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/yakugoRun.h"
#include "platform/cp932/cp932.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/qt_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using namespace Qt::StringLiterals;

constexpr std::size_t kTextBytes = 1 << 20;

using testsupport::sampleFile;

QString oneMegabyte()
{
    QFile file(sampleFile("sample_ja.txt"));
    QString unit = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    unit.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    const std::size_t unitBytes = cp932::fromUtf16(unit.toStdU16String()).size();
    QString text;
    for (std::size_t bytes = 0; unitBytes > 0 && bytes + unitBytes <= kTextBytes; bytes += unitBytes) text += unit;
    return text;
}

// A window that is never there: the runs report to nobody.
class NoWindow final : public SplitWindow {
public:
    explicit NoWindow(QString label) : label_(std::move(label)) {}
    QString dictionaryLabel() const override { return label_; }
    int chooserCount() const override { return 0; }
    void setChooserParts(int) override {}
    int chooserIndex() const override { return -1; }
    void setChooserIndex(int) override {}
    void setChooserVisible(bool) override {}
    bool chooserVisible() const override { return false; }
    void setListVisible(List, bool) override {}
    void showCheckLists() override {}
    int16_t confirmSplit(int32_t) override { return StartOk; }

private:
    QString label_;
};

struct Program {
    QTemporaryDir folder;
    QString dictionary = folder.filePath(u"sample.qv5"_s);
    MainConfig config{folder.filePath(u"TERMAQV5.INI"_s)};
    HitEngine engine{config};
    host::ScriptedPrompter prompter;
    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    NoWindow window{dictionary};
    QString text = oneMegabyte();
    bool ready = false;

    Program()
    {
        const int32_t code =
            testsupport::runDicCreate(testsupport::samplePath("sample_source.txt"), dictionary.toStdString()).code;
        Api_WriteIni(u"Path"_s, u"INSTPATH"_s, folder.filePath(u"data"_s), config.gstrIniFile());
        Api_WriteIni(u"DIC"_s, u"DICNAME"_s, dictionary, config.gstrIniFile());
        config.startUp(folder.path());
        config.openWindow(DocWindow::Text, {});
        config.setZenHan(u"全角"_s);
        engine.Hit_LoadParticles();
        HitListRow_SetUp(vaSpread1, DocWindow::Text);
        TermListRow_SetUp(vaSpread2);
        ready = code == DicCreateOk || code == DicCreateWarning;
    }

    bool check()
    {
        box.setText(text);
        IrowakeWindow none;
        return Irowake_CheckDocument(engine, dictionary, box, vaSpread1, vaSpread2, none).status == 0;
    }
};

int32_t targets(grid::GridModel &occurrences)
{
    const ListCols c(occurrences);
    int32_t n = 0;
    for (int32_t r = 1; r <= occurrences.maxRows(); ++r)
        n += occurrences.value(c[ListColumn::SagyouTaishou], r) == u"1";
    return n;
}

void BM_Unify(benchmark::State &state)
{
    Program p;
    int32_t rows = 0, replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!p.ready || !p.check()) {
            state.SkipWithError("the dictionary could not be built or opened");
            return;
        }
        rows = p.vaSpread1.maxRows();
        replaced = targets(p.vaSpread1);
        state.ResumeTiming();
        IkatuRun(p.engine, p.prompter, p.box, p.vaSpread1, p.vaSpread2, p.window).Ikatu1();
    }
    state.counters["rows"] = rows;
    state.counters["replaced"] = replaced;
    state.counters["replaced/s"] =
        benchmark::Counter(double(replaced) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Yakugo(benchmark::State &state, const char16_t *mode)
{
    Program p;
    if (!p.ready) {
        state.SkipWithError("the dictionary could not be built");
        return;
    }
    p.config.setYakugoFlg(QString::fromUtf16(mode));
    for (auto _ : state) {
        state.PauseTiming();
        p.box.setText(p.text);
        state.ResumeTiming();
        YakugoRun(p.engine, p.prompter, p.box, p.vaSpread1, p.vaSpread2, p.window).Yakugo1();
    }
    state.counters["chars"] = double(p.text.size());
    state.counters["hits"] = p.vaSpread1.maxRows();
    state.counters["result_chars"] = p.box.TextLength();
}

BENCHMARK(BM_Unify)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Yakugo, hidden, u"訳語非表示")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Yakugo, paragraph, u"段落表示")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Yakugo, inline, u"文中表示")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Yakugo, replace, u"置換表示")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
