/*
 * Builds benchmark dictionaries from the sample files. buildGeneratedDictionary keeps the sample
 * source and appends random entries made of one to three morphemes of the Japanese sample text.
 * buildTermDictionary keeps only the sample's two header lines and adds one entry per given term.
 * Both build their text with entryLine and pass it to buildFromSource, which writes it as code
 * page 932 to generated.txt in the folder and builds it. sampleKanji and twoKanjiTerms supply term
 * lists, and peakMegabytes reports this process's peak resident memory.
 */
#include "bench/generatedDictionary.h"

#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"
#include "testsupport/base/dictionary.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <fstream>
#include <random>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The source line of an entry: term, a noun with the English notation "term N".
QString entryLine(const QString &term, qsizetype n)
{
    // Fifteen tab-separated cells with only cells 1, 2, 4 and 5 filled. For example, term 電圧 with
    // n 3 gives an empty first cell, 電圧, 10, an empty cell, "term 3", 1, then nine empty cells.
    QStringList columns(15);
    columns[1] = term;
    columns[2] = u"10"_s;
    columns[4] = u"term "_s + QString::number(n);
    columns[5] = u"1"_s;
    return columns.join(u'\t') + u"\r\n"_s;
}

bool buildFromSource(const QString &folder, const QString &dictionary, const QString &source)
{
    const QString sourcePath = folder + u"/generated.txt"_s;
    const testsupport::DictionaryBuild built = testsupport::buildDictionary(
        cp932::fromUtf8(source.toStdString()), sourcePath.toStdString(), dictionary.toStdString());
    // A build that ends with a warning still counts as built.
    return built.code == DicCreateOk || built.code == DicCreateWarning;
}

}  // namespace

// The sample's source lines, then generated entries of one to three morphemes of the sample text.
bool buildGeneratedDictionary(const QString &folder, const QString &dictionary, int entries)
{
    QFile sample(sampleFile("sample_source.txt"));
    if (!sample.open(QIODevice::ReadOnly)) return false;
    QString source = QString::fromStdString(cp932::toUtf8(sample.readAll().toStdString()));
    // Keeps the first appended entry from joining the sample's last line.
    if (!source.endsWith(u'\n')) source += u"\r\n"_s;
    // Column 1 of every sample line is recorded, so a generated term never repeats a sample
    // notation or another generated term.
    QSet<QString> seen;
    for (const QString &line : source.split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(u'\t');
        if (columns.size() > 1) seen.insert(columns[1]);
    }
    QStringList morphemes;
    const QString ja = fileText(sampleFile("sample_ja.txt"));
    // A run of 電子計算機 gives itself, since it has at most six characters, plus 電子, 子計, 計算 and 算機.
    for (const auto &m : QRegularExpression(u"[\\x{4E00}-\\x{9FFF}\\x{30A0}-\\x{30FF}]{2,}"_s).globalMatch(ja)) {
        const QString run = m.captured();
        if (run.size() <= 6) morphemes << run;
        for (int i = 0; i + 2 <= run.size(); ++i) morphemes << run.mid(i, 2);
    }
    morphemes.removeDuplicates();
    // The fixed seed makes every build produce the same entries.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> parts(1, 3), index(0, int(morphemes.size()) - 1);
    for (int made = 0; made < entries;) {
        QString term;
        for (int n = parts(random); n > 0; --n) term += morphemes[index(random)];
        if (seen.contains(term)) continue;
        seen.insert(term);
        // "made" counts only accepted terms, so the English notations run term 0, term 1 and so on
        // without gaps.
        source += entryLine(term, made);
        ++made;
    }
    return buildFromSource(folder, dictionary, source);
}

QString sampleKanji()
{
    QString kanji;
    for (const QChar c : fileText(sampleFile("sample_ja.txt")))
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF && !kanji.contains(c)) kanji += c;
    return kanji;
}

QStringList twoKanjiTerms(int count)
{
    const QString kanji = sampleKanji();
    QStringList terms;
    // Ordered pairs of distinct kanji, so k kanji yield at most k×(k−1) terms; three kanji give
    // six.
    for (qsizetype i = 0; i < kanji.size() && terms.size() < count; ++i)
        for (qsizetype j = 0; j < kanji.size() && terms.size() < count; ++j)
            if (i != j) terms << QString(kanji[i]) + kanji[j];
    return terms;
}

bool buildTermDictionary(const QString &folder, const QString &dictionary, const QStringList &terms)
{
    QFile sample(sampleFile("sample_source.txt"));
    if (!sample.open(QIODevice::ReadOnly)) return false;
    // The sample's two header lines, then one entry a term.
    const QStringList sampleLines =
        QString::fromStdString(cp932::toUtf8(sample.readAll().toStdString())).split(QRegularExpression(u"\r?\n"_s));
    if (sampleLines.size() < 2) return false;
    QString source = sampleLines[0] + u"\r\n"_s + sampleLines[1] + u"\r\n"_s;
    for (qsizetype made = 0; made < terms.size(); ++made) source += entryLine(terms[made], made);
    return buildFromSource(folder, dictionary, source);
}

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
