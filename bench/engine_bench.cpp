// The term-matching engine: the scan contract with Hit_MatchAt over a 1 MB Japanese and a 1 MB English
// technical text, no window, against a dictionary of 100,000 generated entries and against the sample
// dictionary; in the same run grep -F -o -f with the same headwords over the same texts; and the whole
// term check without a window (marks, occurrence rows, used-term list) over the same texts.
//
// The texts are the sample documents repeated to 1 MB of code page 932 (the size a user's document
// has on disk), line ends CR LF. The generated headwords are built from the kanji and katakana runs of
// the Japanese sample and the words of the English one, so that the text begins many of them at many
// places, as a real technical dictionary does. The dictionaries are built in a child process, so that
// the peak memory of this process is the scan's: the dictionary held by the record layer, the texts
// and the engine.
#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "platform/cp932/cp932.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/qt_files.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kGeneratedEntries = 100'000;
constexpr std::size_t kTextBytes = 1 << 20;  // code page 932

using testsupport::fileText;
using testsupport::sampleFile;

// The sample document repeated until it fills kTextBytes of code page 932, with CR LF line ends.
QString oneMegabyte(const QString &sample)
{
    QString unit = sample;
    unit.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u"\r\n"_qs);
    const std::size_t unitBytes = cp932::fromUtf16(unit.toStdU16String()).size();
    QString text;
    for (std::size_t bytes = 0; bytes + unitBytes <= kTextBytes; bytes += unitBytes) text += unit;
    return text;
}

void writeFile(const QString &path, const std::string &bytes)
{
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// Source lines and grep patterns of the generated dictionary, after the sample's own entries.
struct Generated {
    std::string source;             // code page 932
    QStringList japanese, english;  // headwords as a document writes them, the sample's first
    qsizetype sampleEntries = 0;
};

Generated generate()
{
    Generated g;
    QFile sample(sampleFile("sample_source.txt"));
    sample.open(QIODevice::ReadOnly);
    const QStringList sampleLines = QString::fromStdString(cp932::toUtf8(sample.readAll().toStdString()))
                                        .split(QRegularExpression(u"\r?\n"_qs), Qt::SkipEmptyParts);
    QSet<QString> seenJa, seenEn;
    QString source;
    for (int i = 0; i < sampleLines.size(); ++i) {
        source += sampleLines[i] + u"\r\n"_qs;
        const QStringList columns = sampleLines[i].split(u'\t');
        if (i < 2 || columns.size() < 5) continue;  // the two header lines
        seenJa.insert(columns[1]);
        seenEn.insert(columns[4]);
        g.japanese << columns[1];
        g.english << columns[4];
    }
    g.sampleEntries = g.japanese.size();

    // Morphemes: every kanji or katakana run of the Japanese sample and its two-character pieces.
    QStringList morphemes;
    const QString ja = fileText(sampleFile("sample_ja.txt"));
    for (const auto &m : QRegularExpression(u"[\\x{4E00}-\\x{9FFF}\\x{30A0}-\\x{30FF}]{2,}"_qs).globalMatch(ja)) {
        const QString run = m.captured();
        if (run.size() <= 6) morphemes << run;
        for (int i = 0; i + 2 <= run.size(); ++i) morphemes << run.mid(i, 2);
    }
    morphemes.removeDuplicates();
    QStringList words;
    const QString en = fileText(sampleFile("sample_en.txt")).toLower();
    for (const auto &m : QRegularExpression(u"[a-z]{2,}"_qs).globalMatch(en)) words << m.captured();
    words.removeDuplicates();

    std::mt19937 random(7);
    const auto pick = [&random](const QStringList &list) {
        return list[std::uniform_int_distribution<int>(0, int(list.size()) - 1)(random)];
    };
    std::uniform_int_distribution<int> parts(1, 3);
    const char16_t *jaCodes[] = {u"10", u"10", u"10", u"12", u"15", u"22", u"27"};
    const char16_t *enCodes[] = {u"1", u"1", u"3", u"4", u"5", u"8"};
    while (g.japanese.size() < kGeneratedEntries + g.sampleEntries) {
        QString jaTerm, enTerm;
        for (int n = parts(random); n > 0; --n) jaTerm += pick(morphemes);
        for (int n = parts(random); n > 0; --n)
            enTerm += (enTerm.isEmpty() ? u""_qs : random() % 2 ? u" "_qs : u"-"_qs) + pick(words);
        if (seenJa.contains(jaTerm) || seenEn.contains(enTerm)) continue;
        seenJa.insert(jaTerm);
        seenEn.insert(enTerm);
        g.japanese << jaTerm;
        g.english << enTerm;
        QStringList columns(15);
        columns[1] = jaTerm;
        columns[2] = QString::fromUtf16(jaCodes[random() % std::size(jaCodes)]);
        columns[4] = enTerm;
        columns[5] = QString::fromUtf16(enCodes[random() % std::size(enCodes)]);
        source += columns.join(u'\t') + u"\r\n"_qs;
    }
    g.source = cp932::fromUtf8(source.toStdString());
    return g;
}

// Everything made from the generated dictionary, in a folder of its own.
struct Files {
    QString folder;
    QString generatedDic, sampleDic;
    QString japaneseFile, englishFile;
    QString japanesePatterns, englishPatterns, samplePatternsJa, samplePatternsEn;

    explicit Files(const QString &path) : folder(path)
    {
        const auto in = [&](const char16_t *name) { return folder + u'/' + QString::fromUtf16(name); };
        generatedDic = in(u"generated.qv5");
        sampleDic = in(u"sample.qv5");
        japaneseFile = in(u"ja.txt");
        englishFile = in(u"en.txt");
        japanesePatterns = in(u"ja-patterns.txt");
        englishPatterns = in(u"en-patterns.txt");
        samplePatternsJa = in(u"ja-sample-patterns.txt");
        samplePatternsEn = in(u"en-sample-patterns.txt");
    }
};

bool build(const QString &sourcePath, const QString &dictionaryPath)
{
    const int32_t code = testsupport::runDicCreate(sourcePath.toStdString(), dictionaryPath.toStdString()).code;
    return code == DicCreateOk || code == DicCreateWarning;
}

// Generates the dictionary source and the grep patterns and builds both dictionaries.
bool prepare(const Files &f)
{
    const Generated g = generate();
    const QString generatedSource = f.folder + u"/generated.txt"_qs;
    writeFile(generatedSource, g.source);
    writeFile(f.japanesePatterns, (g.japanese.join(u'\n') + u'\n').toStdString());
    writeFile(f.englishPatterns, (g.english.join(u'\n') + u'\n').toStdString());
    writeFile(f.samplePatternsJa, (g.japanese.mid(0, g.sampleEntries).join(u'\n') + u'\n').toStdString());
    writeFile(f.samplePatternsEn, (g.english.mid(0, g.sampleEntries).join(u'\n') + u'\n').toStdString());
    return build(generatedSource, f.generatedDic) && build(sampleFile("sample_source.txt"), f.sampleDic);
}

// The texts live in this process; everything else is made in a child, so that the generation's and
// the builds' memory never counts as the scan's peak.
struct Data {
    QTemporaryDir folder;
    Files files{folder.path()};
    QString japaneseText, englishText;
    bool ready = false;

    Data()
    {
        japaneseText = oneMegabyte(fileText(sampleFile("sample_ja.txt")));
        englishText = oneMegabyte(fileText(sampleFile("sample_en.txt")));
        writeFile(files.japaneseFile, japaneseText.toStdString());
        writeFile(files.englishFile, englishText.toStdString());
        const pid_t child = fork();
        if (child == 0) _exit(prepare(files) ? 0 : 1);
        int status = 0;
        ready = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

Data &data()
{
    static Data d;
    return d;
}

struct CountingRun : ScanClient {
    int64_t hits = 0;
    ScanStop onHit() override
    {
        ++hits;
        return ScanStop::None;
    }
};

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

enum class Dic { Generated, Sample };

void scan(benchmark::State &state, bool english, Dic dic)
{
    Data &d = data();
    if (!d.ready) {
        state.SkipWithError("the dictionaries could not be built");
        return;
    }
    QTemporaryDir iniFolder;
    MainConfig config(iniFolder.filePath(u"TERMAQV5.INI"_qs));
    config.setJE(english ? u"英語"_qs : u"日本語"_qs);
    config.setZenHan(u"半角"_qs);
    config.setHitModeE(u"Ａ方式"_qs);
    config.setHitModeEBJ(u"1"_qs);
    HitEngine engine(config);
    if (Btr_Open(dic == Dic::Generated ? d.files.generatedDic : d.files.sampleDic, engine.gbytPosBlock) != 0) {
        state.SkipWithError("the dictionary did not open");
        return;
    }
    const QString &text = english ? d.englishText : d.japaneseText;
    CountingRun run;
    const int64_t lookUpsBefore = engine.lookUps();
    for (auto _ : state) {
        engine.Hit_BeginRun();
        Hit_ScanText(engine, run, text);
    }
    const double passes = double(state.iterations());
    state.counters["chars"] = double(text.size());
    state.counters["chars/s"] = benchmark::Counter(double(text.size()) * passes, benchmark::Counter::kIsRate);
    state.counters["lookups/char"] = double(engine.lookUps() - lookUpsBefore) / passes / double(text.size());
    state.counters["hits"] = double(run.hits) / passes;
    state.counters["peak_MB"] = peakMegabytes();
    Btr_Close(engine.gbytPosBlock);
}

// The whole term check of the text window without a window (IrowakeRun): the scan above plus marking
// every hit in a rich-text box holding the text, its occurrence row with the candidate cells, and the
// used-term list. The box is filled again before each pass, outside the timing.
void fullRun(benchmark::State &state, bool english, Dic dic)
{
    Data &d = data();
    if (!d.ready) {
        state.SkipWithError("the dictionaries could not be built");
        return;
    }
    QTemporaryDir iniFolder;
    const QString iniFile = iniFolder.filePath(u"TERMAQV5.INI"_qs);
    Api_WriteIni(u"Path"_qs, u"INSTPATH"_qs, iniFolder.filePath(u"data"_qs), iniFile);
    MainConfig config(iniFile);
    config.startUp(iniFolder.path());
    config.setJE(english ? u"英語"_qs : u"日本語"_qs);
    config.setZenHan(u"半角"_qs);
    config.setHitModeE(u"Ａ方式"_qs);
    config.setHitModeEBJ(u"1"_qs);
    HitEngine engine(config);
    if (Btr_Open(dic == Dic::Generated ? d.files.generatedDic : d.files.sampleDic, engine.gbytPosBlock) != 0) {
        state.SkipWithError("the dictionary did not open");
        return;
    }
    const QString &text = english ? d.englishText : d.japaneseText;
    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    HitListRow_SetUp(vaSpread1, DocWindow::Text);
    TermListRow_SetUp(vaSpread2);
    IrowakeWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        box.setText(text);
        vaSpread1.setMaxRows(0);
        vaSpread2.setMaxRows(0);
        state.ResumeTiming();
        IrowakeRun(engine, box, vaSpread1, vaSpread2, window).run();
    }
    const double passes = double(state.iterations());
    state.counters["chars"] = double(text.size());
    state.counters["chars/s"] = benchmark::Counter(double(text.size()) * passes, benchmark::Counter::kIsRate);
    state.counters["rows"] = double(vaSpread1.maxRows());
    state.counters["terms"] = double(vaSpread2.maxRows());
    state.counters["peak_MB"] = peakMegabytes();
    Btr_Close(engine.gbytPosBlock);
}

// grep -F -o -f patterns text, its output counted through a pipe (grep stops early when it sees its
// output is /dev/null). Real time of the whole program, its own peak memory from the kernel.
void grepRun(benchmark::State &state, const QString &patterns, const QString &textFile)
{
    Data &d = data();
    if (!d.ready) {
        state.SkipWithError("the data could not be made");
        return;
    }
    const std::string patternPath = patterns.toStdString(), textPath = textFile.toStdString();
    int64_t matches = 0;
    long peakKb = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char *const argv[] = {const_cast<char *>("grep"),
                              const_cast<char *>("-F"),
                              const_cast<char *>("-o"),
                              const_cast<char *>("-f"),
                              const_cast<char *>(patternPath.c_str()),
                              const_cast<char *>(textPath.c_str()),
                              nullptr};
        char *const env[] = {const_cast<char *>("LC_ALL=C"), nullptr};
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "grep", &actions, nullptr, argv, env);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            state.SkipWithError("grep could not be started");
            return;
        }
        matches = 0;
        char buffer[1 << 16];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) matches += std::count(buffer, buffer + n, '\n');
        close(out[0]);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        peakKb = usage.ru_maxrss;
    }
    state.counters["matches"] = double(matches);
    state.counters["grep_peak_MB"] = double(peakKb) / 1024.0;
}

void BM_ScanJapanese100k(benchmark::State &state) { scan(state, false, Dic::Generated); }
void BM_ScanEnglish100k(benchmark::State &state) { scan(state, true, Dic::Generated); }
void BM_ScanJapaneseSample(benchmark::State &state) { scan(state, false, Dic::Sample); }
void BM_ScanEnglishSample(benchmark::State &state) { scan(state, true, Dic::Sample); }
void BM_GrepJapanese100k(benchmark::State &state)
{
    grepRun(state, data().files.japanesePatterns, data().files.japaneseFile);
}
void BM_GrepEnglish100k(benchmark::State &state)
{
    grepRun(state, data().files.englishPatterns, data().files.englishFile);
}
void BM_GrepJapaneseSample(benchmark::State &state)
{
    grepRun(state, data().files.samplePatternsJa, data().files.japaneseFile);
}
void BM_GrepEnglishSample(benchmark::State &state)
{
    grepRun(state, data().files.samplePatternsEn, data().files.englishFile);
}

void BM_RunJapanese100k(benchmark::State &state) { fullRun(state, false, Dic::Generated); }
void BM_RunEnglish100k(benchmark::State &state) { fullRun(state, true, Dic::Generated); }
void BM_RunJapaneseSample(benchmark::State &state) { fullRun(state, false, Dic::Sample); }
void BM_RunEnglishSample(benchmark::State &state) { fullRun(state, true, Dic::Sample); }

BENCHMARK(BM_ScanJapanese100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepJapanese100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScanEnglish100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepEnglish100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScanJapaneseSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepJapaneseSample)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScanEnglishSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepEnglishSample)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RunJapanese100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunEnglish100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunJapaneseSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunEnglishSample)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    // The hit buffer holds rich-text boxes, which want a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    data();  // built before the application object, so the children fork from a small process
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
