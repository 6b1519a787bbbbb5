// The Word document layer on a document of about 300 pages: 3,000 paragraphs of about 150 characters
// in four differently formatted runs each, and 150 tables of 5 x 3 cells between them (514,000
// positions, 6,001 paragraphs counting cells and row ends, 14,250 runs). Each step is timed on its own;
// peak memory is the process's at the end of the step. The BM_ViewLongParagraph cases show one long
// paragraph in the view instead (its length is the argument), BM_ViewShortParagraphsEnd as many short
// paragraphs as its argument.

#include "bench/benchDocx.h"
#include "platform/wordlayer/document.h"
#include "platform/wordlayer/view/documentview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace wordlayer;

namespace {

const char *const kWords[] = {"電子計算機", "の", "設計",   "において", "記憶装置", "を",     "用いる", "。", "演算",
                              "処理",       "は", "入出力", "制御",     "と",       "同時に", "行われ", "、", "装置"};

std::string sentence(std::mt19937 &rng, int characters)
{
    std::string out;
    int n = 0;
    while (n < characters) {
        const std::string word = kWords[rng() % std::size(kWords)];
        out += word;
        n += static_cast<int>(QString::fromStdString(word).size());
    }
    return out;
}

std::string run(const std::string &text, const char *props)
{
    return std::string("<w:r><w:rPr>") + props + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

std::string paragraph(std::mt19937 &rng)
{
    return "<w:p>" + run(sentence(rng, 40), "<w:rFonts w:eastAsia=\"IPAMincho\"/>") + run(sentence(rng, 10), "<w:b/>") +
           run(sentence(rng, 60), "<w:sz w:val=\"21\"/>") + run(sentence(rng, 40), "<w:i/>") + "</w:p>";
}

std::string table(std::mt19937 &rng)
{
    std::string xml = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>";
    for (int r = 0; r < 5; ++r) {
        xml += "<w:tr>";
        for (int c = 0; c < 3; ++c)
            xml += "<w:tc><w:p>" + run(sentence(rng, 20), "<w:color w:val=\"000000\"/>") + "</w:p></w:tc>";
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

QString generate(const QString &folder)
{
    std::mt19937 rng(7);
    std::string body;
    for (int i = 0; i < 3000; ++i) {
        body += paragraph(rng);
        if (i % 20 == 19) body += table(rng);
    }
    const QString path = QDir(folder).filePath("bench.docx");
    writeBenchDocx(path, QString::fromStdString(body + "<w:p/>"));
    return path;
}

const QString &benchFile()
{
    static QTemporaryDir dir;
    static const QString path = generate(dir.path());
    return path;
}

// Ranges of a few characters inside paragraphs outside tables, in document order per paragraph.
struct Place {
    int paragraph;  // 1-based
    int offset;
    int length;
};

std::vector<Place> places(Document &doc, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Place> out;
    const int paragraphs = doc.paragraphCount();
    while (static_cast<int>(out.size()) < count) {
        const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(paragraphs));
        const ParagraphView v = doc.paragraphView(n - 1);
        if (v.table >= 0 || v.text.size() < 20) continue;
        out.push_back({n, static_cast<int>(rng() % 100), 2 + static_cast<int>(rng() % 3)});
    }
    return out;
}

// As the term check marks a hit: select it, copy it, colour and underline it.
void markHit(Document &doc, int start, int end)
{
    Range r = doc.range(start, end);
    r.select();
    benchmark::DoNotOptimize(r.copy());
    r.font().setColorIndex(6);
    r.font().setUnderline(11);
}

void report(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Open(benchmark::State &state)
{
    const QString path = benchFile();
    for (auto _ : state) {
        Document doc;
        if (doc.open(path) != OpenStatus::Ok) state.SkipWithError("open failed");
        state.counters["paragraphs"] = doc.paragraphCount();
        state.counters["characters"] = doc.characterCount();
    }
    report(state);
}

void BM_WalkParagraphs(benchmark::State &state)
{
    Document doc;
    doc.open(benchFile());
    for (auto _ : state) {
        const Paragraphs paragraphs = doc.range().paragraphs();
        qsizetype total = 0;
        for (int n = 1; n <= paragraphs.count(); ++n) {
            const Range p = paragraphs.item(n);
            total += p.text().size() + p.start();
        }
        benchmark::DoNotOptimize(total);
    }
    report(state);
}

void BM_ColourHits(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        doc.open(benchFile());
        const std::vector<Place> hits = places(doc, 20000, 11);
        state.ResumeTiming();
        const Paragraphs paragraphs = doc.range().paragraphs();
        for (const Place &h : hits) {
            const int start = paragraphs.item(h.paragraph).start() + h.offset;
            markHit(doc, start, start + h.length);
        }
    }
    report(state);
}

void BM_ReplaceByFragments(benchmark::State &state)
{
    CharFormat unified;
    unified.bold = true;
    unified.color = qRgb(255, 0, 255);
    unified.fontName = unified.fontNameFarEast = QStringLiteral("IPAGothic");
    unified.sizeHalfPoints = 20;
    Fragment fragment;
    fragment.append(QStringLiteral("電算機"), unified);
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        doc.open(benchFile());
        const std::vector<Place> targets = places(doc, 5000, 13);
        state.ResumeTiming();
        const Paragraphs paragraphs = doc.range().paragraphs();
        for (const Place &t : targets) {
            Range r = paragraphs.item(t.paragraph);
            r.moveStart(t.offset);
            r.collapse();
            r.moveEnd(t.length);
            r.select();
            if (r.paste(fragment) != PasteStatus::Ok) state.SkipWithError("paste refused");
        }
    }
    report(state);
}

void BM_SaveEdited(benchmark::State &state)
{
    QTemporaryDir out;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        doc.open(benchFile());
        doc.range(0, doc.characterCount()).font().setColorIndex(1);
        state.ResumeTiming();
        if (doc.saveAs(QDir(out.path()).filePath("saved.docx")) != SaveStatus::Ok) state.SkipWithError("save failed");
    }
    state.counters["file_KB"] = static_cast<double>(QFileInfo(QDir(out.path()).filePath("saved.docx")).size()) / 1024.0;
    report(state);
}

// One paragraph of nothing but short runs without properties, cleared as the term check clears a
// document before it marks it (colour, underline, bold, italic over the whole range): the runs take
// the same properties and are joined into one. The argument is the paragraph's XML in kilobytes.
QString paragraphOfRuns(int kilobytes)
{
    static QTemporaryDir dir;
    const std::string runXml = "<w:r><w:t>用語確認</w:t></w:r>";
    const int runs = kilobytes * 1024 / static_cast<int>(runXml.size());
    std::string body = "<w:p>";
    for (int n = 0; n < runs; ++n) body += runXml;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("runs%1.docx").arg(kilobytes));
    writeBenchDocx(path, QString::fromStdString(body + "</w:p>"));
    return path;
}

void BM_ClearParagraphOfRuns(benchmark::State &state)
{
    const QString path = paragraphOfRuns(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        if (doc.open(path) != OpenStatus::Ok) state.SkipWithError("open failed");
        state.ResumeTiming();
        Font font = doc.range().font();
        font.setColorIndex(1);
        font.setUnderline(0);
        font.setBold(false);
        font.setItalic(false);
        state.counters["characters"] = doc.characterCount();
    }
    report(state);
}

// One paragraph of N kanji in one run, each character a hit of the same class, marked in order as the
// term check marks them: each mark joins the run of the marks before it, which grows to the paragraph.
QString paragraphOfHits(int hits)
{
    static QTemporaryDir dir;
    std::mt19937 rng(5);
    QString text;
    for (int n = 0; n < hits; ++n) text += QChar(char16_t(0x4E00 + rng() % 0x5000));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("hits%1.docx").arg(hits));
    writeBenchDocx(path, benchParagraphXml(text));
    return path;
}

void BM_MarkParagraphOfHits(benchmark::State &state)
{
    const QString path = paragraphOfHits(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        if (doc.open(path) != OpenStatus::Ok) state.SkipWithError("open failed");
        state.ResumeTiming();
        const int start = doc.range().paragraphs().item(1).start();
        for (int n = 0; n < state.range(0); ++n) markHit(doc, start + n, start + n + 1);
    }
    report(state);
}

// The same hits with the document shown in its view (offscreen), events handled every 100 hits as a
// run's pump does; the first case is opening the view on the document.
QApplication &application() { return *qobject_cast<QApplication *>(QCoreApplication::instance()); }

void BM_ViewOpen(benchmark::State &state)
{
    QApplication &app = application();
    Document doc;
    doc.open(benchFile());
    for (auto _ : state) {
        DocumentView view(&doc);
        view.resize(1000, 700);
        view.show();
        app.processEvents();
    }
    report(state);
}

void BM_ViewColourHits(benchmark::State &state)
{
    QApplication &app = application();
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        doc.open(benchFile());
        // In document order, as a term check meets them.
        std::vector<Place> hits = places(doc, 20000, 11);
        std::sort(hits.begin(), hits.end(), [](const Place &a, const Place &b) {
            return a.paragraph != b.paragraph ? a.paragraph < b.paragraph : a.offset < b.offset;
        });
        DocumentView view(&doc);
        view.resize(1000, 700);
        view.show();
        app.processEvents();
        state.ResumeTiming();
        const Paragraphs paragraphs = doc.range().paragraphs();
        int n = 0;
        for (const Place &h : hits) {
            const int start = paragraphs.item(h.paragraph).start() + h.offset;
            markHit(doc, start, start + h.length);
            if (++n % 100 == 0) app.processEvents();
        }
        app.processEvents();
    }
    report(state);
}

// One paragraph of the argument's characters (sentences of the words above, in runs of about 150
// characters, every other one bold) between two short ones, shown in the view (offscreen, 1000 x 700).
const QString &longParagraphFile(int characters)
{
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    QString &path = paths[characters];
    if (!path.isEmpty()) return path;
    std::mt19937 rng(5);
    std::string body = "<w:p>" + run("前の段落", "") + "</w:p><w:p>";
    int n = 0;
    for (int r = 0; n < characters; ++r) {
        std::string text = sentence(rng, std::min(150, characters - n));
        const QString q = QString::fromStdString(text).left(characters - n);
        n += static_cast<int>(q.size());
        body += run(q.toStdString(), r % 2 ? "<w:b/>" : "");
    }
    body += "</w:p><w:p>" + run("後の段落", "") + "</w:p>";
    path = QDir(dir.path()).filePath(QStringLiteral("long%1.docx").arg(characters));
    writeBenchDocx(path, QString::fromStdString(body));
    return path;
}

struct LongParagraph {
    Document doc;
    std::unique_ptr<DocumentView> view;
    int start = 0, end = 0;  // of the long paragraph's characters

    explicit LongParagraph(int characters)
    {
        doc.open(longParagraphFile(characters));
        start = doc.paragraphStart(1);
        end = start + doc.paragraphLength(1) - 1;
    }
    void show()
    {
        view = std::make_unique<DocumentView>(&doc);
        view->resize(1000, 700);
        view->show();
        application().processEvents();
    }
};

// The view opened and paged down to the end: every line of the paragraph laid out and drawn once.
void BM_ViewLongParagraphPages(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LongParagraph p(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        p.show();
        QScrollBar *bar = p.view->verticalScrollBar();
        for (pages = 1; bar->value() < bar->maximum(); ++pages) {
            QTest::keyClick(p.view.get(), Qt::Key_PageDown);
            application().processEvents();
        }
    }
    state.counters["pages"] = pages;
}

// The view opened with the caret at the paragraph's end: what it lays out to show it.
void BM_ViewLongParagraphEnd(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LongParagraph p(static_cast<int>(state.range(0)));
        p.doc.range(p.end, p.end).select();
        state.ResumeTiming();
        p.show();
    }
}

// One character typed in the middle of the shown paragraph and drawn: the time of one keystroke.
void BM_ViewLongParagraphKeystroke(benchmark::State &state)
{
    LongParagraph p(static_cast<int>(state.range(0)));
    p.show();
    p.doc.range((p.start + p.end) / 2, (p.start + p.end) / 2).select();
    application().processEvents();
    p.view->setFocus();
    for (auto _ : state) {
        QTest::keyClick(p.view.get(), Qt::Key_A);
        application().processEvents();
    }
}

// A run's marks over the paragraph: a hit of three characters every ten selected, copied, coloured
// and underlined, events handled every 100 hits as the run's pump does.
void BM_ViewLongParagraphMarks(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LongParagraph p(static_cast<int>(state.range(0)));
        p.show();
        state.ResumeTiming();
        int n = 0;
        for (int at = p.start; at + 3 < p.end; at += 10) {
            markHit(p.doc, at, at + 3);
            if (++n % 100 == 0) application().processEvents();
        }
        application().processEvents();
        state.counters["hits"] = n;
    }
}

// The argument's short paragraphs (a sentence of about 20 characters each), shown in the view.
const QString &shortParagraphsFile(int paragraphs)
{
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    QString &path = paths[paragraphs];
    if (!path.isEmpty()) return path;
    std::mt19937 rng(9);
    std::string body;
    for (int n = 0; n < paragraphs; ++n) body += "<w:p>" + run(sentence(rng, 20), "") + "</w:p>";
    path = QDir(dir.path()).filePath(QStringLiteral("short%1.docx").arg(paragraphs));
    writeBenchDocx(path, QString::fromStdString(body));
    return path;
}

// The caret put at the end of the document by the program and the view drawn there, then the bar
// taken to its top and back to its bottom: what the view lays out to show the end, and how the bar's
// range follows.
void BM_ViewShortParagraphsEnd(benchmark::State &state)
{
    Document doc;
    doc.open(shortParagraphsFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        DocumentView view(&doc);
        view.resize(1000, 700);
        view.show();
        application().processEvents();
        state.ResumeTiming();
        const int end = doc.characterCount() - 1;
        doc.range(end, end).select();
        application().processEvents();
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(0);
        application().processEvents();
        bar->setValue(bar->maximum());
        application().processEvents();
    }
}

}  // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WalkParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ColourHits)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReplaceByFragments)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveEdited)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClearParagraphOfRuns)->Arg(1536)->Arg(6144)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MarkParagraphOfHits)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Arg(800'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ViewOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ViewColourHits)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ViewLongParagraphPages)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ViewLongParagraphEnd)->Arg(10000)->Arg(40000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ViewLongParagraphKeystroke)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ViewShortParagraphsEnd)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ViewLongParagraphMarks)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // The view needs an application; it must outlive every benchmark and die before static data.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
