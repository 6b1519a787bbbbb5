// termscan_bench: the whole term check as a user meets it (termscan: process start, dictionary open,
// scan, classes, marks, both lists, output) beside `LC_ALL=C grep -F -o -f` with the same headwords
// over the same text, the two commands alternated in one run so that the machine's load falls on both
// alike. Prints the medians, their ratio and the peak memory of each.
//
//   termscan_bench [--entries N] [--rounds R] [--folder DIR] [--scan-only] [--baseline TERMSCAN]
//   termscan_bench --long-paragraph [--entries N] [--rounds R] [--folder DIR]
//   termscan_bench --word-memory [--heavy-only] [--entries N] [--folder DIR] [--baseline TERMSCAN]
//   termscan_bench --paragraph-of-hits [--rounds R] [--folder DIR] [--largest]
//
// The dictionary of N generated entries (default 250,000) joins one to three kanji/katakana pieces of
// the Japanese sample; a fifth of the entries are one or two kanji, so that hits are dense, as in real
// technical dictionaries. The text is the Japanese sample repeated to 1 MB of code page 932. Both are
// made in DIR (default a temporary folder) and kept there when DIR is given, so later runs reuse them.
// --scan-only runs termscan's scan without classes, marks or lists (termscan --scan-only). --baseline
// times another termscan program (an older build) in the same rounds and checks that its standard
// output is the same.
//
// --long-paragraph times termscan on two .docx of the same 300,000 characters of the sample, its lines
// once as paragraphs and once joined into one paragraph, alternated in the same rounds: a check's time
// should follow the text, not the length of its paragraphs.
//
// --paragraph-of-hits times termscan on .docx of one paragraph of N kanji (100,000, 400,000 and, with
// --largest, 800,000), every kanji a term of a dictionary of the sample's kanji as one-kanji terms
// written as their standard notation, so that every hit is marked in the same class: a check's time should follow its
// hits, also when they all fall in one paragraph.
//
// --word-memory runs termscan on .docx of two sizes, once as short paragraphs (the sample's lines) and
// once as pages (the lines joined by ten into paragraphs of about 400 characters), the whole check and
// --scan-only (the document opened and scanned, no marks or lists), and prints each run's peak memory
// beside the hits, so that the check's cost per hit can be read off. Then the shapes that press on the
// Word bound with their checks, each at two sizes: a manual as LibreOffice writes it (manualStandIn.h)
// in 7 and 10 copies with a dictionary of 15,000 of its own terms, paragraphs of ten 字 against a
// dictionary of 字, and paragraphs of 100 α against a dictionary of α, beside termscan's own peak on a
// document of one paragraph. Last the documents that press on the layer's memory bound as they are
// opened (testsupport/heavy_docx.h: a manual in 4, 5 and 10 copies and the hostile shapes). Each with
// termscan's peak and its answer (checked, or its reason); --baseline runs an older termscan on the same
// documents beside it. --heavy-only runs the last two parts alone.

#include "bench/benchDocx.h"
#include "bench/generatedDictionary.h"
#include "bench/manualStandIn.h"
#include "bench/runApart.h"
#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"
#include "platform/wordlayer/checkcost.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/heavy_docx.h"
#include "testsupport/qt_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr std::size_t kTextBytes = 1 << 20;

// Source, grep patterns (code page 932, one headword a line) and the 1 MB text.
bool generate(const QString &folder, int entries)
{
    const QString ja = QString::fromUtf8(testsupport::fileBytes(testsupport::sampleFile("sample_ja.txt")));
    QStringList morphemes, shortOnes;
    for (const auto &m : QRegularExpression(u"[\\x{4E00}-\\x{9FFF}\\x{30A0}-\\x{30FF}]{2,}"_qs).globalMatch(ja)) {
        const QString run = m.captured();
        if (run.size() <= 6) morphemes << run;
        for (int i = 0; i + 2 <= run.size(); ++i) shortOnes << run.mid(i, 2);
        for (QChar c : run)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) shortOnes << QString(c);
    }
    morphemes.removeDuplicates();
    shortOnes.removeDuplicates();
    // Kanji of the whole CJK block make the long tail of terms that the text never holds.
    std::mt19937 random(17);
    const auto pick = [&random](const QStringList &list) {
        return list[std::uniform_int_distribution<int>(0, int(list.size()) - 1)(random)];
    };
    const auto kanji = [&random] { return QChar(char16_t(0x4E00 + random() % 0x5000)); };

    QString source =
        u"読み\t日本語標準表記\t品詞\t日本語異表記\t英語標準表記1\t品詞\t英語標準表記2\t品詞\t英語異表記\t解説\t図\t\t\t\t分野･出典\r\n\t生成辞書\r\n"_qs;
    QStringList patterns;
    QSet<QString> seen;
    const char16_t *codes[] = {u"10", u"10", u"10", u"12", u"15", u"22", u"27"};
    int n = 0;
    while (n < entries) {
        QString term;
        const int kind = static_cast<int>(random() % 10);
        if (kind < 2) {
            term = pick(shortOnes);
            if (seen.contains(term)) term = kanji() + (random() % 2 ? kanji() : QString());
        } else if (kind < 6) {
            for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) term += pick(morphemes);
        } else {
            term = pick(morphemes);
            for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) term += kanji();
        }
        if (seen.contains(term)) continue;
        seen.insert(term);
        patterns << term;
        QStringList columns(15);
        columns[1] = term;
        columns[2] = QString::fromUtf16(codes[random() % std::size(codes)]);
        columns[4] = u"term "_qs + QString::number(n);
        columns[5] = u"1"_qs;
        columns[14] = n % 3 ? u"B0102-"_qs + QString::number(n % 97) : QString();
        source += columns.join(u'\t') + u"\r\n"_qs;
        ++n;
    }

    QString unit = ja;
    unit.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u"\r\n"_qs);
    const std::string unitBytes = cp932::fromUtf8(unit.toStdString());
    std::string text;
    while (text.size() + unitBytes.size() <= kTextBytes) text += unitBytes;

    const QString sourcePath = folder + u"/source.txt"_qs;
    if (!testsupport::writeBytes(sourcePath.toStdString(), cp932::fromUtf8(source.toStdString())) ||
        !testsupport::writeBytes((folder + u"/text.txt"_qs).toStdString(), text) ||
        !testsupport::writeBytes((folder + u"/patterns.txt"_qs).toStdString(),
                                 cp932::fromUtf8((patterns.join(u'\n') + u'\n').toStdString())))
        return false;
    const auto started = std::chrono::steady_clock::now();
    const int32_t code =
        testsupport::runDicCreate(sourcePath.toStdString(), (folder + u"/dic.qv5"_qs).toStdString()).code;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "built %d entries in %.1f s (%.0f entries/s), source %lld bytes, file %lld bytes\n", entries,
                 seconds, entries / seconds, static_cast<long long>(QFileInfo(sourcePath).size()),
                 static_cast<long long>(QFileInfo(folder + u"/dic.qv5"_qs).size()));
    return code == DicCreateOk || code == DicCreateWarning;
}

struct Measure {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
};

// Runs argv with standard output into outPath; wall time and peak resident memory of the child.
Measure run(const std::vector<std::string> &args, const std::string &outPath)
{
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (outPath + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Measure m;
    pid_t child = 0;
    const auto started = std::chrono::steady_clock::now();
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        m.peakKb = usage.ru_maxrss;
        m.ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || (args[0] == "grep" && WEXITSTATUS(status) == 1));
    }
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

constexpr qsizetype kLongParagraphChars = 300'000;

// lines.docx and one.docx in folder: the sample's lines up to kLongParagraphChars as paragraphs, and the
// same lines as one paragraph.
bool writeParagraphDocuments(const QString &folder)
{
    const QStringList lines = testsupport::fileText(testsupport::sampleFile("sample_ja.txt"))
                                  .split(QRegularExpression(u"\\r?\\n"_qs), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return false;
    QString paragraphs, one;
    for (qsizetype i = 0, chars = 0; chars < kLongParagraphChars; ++i) {
        const QString &line = lines[i % lines.size()];
        paragraphs += benchParagraphXml(line);
        one += line;
        chars += line.size() + 1;
    }
    return writeBenchDocx(folder + u"/lines.docx"_qs, paragraphs) &&
           writeBenchDocx(folder + u"/one.docx"_qs, benchParagraphXml(one));
}

int runLongParagraph(const std::string &termscan, const std::string &folder, int rounds)
{
    std::vector<double> lineTimes, oneTimes;
    long linePeak = 0, onePeak = 0;
    for (int r = 0; r < rounds; ++r) {
        const Measure l =
            run({termscan, "--dic", folder + "/dic.qv5", "--text", folder + "/lines.docx"}, folder + "/lines.out");
        const Measure o =
            run({termscan, "--dic", folder + "/dic.qv5", "--text", folder + "/one.docx"}, folder + "/one.out");
        if (!l.ok || !o.ok) {
            std::fprintf(stderr, "termscan_bench: termscan failed (see %s/*.err)\n", folder.c_str());
            return 1;
        }
        lineTimes.push_back(l.seconds);
        oneTimes.push_back(o.seconds);
        linePeak = std::max(linePeak, l.peakKb);
        onePeak = std::max(onePeak, o.peakKb);
        std::printf("round %d: short paragraphs %.3f s, one paragraph %.3f s\n", r + 1, l.seconds, o.seconds);
    }
    const double l = median(lineTimes), o = median(oneTimes);
    std::printf("%lld characters of .docx: short paragraphs %.3f s, one paragraph %.3f s, ratio %.2f; peak memory "
                "%.0f MB and %.0f MB\n",
                static_cast<long long>(kLongParagraphChars), l, o, o / l, linePeak / 1024.0, onePeak / 1024.0);
    return 0;
}

// The sample's lines as the body of a .docx of about `bytes` of XML, a paragraph for every `joined` lines.
QString bodyOfLines(qsizetype bytes, int joined)
{
    const QStringList lines = testsupport::fileText(testsupport::sampleFile("sample_ja.txt"))
                                  .split(QRegularExpression(u"\\r?\\n"_qs), Qt::SkipEmptyParts);
    QString body, paragraph;
    qsizetype size = 0;
    for (int i = 0; size < bytes; ++i) {
        paragraph += lines[i % lines.size()];
        if ((i + 1) % joined != 0) continue;
        const QString xml = benchParagraphXml(paragraph);
        body += xml;
        size += xml.toUtf8().size();
        paragraph.clear();
    }
    return body;
}

// What the layer counts of a main part, made in a child with the document, so that neither counts for a
// peak: a main part of a manual in ten copies is 44 MB, its body as text twice that.
struct Counted {
    bool ok = false;
    double partMb = 0, treeMb = 0;
    long long paragraphs = 0, chars = 0;
};

template <typename Write>
Counted makeApart(const QString &path, Write write)
{
    const QString countsPath = path + u".counts"_qs;
    QFile::remove(countsPath);
    const bool made = Bench_RunApart([&] {
        if (!write(path)) return false;
        const wordlayer::CheckCost cost = wordlayer::checkCostOf(benchMainPart(path));
        return testsupport::writeFile(
            countsPath, QByteArray::number(cost.partBytes) + ' ' + QByteArray::number(cost.treeBytes()) + ' ' +
                            QByteArray::number(cost.paragraphs) + ' ' + QByteArray::number(cost.chars));
    });
    const QList<QByteArray> n = testsupport::fileBytes(countsPath).split(' ');
    Counted c;
    c.ok = made && n.size() == 4;
    if (!c.ok) return c;
    c.partMb = n[0].toDouble() / 1048576.0;
    c.treeMb = n[1].toDouble() / 1048576.0;
    c.paragraphs = n[2].toLongLong();
    c.chars = n[3].toLongLong();
    return c;
}

// What termscan said of a document: "checked", or its reason after "termscan: FILE: ".
QString answerOf(const QString &errPath)
{
    const QString said = QString::fromUtf8(testsupport::fileBytes(errPath)).trimmed();
    return said.contains(u"termscan: "_qs) ? said.section(u"termscan: "_qs, -1).section(u": "_qs, 1) : u"checked"_qs;
}

// The hits termscan --scan-only counts in a document.
long long hitsOf(const std::string &termscan, const std::string &dictionary, const std::string &document,
                 const std::string &outPath)
{
    if (!run({termscan, "--dic", dictionary, "--text", document, "--scan-only"}, outPath).ok) return -1;
    return testsupport::fileBytes(QString::fromStdString(outPath)).trimmed().mid(6).toLongLong();
}

// hits.qv5 of the sample's kanji as one-kanji terms, and hitsN.docx for each size: one paragraph of N
// of those kanji.
bool writeParagraphsOfHits(const QString &folder, const std::vector<int> &sizes)
{
    const QString terms = sampleKanji();
    QStringList oneKanjiTerms;
    for (const QChar kanji : terms) oneKanjiTerms << QString(kanji);
    const QString dictionary = folder + u"/hits.qv5"_qs;
    if (!QFile::exists(dictionary) && !buildTermDictionary(folder, dictionary, oneKanjiTerms)) return false;
    std::mt19937 random(23);
    for (const int size : sizes) {
        QString text;
        for (int n = 0; n < size; ++n) text += terms[static_cast<qsizetype>(random() % terms.size())];
        if (!writeBenchDocx(folder + u"/hits"_qs + QString::number(size) + u".docx"_qs, benchParagraphXml(text)))
            return false;
    }
    return true;
}

int runParagraphOfHits(const std::string &termscan, const QString &folder, int rounds, bool largest)
{
    std::vector<int> sizes{100'000, 400'000};
    if (largest) sizes.push_back(800'000);
    if (!Bench_RunApart([&] { return writeParagraphsOfHits(folder, sizes); })) {
        std::fprintf(stderr, "termscan_bench: the dictionary or documents could not be made in %s\n",
                     qPrintable(folder));
        return 1;
    }
    const std::string f = folder.toStdString();
    std::vector<double> firstTimes;
    for (const int size : sizes) {
        const std::string document = f + "/hits" + std::to_string(size) + ".docx";
        std::vector<double> times;
        long peak = 0;
        for (int r = 0; r < rounds; ++r) {
            const Measure m = run({termscan, "--dic", f + "/hits.qv5", "--text", document}, f + "/hits.out");
            if (!m.ok) {
                std::fprintf(stderr, "termscan_bench: termscan failed (see %s/hits.out.err)\n", f.c_str());
                return 1;
            }
            times.push_back(m.seconds);
            peak = std::max(peak, m.peakKb);
        }
        const QByteArray said = testsupport::fileBytes(folder + u"/hits.out.err"_qs);
        const double t = median(times);
        if (firstTimes.empty()) firstTimes.push_back(t);
        std::printf("one paragraph of %d hits: %.2f s (median of %d), %.2f times the first size; peak memory %.0f MB\n",
                    size, t, rounds, t / firstTimes.front(), peak / 1024.0);
        std::printf("  termscan said: %s\n", said.trimmed().replace('\n', "; ").constData());
    }
    return 0;
}

int runWordMemory(const std::string &termscan, const QString &folder)
{
    const struct {
        const char *name;
        int joined;
    } layouts[] = {{"short paragraphs", 1}, {"pages", 10}};
    std::printf("| document | XML | paragraphs | characters | hits | scan only | check | a hit |\n");
    for (const auto &layout : layouts) {
        for (const qsizetype megabytes : {2, 4}) {
            const QString path = folder + u"/memory.docx"_qs;
            const Counted cost = makeApart(
                path, [&](const QString &p) { return writeBenchDocx(p, bodyOfLines(megabytes << 20, layout.joined)); });
            if (!cost.ok) return 1;
            const std::string f = folder.toStdString();
            const std::vector<std::string> check{termscan, "--dic", f + "/dic.qv5", "--text", path.toStdString()};
            std::vector<std::string> scanOnly = check;
            scanOnly.push_back("--scan-only");
            const Measure scanned = run(scanOnly, f + "/memory.out");
            const long long hits = testsupport::fileBytes(folder + u"/memory.out"_qs).trimmed().mid(6).toLongLong();
            const Measure checked = run(check, f + "/memory.out");
            if (!scanned.ok || !checked.ok) {
                std::fprintf(stderr, "termscan_bench: termscan failed (see %s/memory.out.err)\n", f.c_str());
                return 1;
            }
            std::printf("| %s | %lld MB | %lld | %lld | %lld | %.0f MB | %.0f MB | %.2f KB |\n", layout.name,
                        static_cast<long long>(megabytes), cost.paragraphs, cost.chars, hits, scanned.peakKb / 1024.0,
                        checked.peakKb / 1024.0, double(checked.peakKb - scanned.peakKb) / double(std::max(hits, 1LL)));
        }
    }
    return 0;
}

// One paragraph of text as the body of a .docx, repeated.
QString paragraphsOf(const QString &text, int paragraphs) { return benchParagraphXml(text).repeated(paragraphs); }

// The shapes that pressed on the Word bound with their checks, at two sizes each, with termscan's peak
// and answer (and an older termscan's beside them), and termscan's own peak on a document of one
// paragraph: what the program takes whatever the document.
int runCheckBound(const std::string &termscan, const std::string &baseline, const std::string &wordwin,
                  const QString &folder)
{
    const std::string f = folder.toStdString();
    const bool made = Bench_RunApart([&] {
        return buildTermDictionary(folder, folder + u"/manual.qv5"_qs, manualStandInTerms(15'000)) &&
               buildTermDictionary(folder, folder + u"/ji.qv5"_qs, {u"字"_qs}) &&
               buildTermDictionary(folder, folder + u"/alpha.qv5"_qs, {u"α"_qs});
    });
    if (!made) {
        std::fprintf(stderr, "termscan_bench: the dictionaries could not be made in %s\n", f.c_str());
        return 1;
    }
    using Write = std::function<bool(const QString &)>;
    const struct {
        std::string name;
        const char *dictionary;
        Write write;
    } cases[] = {
        {"one paragraph (the program alone)", "ji.qv5",
         [](const QString &p) { return writeBenchDocx(p, paragraphsOf(u"字"_qs, 1)); }},
        {"manual x7, 15,000 terms", "manual.qv5", [](const QString &p) { return writeManualStandIn(p, 7); }},
        {"manual x10, 15,000 terms", "manual.qv5", [](const QString &p) { return writeManualStandIn(p, 10); }},
        {"75,000 paragraphs of ten 字", "ji.qv5",
         [](const QString &p) { return writeBenchDocx(p, paragraphsOf(QString(10, u'字'), 75'000)); }},
        {"150,000 paragraphs of ten 字", "ji.qv5",
         [](const QString &p) { return writeBenchDocx(p, paragraphsOf(QString(10, u'字'), 150'000)); }},
        {"25,000 paragraphs of 100 α", "alpha.qv5",
         [](const QString &p) { return writeBenchDocx(p, paragraphsOf(QString(100, u'α'), 25'000)); }},
        {"50,000 paragraphs of 100 α", "alpha.qv5",
         [](const QString &p) { return writeBenchDocx(p, paragraphsOf(QString(100, u'α'), 50'000)); }},
    };
    const bool window = QFile::exists(QString::fromStdString(wordwin));
    std::printf("| document | file | paragraphs | hits | peak | answer | without the bound |%s%s\n",
                baseline.empty() ? "" : " peak before | answer before |", window ? " the window |" : "");
    for (const auto &c : cases) {
        const QString path = folder + u"/bound.docx"_qs;
        const Counted cost = makeApart(path, c.write);
        if (!cost.ok) {
            std::fprintf(stderr, "termscan_bench: %s could not be made in %s\n", c.name.c_str(), f.c_str());
            return 1;
        }
        const std::string dictionary = f + "/" + c.dictionary;
        const long long hits = hitsOf(termscan, dictionary, path.toStdString(), f + "/bound.out");
        const Measure now = run({termscan, "--dic", dictionary, "--text", path.toStdString()}, f + "/bound.out");
        const QString answer = answerOf(folder + u"/bound.out.err"_qs);
        // A check stopped at the bound: what it takes without one.
        QString unbound = u"-"_qs;
        if (answer != u"checked"_qs) {
            const Measure free =
                run({termscan, "--dic", dictionary, "--text", path.toStdString(), "--word-memory", "16384"},
                    f + "/unbound.out");
            unbound = u"%1 MB"_qs.arg(free.peakKb / 1024);
        }
        std::printf("| %s | %.1f MB | %lld | %lld | %.0f MB | %s | %s |", c.name.c_str(),
                    QFileInfo(path).size() / 1048576.0, cost.paragraphs, hits, now.peakKb / 1024.0, qPrintable(answer),
                    qPrintable(unbound));
        if (!baseline.empty()) {
            const Measure before =
                run({baseline, "--dic", dictionary, "--text", path.toStdString()}, f + "/before.out");
            std::printf(" %.0f MB | %s |", before.peakKb / 1024.0,
                        qPrintable(answerOf(folder + u"/before.out.err"_qs)));
        }
        // The window's own line: its peak and how the check ended, and a second check's.
        if (window && run({wordwin, "--check-memory", dictionary, path.toStdString(), "--twice"}, f + "/window.out").ok)
            std::printf(" %s |", testsupport::fileBytes(folder + u"/window.out"_qs).trimmed().constData());
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

// Documents that press on the Word layer's memory bound as they are opened: the manual in copies (as a
// manual of that many chapters) and the hostile shapes, each made in a child and checked by termscan,
// whose peak resident memory and answer (checked, or its reason) are printed beside the layer's counts
// of the main part: its size and the price of its tree.
int runHeavyDocuments(const std::string &termscan, const std::string &baseline, const QString &folder)
{
    using Write = bool (*)(const QString &);
    const struct {
        const char *name;
        Write write;
    } cases[] = {
        {"manual x4", [](const QString &p) { return testsupport::writeManualDocx(p, 4); }},
        {"manual x5", [](const QString &p) { return testsupport::writeManualDocx(p, 5); }},
        {"manual x10", [](const QString &p) { return testsupport::writeManualDocx(p, 10); }},
        {"styles of 30 M empty elements",
         [](const QString &p) { return testsupport::writeEmptyStylesDocx(p, 30'000'000); }},
        {"200,000 unclosed field begins, 10,000 paragraphs",
         [](const QString &p) { return testsupport::writeUnclosedFieldsDocx(p, 200'000, 10'000); }},
        {"500 MB of zeros beside the main part",
         [](const QString &p) { return testsupport::writeZerosBesideMainDocx(p, int64_t(500) << 20); }},
        {"12 M one-letter attributes on one paragraph",
         [](const QString &p) { return testsupport::writeManyAttributesDocx(p, 12'000'000); }},
        {"one paragraph of plain runs, 5.7 MB",
         [](const QString &p) { return testsupport::writeOneParagraphOfRunsDocx(p, 5'700'000); }},
        {"240 styles of 1 MB ids, a paragraph of the first",
         [](const QString &p) { return testsupport::writeLongStyleIdsDocx(p, 240, 1 << 20, 1); }},
        {"9,000 parts of 65,000-byte names",
         [](const QString &p) { return testsupport::writeLongPartNamesDocx(p, 9'000, 65'000); }},
    };
    std::printf("| document | file | main part | its tree | peak | answer |%s\n",
                baseline.empty() ? "" : " peak before | answer before |");
    const std::string f = folder.toStdString();
    for (const auto &c : cases) {
        const QString path = folder + u"/heavy.docx"_qs;
        const Counted cost = makeApart(path, c.write);
        if (!cost.ok) {
            std::fprintf(stderr, "termscan_bench: %s could not be made in %s\n", c.name, f.c_str());
            return 1;
        }
        const Measure m = run({termscan, "--dic", f + "/dic.qv5", "--text", path.toStdString()}, f + "/heavy.out");
        std::printf("| %s | %.1f MB | %.1f MB | %.0f MB | %.0f MB | %s |", c.name, QFileInfo(path).size() / 1048576.0,
                    cost.partMb, cost.treeMb, m.peakKb / 1024.0, qPrintable(answerOf(folder + u"/heavy.out.err"_qs)));
        if (!baseline.empty()) {
            const Measure before =
                run({baseline, "--dic", f + "/dic.qv5", "--text", path.toStdString()}, f + "/before.out");
            std::printf(" %.0f MB | %s |", before.peakKb / 1024.0,
                        qPrintable(answerOf(folder + u"/before.out.err"_qs)));
        }
        std::printf("\n");
        std::fflush(stdout);
        QFile::remove(path);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    int entries = 250'000, rounds = 5;
    QString folder;
    bool scanOnly = false, longParagraph = false, wordMemory = false, heavyOnly = false, paragraphOfHits = false;
    bool largest = false;
    std::string baseline;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--entries" && i + 1 < argc)
            entries = std::atoi(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--folder" && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--scan-only")
            scanOnly = true;
        else if (a == "--long-paragraph")
            longParagraph = true;
        else if (a == "--word-memory")
            wordMemory = true;
        else if (a == "--heavy-only")
            heavyOnly = true;
        else if (a == "--paragraph-of-hits")
            paragraphOfHits = true;
        else if (a == "--largest")
            largest = true;
        else if (a == "--baseline" && i + 1 < argc)
            baseline = argv[++i];
        else {
            std::fprintf(
                stderr,
                "usage: termscan_bench [--entries N] [--rounds R] [--folder DIR] [--scan-only] "
                "[--baseline TERMSCAN]\n       termscan_bench --long-paragraph [--entries N] "
                "[--rounds R] [--folder DIR]\n       termscan_bench --word-memory [--heavy-only] [--entries N] [--folder DIR] "
                "[--baseline TERMSCAN]\n"
                "       termscan_bench --paragraph-of-hits [--rounds R] [--folder DIR] [--largest]\n");
            return 2;
        }
    }
    QTemporaryDir temporary;
    if (folder.isEmpty()) folder = temporary.path();
    QDir().mkpath(folder);
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string binDir =
        length > 0 ? std::string(self, static_cast<std::size_t>(length)).substr(0, std::string(self).rfind('/'))
                   : std::string(".");
    if (paragraphOfHits) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return runParagraphOfHits(binDir + "/termscan", folder, rounds, largest);
    }
    if (!QFile::exists(folder + u"/dic.qv5"_qs) && !Bench_RunApart([&] { return generate(folder, entries); })) {
        std::fprintf(stderr, "termscan_bench: the dictionary could not be made in %s\n", qPrintable(folder));
        return 1;
    }

    const std::string f = folder.toStdString();
    if (wordMemory) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!heavyOnly && runWordMemory(binDir + "/termscan", folder) != 0) return 1;
        if (runCheckBound(binDir + "/termscan", baseline, binDir + "/wordwin_bench", folder) != 0) return 1;
        return runHeavyDocuments(binDir + "/termscan", baseline, folder);
    }
    if (longParagraph) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!writeParagraphDocuments(folder)) {
            std::fprintf(stderr, "termscan_bench: the documents could not be written in %s\n", f.c_str());
            return 1;
        }
        return runLongParagraph(binDir + "/termscan", f, rounds);
    }
    std::vector<std::string> termscan{binDir + "/termscan", "--dic", f + "/dic.qv5", "--text", f + "/text.txt"};
    if (scanOnly) termscan.push_back("--scan-only");
    const std::vector<std::string> grep{"grep", "-F", "-o", "-f", f + "/patterns.txt", f + "/text.txt"};
    setenv("LC_ALL", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::vector<std::string> older = termscan;
    older[0] = baseline;

    std::vector<double> ts, gs, bs;
    long tPeak = 0, gPeak = 0, bPeak = 0;
    for (int r = 0; r < rounds; ++r) {
        const Measure t = run(termscan, f + "/termscan.out");
        const Measure g = run(grep, f + "/grep.out");
        if (!t.ok || !g.ok) {
            std::fprintf(stderr, "termscan_bench: %s failed (see %s/*.err)\n", t.ok ? "grep" : "termscan", f.c_str());
            return 1;
        }
        ts.push_back(t.seconds);
        gs.push_back(g.seconds);
        tPeak = std::max(tPeak, t.peakKb);
        gPeak = std::max(gPeak, g.peakKb);
        std::printf("round %d: termscan %.3f s, grep %.3f s", r + 1, t.seconds, g.seconds);
        if (!baseline.empty()) {
            const Measure b = run(older, f + "/baseline.out");
            if (!b.ok) {
                std::fprintf(stderr, "termscan_bench: the baseline failed (see %s/baseline.out.err)\n", f.c_str());
                return 1;
            }
            bs.push_back(b.seconds);
            bPeak = std::max(bPeak, b.peakKb);
            std::printf(", baseline %.3f s", b.seconds);
        }
        std::printf("\n");
    }
    const double t = median(ts), g = median(gs);
    std::printf("entries %d%s: termscan %.3f s, grep %.3f s, ratio %.2f; peak memory termscan %.0f MB, grep %.0f MB, "
                "ratio %.2f\n",
                entries, scanOnly ? " (scan only)" : "", t, g, t / g, tPeak / 1024.0, gPeak / 1024.0,
                double(tPeak) / double(gPeak));
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    std::printf("(a peak cannot read below this program's own, %.0f MB)\n", own.ru_maxrss / 1024.0);
    if (!baseline.empty()) {
        const double b = median(bs);
        const bool same = testsupport::fileBytes(folder + u"/termscan.out"_qs) ==
                          testsupport::fileBytes(folder + u"/baseline.out"_qs);
        std::printf("baseline: %.3f s, ratio to grep %.2f, peak memory %.0f MB; output %s\n", b, b / g, bPeak / 1024.0,
                    same ? "the same" : "DIFFERS");
    }
    return 0;
}
