// The rich-text box at the sizes the text window works on: a 1 MB Japanese document, RTF files of it,
// the term check's per-hit operations spread over the whole document, and a 6 MB plain-text file read
// and saved.
#include "bench/processMemory.h"
#include "platform/cp932/cp932.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

using richtext::FileType;
using richtext::RichTextBox;

namespace {

// Technical Japanese of about targetBytes in code page 932 (two bytes a character, one for ASCII),
// in lines of 30 to 80 characters, with some bold and coloured words as real documents have.
QString japaneseText(int targetBytes)
{
    static const char16_t *const kWords[] = {
        u"電子計算機", u"の",   u"記憶装置", u"は",       u"データ", u"を",       u"一時的に", u"保持する", u"。",
        u"ポンプ",     u"制御", u"回路",     u"において", u"、",     u"入力信号", u"と",       u"出力",     u"が",
        u"対応",       u"する", u"JIS",      u" ",        u"規格",   u"に従い",   u"試験",     u"を行う",   u"温度",
        u"センサ",     u"(",    u"ｾﾝｻ",      u")",        u"H2O",    u"圧力"};
    std::mt19937 rng(7);
    QString text;
    int bytes = 0;
    int lineChars = 0;
    int lineTarget = 30 + static_cast<int>(rng() % 50);
    while (bytes < targetBytes) {
        const QString w = QString::fromUtf16(kWords[rng() % std::size(kWords)]);
        text += w;
        for (QChar c : w) bytes += c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
        lineChars += static_cast<int>(w.size());
        if (lineChars >= lineTarget) {
            text += u"\r\n";
            bytes += 2;
            lineChars = 0;
            lineTarget = 30 + static_cast<int>(rng() % 50);
        }
    }
    return text;
}

void addFormats(RichTextBox &box)
{
    std::mt19937 rng(11);
    const int length = box.TextLength();
    for (int i = 0; i < 2000; ++i) {
        box.select(static_cast<int>(rng() % static_cast<unsigned>(length - 8)), 4);
        if (i % 2)
            box.setSelBold(true);
        else
            box.setSelColor(QColor(0, 0, 255));
    }
}

// The 1 MB document, built once.
const RichTextBox &document()
{
    static RichTextBox *box = [] {
        auto *b = new RichTextBox;
        b->setText(japaneseText(1 << 20));
        addFormats(*b);
        return b;
    }();
    return *box;
}

// An RTF file of about 1 MB (Japanese in \'xx pairs takes four times its code page 932 size).
const QByteArray &oneMegabyteRtf()
{
    static const QByteArray rtf = [] {
        RichTextBox b;
        b.setText(japaneseText(1 << 18));
        addFormats(b);
        return b.TextRTF();
    }();
    return rtf;
}

void BM_LoadRtf1MB(benchmark::State &state)
{
    const QByteArray &rtf = oneMegabyteRtf();
    for (auto _ : state) {
        RichTextBox box;
        box.setTextRTF(rtf);
        benchmark::DoNotOptimize(box.TextLength());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_LoadRtf1MB)->Unit(benchmark::kMillisecond);

void BM_SaveRtf1MB(benchmark::State &state)
{
    RichTextBox box;
    box.setTextRTF(oneMegabyteRtf());
    for (auto _ : state) benchmark::DoNotOptimize(box.TextRTF());
    state.SetBytesProcessed(state.iterations() * oneMegabyteRtf().size());
}
BENCHMARK(BM_SaveRtf1MB)->Unit(benchmark::kMillisecond);

// An RTF of `fonts` fonts, each used by a word, a paragraph every 20 words: each font is a format of
// its own in the document and a font of the table the writer makes.
QByteArray fontsRtf(int fonts)
{
    QByteArray table = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    QByteArray body;
    for (int i = 0; i < fonts; ++i) {
        const QByteArray number = QByteArray::number(i);
        table += "{\\f" + number + "\\fnil Font" + number + ";}";
        body += "{\\f" + number + " x }" + (i % 20 == 19 ? "\\par " : "");
    }
    return table + "}" + body + "}";
}

void BM_LoadRtfOfManyFonts(benchmark::State &state)
{
    const QByteArray rtf = fontsRtf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RichTextBox box;
        box.setTextRTF(rtf);
        benchmark::DoNotOptimize(box.TextLength());
    }
}
BENCHMARK(BM_LoadRtfOfManyFonts)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveRtfOfManyFonts(benchmark::State &state)
{
    RichTextBox box;
    box.setTextRTF(fontsRtf(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(box.TextRTF());
}
BENCHMARK(BM_SaveRtfOfManyFonts)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Load and save through files, for the whole 1 MB document (its RTF is about 4 MB).
void BM_LoadAndSaveFile1MBDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.rtf"));
    document().SaveFile(path, FileType::RTF);
    for (auto _ : state) {
        RichTextBox box;
        box.LoadFile(path, FileType::RTF);
        box.SaveFile(path, FileType::RTF);
    }
    state.counters["chars"] = document().TextLength();
}
BENCHMARK(BM_LoadAndSaveFile1MBDocument)->Unit(benchmark::kMillisecond);

// Positions spread over the whole text, as hits come.
std::vector<int> hitPositions(int length, int count)
{
    std::vector<int> p;
    for (int i = 0; i < count; ++i) p.push_back(static_cast<int>(static_cast<long long>(length - 8) * i / count));
    return p;
}

// The mark of a term check: select the hit, colour and underline it (20,000 hits a pass).
void BM_SelectAndColour20k(benchmark::State &state)
{
    RichTextBox box;
    box.setTextRTF(document().TextRTF());
    const std::vector<int> hits = hitPositions(box.TextLength(), 20000);
    int round = 0;
    for (auto _ : state) {
        const QColor c = round++ % 2 ? QColor(255, 0, 255) : QColor(0, 255, 255);
        for (int p : hits) {
            box.setSelStart(p);
            box.setSelLength(4);
            box.setSelColor(c);
            box.setSelUnderline(true);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hits.size()));
}
BENCHMARK(BM_SelectAndColour20k)->Unit(benchmark::kMillisecond);

// The whole mark of a hit: select it, copy its RTF into a second box, colour it.
void BM_MarkHitWithRtfCopy20k(benchmark::State &state)
{
    RichTextBox box;
    box.setTextRTF(document().TextRTF());
    RichTextBox original;
    const std::vector<int> hits = hitPositions(box.TextLength(), 20000);
    for (auto _ : state) {
        for (int p : hits) {
            box.select(p, 4);
            original.setTextRTF(box.SelRTF());
            box.setSelColor(QColor(255, 0, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hits.size()));
}
BENCHMARK(BM_MarkHitWithRtfCopy20k)->Unit(benchmark::kMillisecond);

// Unification: replace 20,000 occurrences by a formatted notation, in ascending position with the
// running shift.
void BM_ReplaceBySelRtf20k(benchmark::State &state)
{
    RichTextBox notation;
    notation.setText(QStringLiteral(u"標準表記"));
    notation.select(0, 4);
    notation.setSelColor(QColor(255, 0, 0));
    notation.setSelBold(true);
    const QByteArray rtf = notation.SelRTF();
    const QByteArray source = document().TextRTF();
    for (auto _ : state) {
        state.PauseTiming();
        RichTextBox box;
        box.setTextRTF(source);
        const std::vector<int> hits = hitPositions(box.TextLength() - 20000 * 2, 20000);
        state.ResumeTiming();
        int shift = 0;
        for (int p : hits) {
            box.select(p + shift, 2);
            box.setSelRTF(rtf);
            shift += 4 - 2;
        }
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_ReplaceBySelRtf20k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Up to 100,000 hits of 2 to 6 characters, 1 to 4 characters apart (as dense as a check against a
// large dictionary finds them) over a text of the given length, a sixth of them in style 1.
std::vector<richtext::StyledRange> denseHits(int length)
{
    std::vector<richtext::StyledRange> ranges;
    std::mt19937 rng(5);
    for (int at = 0; ranges.size() < 100000;) {
        const int n = 2 + static_cast<int>(rng() % 5);
        if (at + n > length) break;
        ranges.push_back({at, n, static_cast<int>(rng() % 6 == 0)});
        at += n + 1 + static_cast<int>(rng() % 4);
    }
    return ranges;
}

// The marks of a whole term check at once: the dense hits over the 1 MB document, two classes, merged
// in the box's slices.
void BM_MergeStyles100k(benchmark::State &state)
{
    const richtext::CharStyle styles[] = {{QColor(0, 0, 255), false, std::nullopt, std::nullopt},
                                          {QColor(255, 0, 0), true, std::nullopt, std::nullopt}};
    const QByteArray source = document().TextRTF();
    std::vector<richtext::StyledRange> ranges;
    {
        RichTextBox box;
        box.setTextRTF(source);
        ranges = denseHits(box.TextLength());
    }
    std::unique_ptr<RichTextBox> box;  // the last round's goes while the clock is stopped
    for (auto _ : state) {
        state.PauseTiming();
        box = std::make_unique<RichTextBox>();
        box->setTextRTF(source);
        state.ResumeTiming();
        box->mergeStyles(styles, ranges, [] {});
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ranges.size()));
    state.counters["ranges"] = static_cast<double>(ranges.size());
}
BENCHMARK(BM_MergeStyles100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The marks of a check merged into a box loaded from rtf, one range a hit, hits in two classes as a
// check colours them, timed from the loaded box on. Counters: the ranges; the peak resident memory the
// marks added and that the load and the marks added together (each peak started over with
// /proc/self/clear_refs), beside what the loader estimates the document costs in a box.
void markLoaded(benchmark::State &state, const QByteArray &rtf, const std::vector<richtext::StyledRange> &ranges)
{
    const richtext::CharStyle styles[] = {{QColor(0, 0, 255), false, std::nullopt, std::nullopt},
                                          {QColor(255, 0, 0), true, std::nullopt, std::nullopt}};
    double marksMb = 0, loadAndMarksMb = 0;
    std::unique_ptr<RichTextBox> box;  // the last round's goes while the clock is stopped
    for (auto _ : state) {
        state.PauseTiming();
        box.reset();
        const long empty = Bench_StatusKb("VmRSS:");
        Bench_ResetPeak();
        box = std::make_unique<RichTextBox>();
        box->setTextRTF(rtf);
        const long loaded = Bench_StatusKb("VmRSS:");
        const long loadPeak = Bench_StatusKb("VmHWM:");
        Bench_ResetPeak();
        state.ResumeTiming();
        box->mergeStyles(styles, ranges, [] {});
        state.PauseTiming();
        const long marksPeak = Bench_StatusKb("VmHWM:");
        marksMb = std::max(marksMb, (marksPeak - loaded) / 1024.0);
        loadAndMarksMb = std::max(loadAndMarksMb, (std::max(loadPeak, marksPeak) - empty) / 1024.0);
        state.ResumeTiming();
    }
    const richtext::LoadCost cost = richtext::loadCostOf(
        richtext::readRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), "Mincho"),
        rtf.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ranges.size()));
    state.counters["ranges"] = static_cast<double>(ranges.size());
    state.counters["marksMB"] = marksMb;
    state.counters["loadAndMarksMB"] = loadAndMarksMb;
    state.counters["estimateMB"] = static_cast<double>(cost.memoryBytes(false) >> 20);
}

// One paragraph of the given number of runs, bold and plain in turn, two characters each, a hit on each
// run: the marks of a check over a long paragraph of many format changes.
void BM_MarkLongParagraph(benchmark::State &state)
{
    const int runs = static_cast<int>(state.range(0));
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray("{\\b ab}cd").repeated(runs / 2) + "}";
    std::vector<richtext::StyledRange> ranges;
    for (int i = 0; i < runs; ++i) ranges.push_back({2 * i, 2, i / 2 % 2});
    markLoaded(state, rtf, ranges);
}
BENCHMARK(BM_MarkLongParagraph)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The fonts RTF above, a hit on each font's word: many formats, each meeting a few hits.
void BM_MarkManyFonts(benchmark::State &state)
{
    const int fonts = static_cast<int>(state.range(0));
    std::vector<richtext::StyledRange> ranges;
    // Box positions: each font's "x " is two characters, a paragraph's end after every 20 fonts two more.
    for (int i = 0, at = 0; i < fonts; ++i) {
        ranges.push_back({at, 1, i % 2});
        at += 2 + (i % 20 == 19 ? 2 : 0);
    }
    markLoaded(state, fontsRtf(fonts), ranges);
}
BENCHMARK(BM_MarkManyFonts)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Iterations(2);

// What Qt's document itself takes for such marks, none of the box's own work: the dense hits set one
// by one on a bare QTextDocument of the sample text (argument: its size in KB) through one cursor,
// two positions and a ready format a hit, the least any marking through the public API does. The
// time per hit grows only slowly with the document: it goes to the fragment map's walks and the format
// handling of each change.
void BM_QtFormatPerRange(benchmark::State &state)
{
    const QString text = japaneseText(static_cast<int>(state.range(0)) * 1024);
    QTextCharFormat marked;
    marked.setForeground(QColor(0, 0, 255));
    marked.setFontUnderline(true);
    std::vector<richtext::StyledRange> ranges;
    std::unique_ptr<QTextDocument> doc;  // the last round's goes while the clock is stopped
    for (auto _ : state) {
        state.PauseTiming();
        doc = std::make_unique<QTextDocument>();
        doc->setUndoRedoEnabled(false);
        QTextCursor(doc.get()).insertText(text);
        if (ranges.empty()) ranges = denseHits(doc->characterCount() - 1);
        QTextCursor cursor(doc.get());
        state.ResumeTiming();
        cursor.beginEditBlock();
        for (const richtext::StyledRange &r : ranges) {
            cursor.setPosition(r.start);
            cursor.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(marked);
        }
        cursor.endEditBlock();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ranges.size()));
    state.counters["ranges"] = static_cast<double>(ranges.size());
}
BENCHMARK(BM_QtFormatPerRange)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// Clearing the marks of such a check before the next one: every character black, not underlined; by the
// setters one after the other (argument 0) or by one merge of both (argument 1).
void BM_ClearMarks100k(benchmark::State &state)
{
    const richtext::CharStyle marks[] = {{QColor(0, 0, 255), true, std::nullopt, std::nullopt}};
    const richtext::CharStyle cleared[] = {{QColor(0, 0, 0), false, std::nullopt, std::nullopt}};
    const QByteArray source = document().TextRTF();
    for (auto _ : state) {
        state.PauseTiming();
        RichTextBox box;
        box.setTextRTF(source);
        std::vector<richtext::StyledRange> ranges;
        for (int at = 0; at + 4 < box.TextLength(); at += 6) ranges.push_back({at, 4, 0});
        box.mergeStyles(marks, ranges);
        state.ResumeTiming();
        if (state.range(0)) {
            const richtext::StyledRange all[] = {{0, box.TextLength(), 0}};
            box.mergeStyles(cleared, all);
        } else {
            box.select(0, box.TextLength());
            box.setSelColor(QColor(0, 0, 0));
            box.setSelUnderline(false);
        }
    }
}
BENCHMARK(BM_ClearMarks100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The position mapping alone: SelStart and SelLength set and read back at random places.
void BM_PositionMapping(benchmark::State &state)
{
    RichTextBox box;
    box.setTextRTF(document().TextRTF());
    std::mt19937 rng(3);
    const int length = box.TextLength();
    std::vector<int> starts(4096);
    for (int &s : starts) s = static_cast<int>(rng() % static_cast<unsigned>(length - 10));
    std::size_t i = 0;
    for (auto _ : state) {
        box.setSelStart(starts[i++ & 4095]);
        box.setSelLength(7);
        benchmark::DoNotOptimize(box.SelStart() + box.SelLength());
    }
}
BENCHMARK(BM_PositionMapping);

// --- plain-text files: a 6 MB document with a damaged byte every 10,000 lines ---

QByteArray encodedText(bool utf8)
{
    const QString text = japaneseText(6 << 20);
    QByteArray bytes = utf8 ? text.toUtf8()
                            : QByteArray::fromStdString(cp932::fromUtf16(std::u16string_view(
                                  reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()))));
    for (qsizetype at = bytes.indexOf("\r\n"), line = 0; at >= 0; at = bytes.indexOf("\r\n", at + 2))
        if (++line % 10000 == 0) bytes.insert(at, utf8 ? '\xFF' : '\xA0');
    return bytes;
}

// Arg 0: code page 932; arg 1: UTF-8.
const QByteArray &sixMegabyteText(int64_t utf8 = 0)
{
    static const QByteArray bytes[2] = {encodedText(false), encodedText(true)};
    return bytes[utf8];
}

void BM_DecodePlainText6MB(benchmark::State &state)
{
    const QByteArray &bytes = sixMegabyteText(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(richtext::decodePlainText(bytes).text.size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["lines"] = static_cast<double>(bytes.count("\r\n") + 1);
}
BENCHMARK(BM_DecodePlainText6MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Saving the text as read (arg 0), after a unification that changed a word in every 20th line (arg 1),
// and the same text as text from no file, which has no lines to keep (arg 2).
void BM_EncodePlainText6MB(benchmark::State &state)
{
    const richtext::DecodedText read = richtext::decodePlainText(sixMegabyteText());
    QString text = read.text;
    if (state.range(0) == 1) {
        QStringList lines = text.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lines.size(); i += 20) lines[i].replace(u'の', u'ノ');
        text = lines.join(QStringLiteral("\r\n"));
    }
    const richtext::TextFileForm form = state.range(0) == 2 ? richtext::TextFileForm{} : read.form;
    for (auto _ : state) benchmark::DoNotOptimize(richtext::encodePlainText(text, form).bytes.size());
    state.SetBytesProcessed(state.iterations() * sixMegabyteText().size());
}
BENCHMARK(BM_EncodePlainText6MB)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The whole file opened into a box and saved, as the text window does it.
void BM_LoadAndSavePlainText6MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sixMegabyteText()) != sixMegabyteText().size()) {
        state.SkipWithError("cannot write the text");
        return;
    }
    file.close();
    for (auto _ : state) {
        RichTextBox box;
        box.LoadFile(path, FileType::Text);
        box.SaveFile(dir.filePath(QStringLiteral("saved.txt")), FileType::Text);
    }
}
BENCHMARK(BM_LoadAndSavePlainText6MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
