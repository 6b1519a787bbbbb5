// The Word window's term check without its window: a generated document of about 300 pages (the
// Japanese sample's lines as paragraphs, a table of 5 rows and 3 columns after every 20 paragraphs)
// against a dictionary of 100,000 generated entries. Beside it, the engine's scan of the same paragraphs
// alone, so that the engine's share can be read off; the rest is the document (marks, copies of hits)
// and the lists.
//
// The dictionary is the sample dictionary's entries followed by generated ones, built from the kanji and
// katakana runs of the sample, as textwin_bench builds it, in a child process before the application
// starts, so that this process's peak memory is the run's: the dictionary held by the record layer, the
// document and the two lists.
#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/config/config.h"
#include "main/engine/hitScanLoop.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/irowakeRunW.h"
#include "platform/cp932/cp932.h"
#include "platform/wordlayer/document.h"
#include "testsupport/program.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <fstream>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kGeneratedEntries = 100'000;
constexpr qsizetype kDocumentChars = 420'000;  // about 300 pages of 1,400 characters

QString sampleFile(const char *name) { return QStringLiteral(TERMA_SOURCE_DIR "/samples/") + QString::fromLatin1(name); }

QString readUtf8(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The sample's source lines, then generated entries of one to three morphemes of the sample text.
bool buildDictionary(const QString &folder, const QString &dictionary)
{
    QFile sample(sampleFile("sample_source.txt"));
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    QString source = QString::fromStdString(cp932::toUtf8(sample.readAll().toStdString()));
    if (!source.endsWith(u'\n'))
        source += u"\r\n"_s;
    QSet<QString> seen;
    for (const QString &line : source.split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(u'\t');
        if (columns.size() > 1)
            seen.insert(columns[1]);
    }
    QStringList morphemes;
    const QString ja = readUtf8(sampleFile("sample_ja.txt"));
    for (const auto &m : QRegularExpression(u"[\\x{4E00}-\\x{9FFF}\\x{30A0}-\\x{30FF}]{2,}"_s).globalMatch(ja)) {
        const QString run = m.captured();
        if (run.size() <= 6)
            morphemes << run;
        for (int i = 0; i + 2 <= run.size(); ++i)
            morphemes << run.mid(i, 2);
    }
    morphemes.removeDuplicates();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> parts(1, 3), index(0, int(morphemes.size()) - 1);
    for (int made = 0; made < kGeneratedEntries;) {
        QString term;
        for (int n = parts(random); n > 0; --n)
            term += morphemes[index(random)];
        if (seen.contains(term))
            continue;
        seen.insert(term);
        QStringList columns(15);
        columns[1] = term;
        columns[2] = u"10"_s;
        columns[4] = u"term "_s + QString::number(made);
        columns[5] = u"1"_s;
        source += columns.join(u'\t') + u"\r\n"_s;
        ++made;
    }
    const QString sourcePath = folder + u"/generated.txt"_s;
    std::ofstream(sourcePath.toStdString(), std::ios::binary) << cp932::fromUtf8(source.toStdString());
    DicCreateResult result{};
    const int32_t code = DicCreate(0, cp932::fromUtf8(sourcePath.toStdString()).c_str(),
                                   cp932::fromUtf8(dictionary.toStdString()).c_str(), &result);
    return code == DicCreateOk || code == DicCreateWarning;
}

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

QString escaped(QString text)
{
    return text.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

QString paragraphXml(const QString &text) { return u"<w:p><w:r><w:t xml:space=\"preserve\">"_s + escaped(text) + u"</w:t></w:r></w:p>"_s; }

// The sample's lines as paragraphs up to kDocumentChars, a table after every 20 paragraphs.
QString writeDocument(const QString &folder)
{
    const QStringList lines = readUtf8(sampleFile("sample_ja.txt")).split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
    QString body;
    qsizetype chars = 0;
    for (int i = 0; chars < kDocumentChars; ++i) {
        const QString &line = lines[i % lines.size()];
        body += paragraphXml(line);
        chars += line.size() + 1;
        if (i % 20 == 19) {
            body += u"<w:tbl>"_s;
            for (int r = 0; r < 5; ++r) {
                body += u"<w:tr>"_s;
                for (int c = 0; c < 3; ++c) {
                    const QString &cell = lines[(i + r * 3 + c) % lines.size()].left(30);
                    body += u"<w:tc>"_s + paragraphXml(cell) + u"</w:tc>"_s;
                    chars += cell.size() + 1;
                }
                body += u"</w:tr>"_s;
            }
            body += u"</w:tbl>"_s;
        }
    }
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + body.toStdString() + "<w:sectPr/></w:body></w:document>";
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const std::string types =
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QString path = folder + u"/bench.docx"_s;
    int error = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return {};
    for (const auto &[name, bytes] : {std::pair{"[Content_Types].xml", &types}, {"_rels/.rels", &rels}, {"word/document.xml", &document}})
        zip_file_add(z, name, zip_source_buffer(z, bytes->data(), bytes->size(), 0), 0);
    zip_close(z);
    return path;
}

struct Program : testsupport::Program {
    static QString dictionary;
    static QString document;
    Program()
    {
        config.startUp(folder.path());
        engine.Hit_LoadParticles();
    }
};
QString Program::dictionary;
QString Program::document;

void report(benchmark::State &state, int64_t characters, int64_t hits)
{
    state.counters["chars"] = double(characters);
    state.counters["hits"] = double(hits);
    state.counters["peak_MB"] = peakMegabytes();
}

// The whole check: clearing, paragraphs, marks, occurrence rows, used-term list.
void BM_WordTermCheck(benchmark::State &state)
{
    Program p;
    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    IrowakeWindow none;
    int32_t chars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (doc.open(Program::document) != wordlayer::OpenStatus::Ok)
            state.SkipWithError("the document did not open");
        state.ResumeTiming();
        const IrowakeResult result = Irowake_CheckWordDocument(p.engine, Program::dictionary, doc, vaSpread1, vaSpread2, none);
        if (result.status != 0)
            state.SkipWithError("the dictionary did not open or close");
        chars = result.glngTextChars;
    }
    report(state, chars, vaSpread1.maxRows());
}

class Counting final : public ScanClient {
public:
    ScanStop onHit() override
    {
        ++hits;
        return ScanStop::None;
    }
    int64_t hits = 0;
};

// The engine alone over the same paragraphs.
void BM_EngineScanOfParagraphs(benchmark::State &state)
{
    Program p;
    wordlayer::Document doc;
    if (doc.open(Program::document) != wordlayer::OpenStatus::Ok || Btr_Open(Program::dictionary, p.engine.gbytPosBlock) != 0) {
        state.SkipWithError("the document or the dictionary did not open");
        return;
    }
    QStringList paragraphs;
    const wordlayer::Paragraphs all = doc.range().paragraphs();
    for (int n = 1; n <= all.count(); ++n)
        paragraphs << all.item(n).text();
    int64_t hits = 0;
    for (auto _ : state) {
        Counting client;
        p.engine.Hit_BeginRun();
        for (const QString &text : paragraphs)
            Hit_ScanText(p.engine, client, text);
        hits = client.hits;
    }
    Btr_Close(p.engine.gbytPosBlock);
    report(state, doc.characterCount(), hits);
}

BENCHMARK(BM_WordTermCheck)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EngineScanOfParagraphs)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    Program::dictionary = folder.filePath(u"generated.qv5"_s);
    const pid_t child = fork();
    if (child == 0)
        _exit(buildDictionary(folder.path(), Program::dictionary) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "wordwin_bench: the dictionary could not be built\n");
        return 1;
    }
    Program::document = writeDocument(folder.path());
    if (Program::document.isEmpty()) {
        std::fprintf(stderr, "wordwin_bench: the document could not be written\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
