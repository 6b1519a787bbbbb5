// termscan's output held against stored files: the sample dictionary and small generated ones, both
// document languages and both width modes, plain text and formatted documents. Any change that makes
// the term check faster must leave every byte of both lists as it was.
//
// The dictionaries and documents are generated here from the samples with a fixed arithmetic sequence,
// so the inputs are the same on every machine; the expected outputs live in tests/expected/. After a
// change that is meant to alter the results, run the test with TERMSCAN_WRITE_EXPECTED=1 to write the
// files anew, and read their diff before committing it.

#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/docx_files.h"
#include "testsupport/heavy_docx.h"
#include "testsupport/qt_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

QString sourceDir() { return QString::fromLocal8Bit(qgetenv("TERMA_TEST_SOURCE_DIR")); }

QString binDir() { return QString::fromLocal8Bit(qgetenv("TERMA_BIN_DIR")); }

QString expectedPath(const QString &name) { return sourceDir() + u"/tests/expected/"_qs + name + u".txt"_qs; }

// A linear congruential sequence: the same numbers on every platform and library, unlike the
// distributions of <random>.
class Sequence {
public:
    uint32_t next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    const QString &pick(const QStringList &list) { return list[below(static_cast<int>(list.size()))]; }

private:
    uint64_t state_ = 20261212;
};

QStringList sampleSourceLines()
{
    const std::string bytes = testsupport::fileBytes(testsupport::sampleFile("sample_source.txt")).toStdString();
    return QString::fromStdString(cp932::toUtf8(bytes)).split(QRegularExpression(u"\r?\n"_qs), Qt::SkipEmptyParts);
}

// Kanji and katakana runs of the Japanese sample, their one- and two-character pieces (short terms hit
// densely, as in real dictionaries), and the words of the English sample.
struct Pieces {
    QStringList morphemes, shortOnes, words;
};

Pieces samplePieces()
{
    Pieces p;
    const QString ja = QString::fromUtf8(testsupport::fileBytes(testsupport::sampleFile("sample_ja.txt")));
    for (const auto &m : QRegularExpression(u"[\\x{4E00}-\\x{9FFF}\\x{30A0}-\\x{30FF}]{2,}"_qs).globalMatch(ja)) {
        const QString run = m.captured();
        if (run.size() <= 6) p.morphemes << run;
        for (int i = 0; i + 2 <= run.size(); ++i) p.shortOnes << run.mid(i, 2);
        for (QChar c : run)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) p.shortOnes << QString(c);
    }
    p.morphemes.removeDuplicates();
    p.shortOnes.removeDuplicates();
    const QString en = QString::fromUtf8(testsupport::fileBytes(testsupport::sampleFile("sample_en.txt"))).toLower();
    for (const auto &m : QRegularExpression(u"[a-z]{2,}"_qs).globalMatch(en)) p.words << m.captured();
    p.words.removeDuplicates();
    return p;
}

// Wraps part of a notation in one of the markup tags the dictionary knows.
QString withMarkup(Sequence &seq, const QString &term)
{
    static const char16_t *tags[] = {u"b", u"i", u"sup", u"sub"};
    const QString tag = QString::fromUtf16(tags[seq.below(4)]);
    const int cut = term.size() > 1 ? 1 + seq.below(static_cast<int>(term.size()) - 1) : 0;
    return term.left(cut) + u'<' + tag + u'>' + term.mid(cut) + u"</"_qs + tag + u'>';
}

struct GeneratedDictionary {
    QString source;  // the text of the source file, UTF-8 here, written in code page 932
    QStringList japanese, english;
};

// The sample's entries and `entries` generated ones: Japanese terms of one to three pieces (a third of
// them one or two kanji), English terms of one to three words, variants, second English notations,
// markup, field labels and parts of speech of every kind the build knows.
GeneratedDictionary generateDictionary(int entries)
{
    GeneratedDictionary g;
    const Pieces p = samplePieces();
    const QStringList lines = sampleSourceLines();
    for (const QString &line : lines) g.source += line + u"\r\n"_qs;
    QSet<QString> seenJa, seenEn;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(u'\t');
        if (c.size() > 4) {
            seenJa.insert(c[1]);
            seenEn.insert(c[4]);
        }
    }
    Sequence seq;
    static const char16_t *jaCodes[] = {u"10", u"10", u"12", u"15", u"22", u"27", u"30"};
    static const char16_t *enCodes[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"0"};
    static const char16_t *labels[] = {u"", u"B0102-9", u"C4034-1", u"機械", u"電気･電子"};
    int made = 0;
    while (made < entries) {
        QString ja;
        if (seq.below(3) == 0)
            ja = seq.pick(p.shortOnes);
        else
            for (int n = 1 + seq.below(3); n > 0; --n) ja += seq.pick(p.morphemes);
        QString en;
        for (int n = 1 + seq.below(3); n > 0; --n)
            en += (en.isEmpty() ? QString() : seq.below(2) ? u" "_qs : u"-"_qs) + seq.pick(p.words);
        if (seq.below(5) == 0) en[0] = en[0].toUpper();
        if (seenJa.contains(ja) || seenEn.contains(en)) continue;
        seenJa.insert(ja);
        seenEn.insert(en);
        ++made;
        g.japanese << ja;
        g.english << en;
        QStringList c(15);
        c[1] = seq.below(8) == 0 ? withMarkup(seq, ja) : ja;
        c[2] = QString::fromUtf16(jaCodes[seq.below(7)]);
        if (seq.below(4) == 0) c[3] = seq.pick(p.morphemes) + seq.pick(p.shortOnes) + u'\\';
        c[4] = seq.below(8) == 0 ? withMarkup(seq, en) : en;
        c[5] = QString::fromUtf16(enCodes[seq.below(10)]);
        if (seq.below(3) == 0) {
            c[6] = seq.pick(p.words) + u' ' + seq.pick(p.words);
            c[7] = QString::fromUtf16(enCodes[seq.below(10)]);
        }
        if (seq.below(4) == 0)
            c[8] = seq.pick(p.words) + u"s\\"_qs + (seq.below(2) ? seq.pick(p.words) + u"ing\\"_qs : QString());
        c[9] = u"説明 <i>"_qs + ja + u"</i>"_qs;
        c[14] = QString::fromUtf16(labels[seq.below(5)]);
        g.source += c.join(u'\t') + u"\r\n"_qs;
    }
    return g;
}

// A document of sentences from the sample text with generated terms put between them, some in capitals
// or full width, so that hits fall on long and short terms, endings and variants.
QString generateText(const QStringList &terms, const QString &sample, int sentences, bool english)
{
    Sequence seq;
    const QStringList parts =
        sample.split(QRegularExpression(english ? u"(?<=[.;,])\\s+"_qs : u"(?<=[。、])"_qs), Qt::SkipEmptyParts);
    QString text;
    for (int i = 0; i < sentences; ++i) {
        QString term = seq.pick(terms);
        if (english && seq.below(6) == 0) term = term.toUpper();
        if (english && seq.below(5) == 0) term += seq.below(2) ? u"s"_qs : u"ed"_qs;
        text += seq.pick(parts).trimmed();
        text += english ? u" "_qs + term + u' ' : term;
        if (seq.below(4) == 0) text += u"\r\n"_qs;
    }
    return text + u"\r\n"_qs;
}

// The same document as RTF, every fourth term bold, italic, raised or lowered in part, so that the
// format comparison of the colour classes has both outcomes.
QByteArray generateRtf(const QStringList &terms, const QString &sample, int sentences, bool english)
{
    Sequence seq;
    const QStringList parts =
        sample.split(QRegularExpression(english ? u"(?<=[.;,])\\s+"_qs : u"(?<=[。、])"_qs), Qt::SkipEmptyParts);
    const auto escape = [](const QString &text) {
        QString out;
        for (QChar c : text) {
            if (c == u'\\' || c == u'{' || c == u'}')
                out += u'\\' + QString(c);
            else if (c.unicode() < 0x80)
                out += c;
            else
                out += u"\\u"_qs + QString::number(static_cast<int16_t>(c.unicode())) + u'?';
        }
        return out;
    };
    static const char *groups[] = {"\\b ", "\\i ", "\\super ", "\\sub "};
    QString body;
    for (int i = 0; i < sentences; ++i) {
        body += escape(seq.pick(parts).trimmed());
        if (english) body += u' ';
        const QString term = seq.pick(terms);
        if (seq.below(4) == 0 && term.size() > 1) {
            const int cut = seq.below(static_cast<int>(term.size()));
            body += escape(term.left(cut)) + u'{' + QString::fromLatin1(groups[seq.below(4)]) + escape(term.mid(cut)) +
                    u'}';
        } else {
            body += escape(term);
        }
        if (english) body += u' ';
        if (seq.below(4) == 0) body += u"\\par\r\n"_qs;
    }
    return (u"{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0 Mincho;}}\\f0\\fs21 "_qs + body + u"\\par}"_qs)
        .toLatin1();
}

bool buildDictionary(const QString &source, const QString &dictionary)
{
    const testsupport::DictionaryBuild built = testsupport::buildDictionary(
        cp932::fromUtf8(source.toStdString()), (dictionary + u".src"_qs).toStdString(), dictionary.toStdString());
    return built.code == DicCreateOk || built.code == DicCreateWarning;
}

struct Inputs {
    QTemporaryDir folder;
    QString sampleDic, generatedDic;
    QString sampleJa, sampleEn, textJa, textEn, rtfJa, rtfEn;
    QString wordJa;  // a .docx with a table, checked as the Word window checks it
    bool ready = false;

    Inputs()
    {
        const auto in = [this](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
        sampleDic = in("sample.qv5");
        generatedDic = in("generated.qv5");
        sampleJa = testsupport::sampleFile("sample_ja.txt");
        sampleEn = testsupport::sampleFile("sample_en.txt");
        wordJa = QString::fromStdString(testsupport::sourcePath("main/wordwin/tests/data/fixture.docx").string());
        textJa = in("ja.txt");
        textEn = in("en.txt");
        rtfJa = in("ja.rtf");
        rtfEn = in("en.rtf");
        // Without the samples there is nothing to generate from.
        if (!QFile::exists(testsupport::sampleFile("sample_source.txt")) || !QFile::exists(sampleJa) ||
            !QFile::exists(sampleEn))
            return;
        const GeneratedDictionary g = generateDictionary(1500);
        const QString ja = QString::fromUtf8(testsupport::fileBytes(sampleJa));
        const QString en = QString::fromUtf8(testsupport::fileBytes(sampleEn));
        ready =
            folder.isValid() &&
            buildDictionary(QString::fromStdString(cp932::toUtf8(
                                testsupport::fileBytes(testsupport::sampleFile("sample_source.txt")).toStdString())),
                            sampleDic) &&
            buildDictionary(g.source, generatedDic) &&
            testsupport::writeFile(textJa, QByteArray::fromStdString(cp932::fromUtf8(
                                               generateText(g.japanese, ja, 200, false).toStdString()))) &&
            testsupport::writeFile(textEn, generateText(g.english, en, 200, true).toUtf8()) &&
            testsupport::writeFile(rtfJa, generateRtf(g.japanese, ja, 200, false)) &&
            testsupport::writeFile(rtfEn, generateRtf(g.english, en, 200, true));
    }
};

Inputs &inputs()
{
    static Inputs made;
    return made;
}

struct Case {
    const char *name;
    QString Inputs::*dictionary;
    QString Inputs::*text;
    std::vector<const char *> options;
};

const Case kCases[] = {
    {"sample_ja_half", &Inputs::sampleDic, &Inputs::sampleJa, {"--lang", "日本語", "--width", "半角"}},
    {"sample_ja_full", &Inputs::sampleDic, &Inputs::sampleJa, {"--lang", "日本語", "--width", "全角"}},
    {"sample_en_half_a",
     &Inputs::sampleDic,
     &Inputs::sampleEn,
     {"--lang", "英語", "--width", "半角", "--mode", "Ａ方式"}},
    {"sample_en_full_b",
     &Inputs::sampleDic,
     &Inputs::sampleEn,
     {"--lang", "英語", "--width", "全角", "--mode", "Ｂ方式", "--ebj", "0"}},
    {"sample_en_half_b_ebj",
     &Inputs::sampleDic,
     &Inputs::sampleEn,
     {"--lang", "英語", "--width", "半角", "--mode", "Ｂ方式", "--ebj", "1"}},
    {"generated_ja_half", &Inputs::generatedDic, &Inputs::textJa, {"--lang", "日本語", "--width", "半角"}},
    {"generated_ja_full", &Inputs::generatedDic, &Inputs::textJa, {"--lang", "日本語", "--width", "全角"}},
    {"generated_ja_rtf_half", &Inputs::generatedDic, &Inputs::rtfJa, {"--lang", "日本語", "--width", "半角"}},
    {"generated_ja_rtf_full_nofont",
     &Inputs::generatedDic,
     &Inputs::rtfJa,
     {"--lang", "日本語", "--width", "全角", "--hitwithfont", "FALSE"}},
    {"generated_en_half_a",
     &Inputs::generatedDic,
     &Inputs::textEn,
     {"--lang", "英語", "--width", "半角", "--mode", "Ａ方式"}},
    {"generated_en_full_b",
     &Inputs::generatedDic,
     &Inputs::textEn,
     {"--lang", "英語", "--width", "全角", "--mode", "Ｂ方式", "--ebj", "0"}},
    {"generated_en_half_b_ebj",
     &Inputs::generatedDic,
     &Inputs::textEn,
     {"--lang", "英語", "--width", "半角", "--mode", "Ｂ方式", "--ebj", "1"}},
    {"generated_en_rtf_full_a",
     &Inputs::generatedDic,
     &Inputs::rtfEn,
     {"--lang", "英語", "--width", "全角", "--mode", "Ａ方式"}},
    {"sample_ja_docx_full", &Inputs::sampleDic, &Inputs::wordJa, {"--lang", "日本語", "--width", "全角"}},
};

class TermscanOutput : public ::testing::TestWithParam<Case> {};

TEST_P(TermscanOutput, IsByteForByteTheStoredOne)
{
    const Case &c = GetParam();
    Inputs &in = inputs();
    ASSERT_TRUE(in.ready) << "the dictionaries and documents could not be made";
    QStringList arguments{u"--dic"_qs, in.*c.dictionary, u"--text"_qs, in.*c.text};
    for (const char *option : c.options) arguments << QString::fromUtf8(option);
    QProcess termscan;
    termscan.start(binDir() + u"/termscan"_qs, arguments);
    ASSERT_TRUE(termscan.waitForFinished(120'000)) << "termscan did not end";
    const QByteArray output = termscan.readAllStandardOutput();
    ASSERT_EQ(termscan.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(termscan.exitCode(), 0) << termscan.readAllStandardError().toStdString();
    ASSERT_TRUE(output.contains("# terms\n"));
    // A cell shows text only: no mark of a Word paragraph or table cell, no other control character
    // (TAB and LF part cells and lines).
    const auto control =
        std::find_if(output.begin(), output.end(), [](char b) { return b >= 0 && b < 0x20 && b != '\t' && b != '\n'; });
    EXPECT_EQ(control, output.end()) << "control character " << (control == output.end() ? 0 : int(*control))
                                     << " in line " << std::count(output.begin(), control, '\n') + 1;

    const QString expected = expectedPath(QString::fromLatin1(c.name));
    if (!qEnvironmentVariableIsEmpty("TERMSCAN_WRITE_EXPECTED")) {
        QDir().mkpath(QFileInfo(expected).path());
        ASSERT_TRUE(testsupport::writeFile(expected, output));
        return;
    }
    const QByteArray stored = testsupport::fileBytes(expected);
    ASSERT_FALSE(stored.isEmpty()) << "no stored output " << expected.toStdString();
    if (output == stored) return;
    // The first line that differs says more than two megabytes of bytes.
    const QList<QByteArray> got = output.split('\n'), want = stored.split('\n');
    qsizetype line = 0;
    while (line < got.size() && line < want.size() && got[line] == want[line]) ++line;
    FAIL() << "output differs from " << expected.toStdString() << " at line " << line + 1
           << "\n  stored: " << (line < want.size() ? want[line].toStdString() : "(end)")
           << "\n  now:    " << (line < got.size() ? got[line].toStdString() : "(end)");
}

// A document termscan does not load ends it with the loader's reason, in the program's words.
TEST(TermscanRefusal, SaysTheLoadersReasonInJapanese)
{
    Inputs &in = inputs();
    ASSERT_TRUE(in.ready) << "the dictionaries and documents could not be made";
    const QString colors = in.folder.filePath(u"colors.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(colors, "{\\rtf1{\\colortbl" + QByteArray(30 << 20, ';') + "}x}"));
    const QString missing = in.folder.filePath(u"none.txt"_qs);
    const struct {
        const char *name;
        QString document;
        QString reason;
    } cases[] = {
        {"a missing document", missing, missing + u": ファイルが見つかりません。"_qs},
        {"a colour table of 30 MB", colors,
         colors +
             u": 文書が大きすぎるため開けません。この文書（30.0MB、1行、書式の切り替え2か所、色の表31457280項目）を"
             u"開くには約572MBのメモリーが必要ですが、1つの文書に使えるのは512MBまでです。"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess termscan;
        termscan.start(binDir() + u"/termscan"_qs, {u"--dic"_qs, in.sampleDic, u"--text"_qs, c.document});
        ASSERT_TRUE(termscan.waitForFinished(120'000)) << "termscan did not end";
        EXPECT_EQ(termscan.exitCode(), 1);
        // Qt may warn before it, about the environment.
        const QString said = QString::fromUtf8(termscan.readAllStandardError());
        EXPECT_TRUE(said.endsWith(u"termscan: "_qs + c.reason + u'\n')) << said.toStdString();
        EXPECT_TRUE(termscan.readAllStandardOutput().isEmpty());
    }
}

struct TermscanRun {
    int exitCode = -1;
    QString out, err;
};

TermscanRun termscan(const QStringList &arguments)
{
    QProcess process;
    process.start(binDir() + u"/termscan"_qs, arguments);
    if (!process.waitForFinished(120'000)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The body of a .docx: the Japanese sample's lines as paragraphs, every tenth followed by a table of
// two cells holding the next two lines.
QString sampleBodyXml(int lines)
{
    const QStringList all = QString::fromUtf8(testsupport::fileBytes(testsupport::sampleFile("sample_ja.txt")))
                                .split(QRegularExpression(u"\\r?\\n"_qs), Qt::SkipEmptyParts);
    const auto paragraph = [](const QString &text) {
        return u"<w:p><w:r><w:t xml:space=\"preserve\">"_qs + text.toHtmlEscaped() + u"</w:t></w:r></w:p>"_qs;
    };
    QString body;
    for (int i = 0; i < lines; ++i) {
        body += paragraph(all[i % all.size()]);
        if (i % 10 == 9)
            body += u"<w:tbl><w:tr><w:tc>"_qs + paragraph(all[(i + 1) % all.size()]) + u"</w:tc><w:tc>"_qs +
                    paragraph(all[(i + 2) % all.size()]) + u"</w:tc></w:tr></w:tbl>"_qs;
    }
    return body;
}

// --scan-only on a Word document scans its paragraphs and cells: as many hits as the whole check
// lists occurrences.
TEST(TermscanScanOnly, ScansAWordDocumentsText)
{
    Inputs &in = inputs();
    ASSERT_TRUE(in.ready) << "the dictionaries and documents could not be made";
    const QString docx = in.folder.filePath(u"scan.docx"_qs);
    ASSERT_TRUE(testsupport::writeDocx(docx, sampleBodyXml(60)));
    for (const QString &dictionary : {in.sampleDic, in.generatedDic}) {
        const QStringList arguments{u"--dic"_qs, dictionary, u"--text"_qs, docx};
        const TermscanRun full = termscan(arguments);
        ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
        const qsizetype from = full.out.indexOf(u"# occurrences\n"_qs), to = full.out.indexOf(u"# terms\n"_qs);
        ASSERT_GE(from, 0);
        ASSERT_GT(to, from);
        // The lines between the two headings: the captions, then one per occurrence.
        const qsizetype occurrences = full.out.mid(from, to - from).count(u'\n') - 2;
        ASSERT_GT(occurrences, 0);

        const TermscanRun scan = termscan(arguments + QStringList{u"--scan-only"_qs});
        ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
        EXPECT_EQ(scan.out, u"hits: %1\n"_qs.arg(occurrences));
    }
}

// The reason termscan gives for a refused document: its last line, after "termscan: FILE: " (Qt may warn
// before it, about the environment).
QString reasonOf(const TermscanRun &run, const QString &docx)
{
    const QString said = run.err.trimmed().section(u'\n', -1);
    const QString prefix = u"termscan: "_qs + docx + u": "_qs;
    return said.startsWith(prefix) ? said.mid(prefix.size()) : u"(no reason) "_qs + said;
}

// A Word document too large to open is refused with its size and the limit, and a check that passes the
// memory of its document is undone and refused, in the words the Word window uses, on one line; a
// document whose check was only guessed too large is checked. Paragraphs of 100 α against a dictionary
// of α hit at every letter; paragraphs of "用語の確認を行う。" hit nothing there.
TEST(TermscanRefusal, AWordDocumentTooLargeSaysItsSize)
{
    Inputs &in = inputs();
    ASSERT_TRUE(in.ready) << "the dictionaries and documents could not be made";
    const QString letters = in.folder.filePath(u"letters.qv5"_qs);
    const QStringList sample =
        QString::fromStdString(
            cp932::toUtf8(testsupport::fileBytes(testsupport::sampleFile("sample_source.txt")).toStdString()))
            .split(QRegularExpression(u"\\r?\\n"_qs));
    ASSERT_TRUE(buildDictionary(
        sample[0] + u"\r\n"_qs + sample[1] + u"\r\n\tα\t10\t\talpha\t1\t\t\t\t\t\t\t\t\t\r\n"_qs, letters));
    const QString shortParagraph = u"<w:p><w:r><w:t>用語の確認を行う。</w:t></w:r></w:p>"_qs;
    const QString letterParagraph = u"<w:p><w:r><w:t>"_qs + QString(100, u'α') + u"</w:t></w:r></w:p>"_qs;
    const struct {
        const char *name;
        QString body;
        QString dictionary;
        int megabytes;            // --word-memory
        QRegularExpression said;  // the reason; empty: checked
    } cases[] = {
        {"past the part limit", shortParagraph.repeated(65 * (1 << 20) / shortParagraph.toUtf8().size()), in.sampleDic,
         1024,
         QRegularExpression(
             u"^ファイルが大きすぎます。 この文書の本文は65\\.0MBあります。開ける本文は64MBまでです。$"_qs)},
        {"a check past the memory of its document", letterParagraph.repeated(4'000), letters, 48,
         QRegularExpression(
             u"^文書が大きすぎるため用語確認できません。 この文書の用語確認には48MBを超えるメモリーが要ります"
             u"（開いた文書が\\d+MB、色分けと一覧は\\d+MBに達したところで止めました）。1つの文書に使えるのは48MBまでです。"
             u"文書は確認の前のままです。$"_qs)},
        {"a check that fits, guessed at 190 MB",
         shortParagraph.repeated(2 * (1 << 20) / shortParagraph.toUtf8().size()), letters, 96, QRegularExpression()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString docx = in.folder.filePath(u"large.docx"_qs);
        ASSERT_TRUE(testsupport::writeDocx(docx, c.body));
        const TermscanRun run = termscan(
            {u"--dic"_qs, c.dictionary, u"--text"_qs, docx, u"--word-memory"_qs, QString::number(c.megabytes)});
        if (c.said.pattern().isEmpty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(u"# occurrences\n"_qs));
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        const QString reason = reasonOf(run, docx);
        EXPECT_TRUE(c.said.match(reason).hasMatch()) << reason.toStdString();
    }
}

// Every part a Word document holds counts against the memory of one document, read and parsed alike:
// the hostile shapes at a small size, against --word-memory lowered in proportion, are refused with
// where they passed it, or checked within it.
TEST(TermscanRefusal, TheMemoryOfAWordDocumentIsBoundWhereItIsSpent)
{
    Inputs &in = inputs();
    ASSERT_TRUE(in.ready) << "the dictionaries and documents could not be made";
    const struct {
        const char *name;
        std::function<bool(const QString &)> write;
        int megabytes;     // --word-memory
        const char *said;  // where the reason says the bound was passed; empty: checked
    } cases[] = {
        {"a styles part of 2 M empty elements",
         [](const QString &p) { return testsupport::writeEmptyStylesDocx(p, 2'000'000); }, 64,
         "word/styles.xml を読むところで超えました"},
        {"a part of 16 MB of zeros",
         [](const QString &p) { return testsupport::writeZerosBesideMainDocx(p, 16 << 20); }, 12,
         "word/media/zeros.bin を展開するところで超えました"},
        {"2 M attributes on one paragraph",
         [](const QString &p) { return testsupport::writeManyAttributesDocx(p, 2'000'000); }, 64,
         "word/document.xml を読むところで超えました"},
        {"50,000 field begins without an end, then 5,000 paragraphs",
         [](const QString &p) { return testsupport::writeUnclosedFieldsDocx(p, 50'000, 5'000); }, 32, ""},
        {"a manual of 254 tables", [](const QString &p) { return testsupport::writeManualDocx(p, 1); }, 128, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString docx = in.folder.filePath(u"heavy.docx"_qs);
        ASSERT_TRUE(c.write(docx));
        const TermscanRun run = termscan(
            {u"--dic"_qs, in.sampleDic, u"--text"_qs, docx, u"--word-memory"_qs, QString::number(c.megabytes)});
        if (!*c.said) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(u"# occurrences\n"_qs));
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        const QString reason = reasonOf(run, docx);
        EXPECT_TRUE(reason.startsWith(u"ファイルが大きすぎます。 "_qs)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.said))) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(u"1つの文書に使えるのは%1MBまでです。"_qs.arg(c.megabytes)))
            << reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TermscanOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace
