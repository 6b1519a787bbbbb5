// The splitter and merger: the line helpers, the part count, the cut into parts of whole lines and the
// join that gives back the document exactly.
#include "main/textwin/mdlPara.h"
#include "main/textwin/splitFiles.h"
#include "platform/cp932/cp932.h"
#include "platform/richtext/richtextbox.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using richtext::Alignment;

// Keeps every showPart pair in call order and counts pump and finished calls. The cases compare
// these with what a split or join must report, such as one finished call per split, or the last
// pair of a join being the part count twice.
struct RecordingProgress : ParaProgress {
    std::vector<std::pair<int32_t, int32_t>> parts;
    int pumps = 0;
    int finishes = 0;
    void showPart(int32_t current, int32_t total) override { parts.emplace_back(current, total); }
    void pump() override { ++pumps; }
    void finished() override { ++finishes; }
};

// Lines "L01" .. "Lnn" joined by CR LF, with a final line end when asked.
QString numberedLines(int count, bool finalLineEnd = false)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << u"L%1"_s.arg(i, 2, 10, QLatin1Char('0'));
    return lines.join(u"\r\n"_s) + (finalLineEnd ? u"\r\n"_s : QString());
}

ParaState stateOf(const QString &text, int recordedLength = -1)
{
    // Only the split text and its recorded length are set. A negative recordedLength (the default
    // -1) takes the text's own size. Any other value lets the recorded length differ from the
    // text, so Para_LineEnd can be probed past the text's real end.
    ParaState s;
    s.gstrSplitText = text;
    s.glngSplitTextLen = recordedLength < 0 ? static_cast<int32_t>(text.size()) : recordedLength;
    return s;
}

TEST(ParaLineCount, CountsTheLinesOfTheSplitText)
{
    // The count is the number of CR LF pairs plus one. A lone CR or LF is not a line end, so
    // "a\rb\nc" is one line, while "\r\n\r\n" is three: two line ends and three empty lines.
    const struct {
        const char *name;
        QString text;
        int32_t lines;
    } cases[] = {
        {"an empty text is one line", u""_s, 1},
        {"a text without line end is one line", u"abc"_s, 1},
        {"a final line end adds an empty line", u"a\r\nb\r\n"_s, 3},
        {"CR or LF alone is no line end", u"a\rb\nc"_s, 1},
        {"25 lines without a final line end", numberedLines(25), 25},
        {"empty lines count", u"\r\n\r\n"_s, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stateOf(c.text).Para_LineCount(), c.lines);
    }
}

TEST(ParaLineEnd, PointsJustBehindTheNthLineEnd)
{
    // Positions are 1-based. In "ab\r\ncd", counted from 1, the CR LF sits at 3 and 4, so one line
    // ends at 5. When a line end is found, the result counts from gvarSplitFrom: in
    // "ab\r\ncd\r\nef" from 5, the end behind "cd" is 9 in the whole text and gives 5. When the
    // line ends run out, the result is the recorded length plus 2, whatever the start.
    const struct {
        const char *name;
        QString text;
        int recordedLength;
        int32_t from;  // gvarSplitFrom: where the text not yet cut starts
        int32_t n;
        int32_t end;
    } cases[] = {
        {"first line of ab CR LF cd", u"ab\r\ncd"_s, -1, 1, 1, 5},
        {"no line end: the recorded length plus 2", u"abc"_s, 3, 1, 1, 5},
        {"second line", u"a\r\nb\r\nc"_s, -1, 1, 2, 7},
        {"more lines than line ends: past the text", u"a\r\nb\r\nc"_s, -1, 1, 3, 9},
        {"a text shorter than recorded reaches past it", u"ab"_s, 10, 1, 1, 12},
        {"zero lines", u"ab\r\n"_s, -1, 1, 0, 1},
        {"counted from the text not yet cut", u"ab\r\ncd\r\nef"_s, -1, 5, 1, 5},
        {"two lines from there", u"ab\r\ncd\r\nef\r\ng"_s, -1, 5, 2, 9},
        {"the last line from there: the recorded length plus 2", u"ab\r\ncd"_s, -1, 5, 1, 8},
        {"nothing left: the recorded length plus 2", u"ab\r\n"_s, -1, 5, 2, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ParaState s = stateOf(c.text, c.recordedLength);
        s.gvarSplitFrom = c.from;
        EXPECT_EQ(s.Para_LineEnd(c.n), c.end);
    }
}

TEST(ParaPartsWanted, RoundsTheQuotientHalfToEven)
{
    // The cases fit the quotient of chars by devStrLen, rounded half to even, plus one. For
    // example, 9000/6000 = 1.5 rounds to 2 and gives 3, while 15000/6000 = 2.5 also rounds to 2
    // and gives 3. A devStrLen of zero or below is taken as 6000.
    const struct {
        const char *name;
        int64_t chars;
        int32_t devStrLen;
        int32_t wanted;
    } cases[] = {
        {"2999 of 6000", 2999, 6000, 1},
        {"3000 of 6000: a half goes to 0", 3000, 6000, 1},
        {"3001 of 6000", 3001, 6000, 2},
        {"9000 of 6000: 1.5 goes to 2", 9000, 6000, 3},
        {"15000 of 6000: 2.5 goes to 2", 15000, 6000, 3},
        {"an empty document", 0, 6000, 1},
        {"12000 a part", 30000, 12000, 3},
        {"a size of 0 counts as 6000", 9000, 0, 3},
        {"a negative size counts as 6000", 15000, -4, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Para_PartsWanted(c.chars, c.devStrLen), c.wanted);
    }
}

TEST(ParaCutOf, GivesWholeLinesPerPart)
{
    // The lines per part are the lines over the parts wanted, rounded up: 25/10 gives 3 and 11/10
    // gives 2. When the lines are no more than the parts wanted, the cut is one part of all the
    // lines. Otherwise wanted stays as asked, even though 25 lines in parts of 3 fill only 9
    // parts.
    const struct {
        const char *name;
        int32_t lines, wanted, wantedAfter, linesPerPart;
    } cases[] = {
        {"25 lines in 10 parts: 3 lines a part", 25, 10, 10, 3},
        {"12 lines in 3 parts: 4 lines a part", 12, 3, 3, 4},
        {"5 lines in 10 parts: one part", 5, 10, 1, 5},
        {"10 lines in 10 parts: one part", 10, 10, 1, 10},
        {"11 lines in 10 parts", 11, 10, 10, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ParaCut cut = Para_CutOf(c.lines, c.wanted);
        EXPECT_EQ(cut.wanted, c.wantedAfter);
        EXPECT_EQ(cut.linesPerPart, c.linesPerPart);
    }
}

// One case of the split: the source text, the parts asked for, and the text each part file must
// read back as, in part order.
struct SplitCase {
    const char *name;
    QString text;
    int32_t wanted;
    std::vector<QString> parts;
};

TEST(ParaSplitDoc, CutsPartsOfWholeLines)
{
    const QString crlf = u"\r\n"_s;
    // With a final line end, 4 lines count as 5, so 2 parts wanted give 3 lines a part. Part 2
    // then holds "L04\r\n" and the empty fifth line.
    const SplitCase cases[] = {
        {"25 lines, 10 wanted: 9 parts, the last one line",
         numberedLines(25),
         10,
         {u"L01\r\nL02\r\nL03\r\n"_s, u"L04\r\nL05\r\nL06\r\n"_s, u"L07\r\nL08\r\nL09\r\n"_s,
          u"L10\r\nL11\r\nL12\r\n"_s, u"L13\r\nL14\r\nL15\r\n"_s, u"L16\r\nL17\r\nL18\r\n"_s,
          u"L19\r\nL20\r\nL21\r\n"_s, u"L22\r\nL23\r\nL24\r\n"_s, u"L25"_s}},
        {"12 lines, 3 wanted: 4 lines a part",
         numberedLines(12),
         3,
         {u"L01\r\nL02\r\nL03\r\nL04\r\n"_s, u"L05\r\nL06\r\nL07\r\nL08\r\n"_s, u"L09\r\nL10\r\nL11\r\nL12"_s}},
        {"5 lines, 10 wanted: one part", numberedLines(5), 10, {numberedLines(5)}},
        {"nothing wanted counts as 10",
         numberedLines(20),
         0,
         {u"L01\r\nL02\r\n"_s, u"L03\r\nL04\r\n"_s, u"L05\r\nL06\r\n"_s, u"L07\r\nL08\r\n"_s, u"L09\r\nL10\r\n"_s,
          u"L11\r\nL12\r\n"_s, u"L13\r\nL14\r\n"_s, u"L15\r\nL16\r\n"_s, u"L17\r\nL18\r\n"_s, u"L19\r\nL20"_s}},
        {"a final line end stays with the last part",
         numberedLines(4, true),
         2,
         {u"L01\r\nL02\r\nL03\r\n"_s, u"L04\r\n"_s}},
        {"an empty document is one empty part", u""_s, 1, {u""_s}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so no part file from an earlier case can be counted or
        // read.
        QTemporaryDir dir;
        richtext::RichTextBox source;
        source.setText(c.text);
        ParaState state;
        RecordingProgress progress;
        ASSERT_TRUE(Para_SplitDoc(state, source, c.wanted, dir.path(), progress));
        ASSERT_EQ(state.gintPartCount, static_cast<int32_t>(c.parts.size()));
        for (int k = 1; k <= state.gintPartCount; ++k) {
            richtext::RichTextBox part;
            // Each part is read back through the box as its own file, so its text is checked after
            // a full RTF round trip rather than as bytes.
            ASSERT_TRUE(part.LoadFile(Split_InputFile(dir.path(), k)));
            EXPECT_EQ(part.Text(), c.parts[static_cast<std::size_t>(k - 1)]) << "part " << k;
            // One RTF document followed by CR LF.
            QFile file(Split_InputFile(dir.path(), k));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_TRUE(bytes.startsWith("{\\rtf"));
            EXPECT_TRUE(bytes.endsWith("}\r\n\r\n"));
        }
        // No file exists past the part count, so an extra pass, such as the tenth pass over 25
        // lines, writes nothing.
        EXPECT_FALSE(QFile::exists(Split_InputFile(dir.path(), state.gintPartCount + 1)));
        // The split leaves the source box empty, having cut every part off it.
        EXPECT_EQ(source.TextLength(), 0);
        EXPECT_EQ(progress.finishes, 1);
    }
}

TEST(ParaSplitDoc, ShowsEachPartOverThePartsWanted)
{
    // gvarSplitWant keeps the 10 asked for, while gintPartCount holds the 9 parts written.
    QTemporaryDir dir;
    richtext::RichTextBox source;
    source.setText(numberedLines(25));
    ParaState state;
    RecordingProgress progress;
    ASSERT_TRUE(Para_SplitDoc(state, source, 10, dir.path(), progress));
    // The tenth pass finds the source empty and shows the parts wanted as the current part.
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int k = 1; k <= 10; ++k) expected.emplace_back(k, 10);
    expected.emplace_back(10, 10);
    EXPECT_EQ(progress.parts, expected);
    EXPECT_EQ(state.gintPartCount, 9);
    EXPECT_EQ(state.gvarSplitWant, 10);
}

TEST(ParaSplitDoc, StopsAtAPartItCannotWrite)
{
    QTemporaryDir dir;
    // The first part cannot be written into a folder that does not exist. The split returns false
    // and counts no parts, not even a partial one.
    const QString folder = dir.filePath(u"missing"_s);  // never created
    richtext::RichTextBox source;
    source.setText(numberedLines(12));
    ParaState state;
    RecordingProgress progress;
    EXPECT_FALSE(Para_SplitDoc(state, source, 3, folder, progress));
    EXPECT_EQ(state.gintPartCount, 0);
}

// A document with every format the box keeps: colours, bold, italic, underline, fonts, sizes, raised
// and lowered text, and paragraphs aligned left, right and centre (the last one too).
void formatDocument(richtext::RichTextBox &box, bool finalLineEnd)
{
    // lineStart adds 2 for the CR LF after each line. The formats at offsets 1, 4 and 7 therefore
    // fall inside every line's own text.
    QStringList lines;
    for (int i = 1; i <= 14; ++i) lines << u"第%1行の電圧と電流 line %1"_s.arg(i);
    box.setText(lines.join(u"\r\n"_s) + (finalLineEnd ? u"\r\n"_s : QString()));
    const auto lineStart = [&](int line) {
        int position = 0;
        for (int i = 0; i < line; ++i) position += static_cast<int>(lines[i].size()) + 2;
        return position;
    };
    // The alignment cycles by line % 3, while colour, bold and size alternate by line % 2.
    // Neighbouring parts therefore start and end with different formats.
    const Alignment alignments[] = {Alignment::Right, Alignment::Center, Alignment::Left};
    for (int line = 0; line < lines.size(); ++line) {
        const int start = lineStart(line);
        box.select(start, 0);
        box.setSelAlignment(alignments[line % 3]);
        box.select(start + 1, 2);
        box.setSelColor(QColor(line % 2 ? Qt::red : Qt::blue));
        box.setSelBold(line % 2 == 0);
        box.select(start + 4, 2);
        box.setSelUnderline(true);
        box.setSelItalic(line % 3 == 0);
        box.setSelFontName(u"ＭＳ ゴシック"_s);
        box.setSelFontSize(line % 2 ? 14 : 9.5);
        box.select(start + 7, 1);
        // Positive and negative offsets give the raised and lowered text.
        box.setSelCharOffset(line % 2 ? 60 : -60);
    }
    // The last line centred, so that its alignment has to travel without a paragraph mark of its own.
    box.select(lineStart(static_cast<int>(lines.size()) - 1), 0);
    box.setSelAlignment(Alignment::Center);
}

// The parts as the cut used to write them, taking each part off the front of the source box and reading
// the text left for every part (a cost of the text times the parts): the bytes every part must keep.
std::vector<QByteArray> partsTakenOffTheFront(const QByteArray &rtf, int32_t wanted)
{
    // The reference loads the RTF into its own box and uses the same line count and the same
    // default of 10 parts wanted as Para_SplitDoc. Only the written bytes are compared.
    richtext::RichTextBox source;
    source.setTextRTF(rtf);
    ParaState state = stateOf(source.Text());
    const ParaCut cut = Para_CutOf(state.Para_LineCount(), wanted < 1 ? 10 : wanted);
    richtext::RichTextBox part;
    ParaClip clip;
    std::vector<QByteArray> parts;
    for (int32_t k = 1; k <= cut.wanted; ++k) {
        // The loop stops only once the first part has been taken. An empty document still yields
        // one empty part.
        if (k > 1 && source.TextLength() == 0) break;
        // This copies the whole text left on every pass, which is the cost the split itself must
        // avoid.
        state.gstrSplitText = source.Text();
        // Para_LineEnd points just behind the part's last line end, so one less is the length to
        // cut. For example, "ab\r\ncd" with one line a part gives 5 - 1 = 4, which takes "ab\r\n".
        // On the last line it returns the length plus 2, so the minimum keeps the cut within the
        // text.
        const int length = std::min(state.Para_LineEnd(cut.linesPerPart) - 1, source.TextLength());
        source.select(length, 0);
        // The alignment of the paragraph at the cut is read before cutting. Both sides of the cut
        // then get it: the first paragraph left in the source, and the part where the paste leaves
        // its selection.
        const Alignment behind = source.SelAlignment().value_or(Alignment::Left);
        source.select(0, length);
        Para_CutRtf(source, clip);
        if (source.TextLength() > 0) {
            source.setSelStart(0);
            source.setSelAlignment(behind);
        }
        part.setText(QString());
        Para_PasteRtf(part, clip);
        part.setSelAlignment(behind);
        parts.push_back(part.TextRTF() + "\r\n");
    }
    return parts;
}

// A plain-text document as a split run gets it: loaded as text into the document box, then its RTF.
QByteArray rtfOfTextFile(const QByteArray &bytes)
{
    // The bytes are written to a file and loaded as Text, so the RTF is what the box makes of a
    // plain file, its decoding included. This is why the code page 932 and UTF-8 cases differ.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"document.txt"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    richtext::RichTextBox box;
    EXPECT_TRUE(box.LoadFile(path, richtext::FileType::Text));
    return box.TextRTF();
}

QByteArray rtfOfFormattedDocument(bool finalLineEnd)
{
    richtext::RichTextBox box;
    formatDocument(box, finalLineEnd);
    return box.TextRTF();
}

TEST(ParaSplitDoc, WritesThePartsTheCutOffTheFrontWrote)
{
    // The formatted document is built both with and without a final line end, since the last
    // paragraph's alignment travels differently in each.
    const QByteArray formatted = rtfOfFormattedDocument(false);
    const QByteArray formattedFinal = rtfOfFormattedDocument(true);
    const QString japanese = u"第1行　ﾃﾞｰﾀの電圧\t10V\r\n\r\n第3行 ｶﾀｶﾅ と 漢字\r\n\r\n\r\n第6行の電流\r\n第7行"_s;
    // Alignments and formats from the file itself: a \line inside a paragraph, code page 932 bytes,
    // \u characters, a colour running over a paragraph end, the last paragraph right-aligned.
    const QByteArray written =
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs21 \\'93\\'64\\'88\\'b3\\line two\\par"
        "\\pard\\qr a{\\cf1 red\\par red again}\\par\\pard \\u38651?\\u27969? plain\\tab tab\\par"
        "\\pard\\qc centred\\par\\pard\\qr right at the end}";
    const struct {
        const char *name;
        QByteArray rtf;
        int32_t wanted;
    } cases[] = {
        {"25 lines, 10 wanted: the last part one line", rtfOfTextFile(numberedLines(25).toLatin1()), 10},
        {"12 lines, 3 wanted", rtfOfTextFile(numberedLines(12).toLatin1()), 3},
        {"5 lines, 10 wanted: one part", rtfOfTextFile(numberedLines(5).toLatin1()), 10},
        {"nothing wanted counts as 10", rtfOfTextFile(numberedLines(20).toLatin1()), 0},
        {"a final line end", rtfOfTextFile(numberedLines(4, true).toLatin1()), 2},
        {"an empty document", rtfOfTextFile(QByteArray()), 1},
        {"one line, no line end", rtfOfTextFile("only one line"), 5},
        {"empty lines at the cuts, code page 932",
         rtfOfTextFile(QByteArray::fromStdString(cp932::fromUtf16(japanese.toStdU16String()))), 3},
        {"empty lines at the cuts, UTF-8", rtfOfTextFile(japanese.toUtf8()), 4},
        {"formats and alignments, one part", formatted, 1},
        {"formats and alignments, two parts", formatted, 2},
        {"formats and alignments, five parts", formatted, 5},
        {"formats and alignments, two lines a part", formatted, 13},
        {"formats and alignments, final line end, four parts", formattedFinal, 4},
        {"formats and alignments, final line end, two lines a part", formattedFinal, 14},
        {"an RTF file's own paragraphs, two parts", written, 2},
        {"an RTF file's own paragraphs, two lines a part", written, 5},
    };
    // For each case the reference parts are made first. The split's files are then compared with
    // them byte for byte, in order and in number.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QByteArray> expected = partsTakenOffTheFront(c.rtf, c.wanted);
        QTemporaryDir dir;
        richtext::RichTextBox source;
        source.setTextRTF(c.rtf);
        ParaState state;
        RecordingProgress progress;
        ASSERT_TRUE(Para_SplitDoc(state, source, c.wanted, dir.path(), progress));
        ASSERT_EQ(state.gintPartCount, static_cast<int32_t>(expected.size()));
        for (int k = 1; k <= state.gintPartCount; ++k) {
            QFile file(Split_InputFile(dir.path(), k));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), expected[static_cast<std::size_t>(k - 1)]) << "part " << k;
        }
    }
}

// Records the copies of the source's text that the split holds while it cuts: a new copy for every part
// made the time grow with the text times the parts.
struct CopyCountingProgress : ParaProgress {
    // Holds the split's own state and looks at its text at each showPart. A buffer address that
    // differs from the last one seen counts as a new copy and adds its size. An unchanged address
    // adds nothing.
    const ParaState &state;
    const QChar *lastCopy = nullptr;
    int64_t copiedChars = 0;
    explicit CopyCountingProgress(const ParaState &s) : state(s) {}
    void showPart(int32_t, int32_t) override
    {
        // The same address means the text is still shared with the copy already counted.
        if (state.gstrSplitText.constData() == lastCopy) return;
        lastCopy = state.gstrSplitText.constData();
        copiedChars += state.gstrSplitText.size();
    }
};

TEST(ParaSplitDoc, ReadsTheSourceTextOnceForAllParts)
{
    QTemporaryDir dir;
    // 99 lines in 33 parts of 3 lines each. A total of copied characters no greater than the text
    // size allows at most one full copy for all parts.
    const QString text = numberedLines(99);
    richtext::RichTextBox source;
    source.setText(text);
    ParaState state;
    CopyCountingProgress progress(state);
    ASSERT_TRUE(Para_SplitDoc(state, source, 33, dir.path(), progress));
    ASSERT_EQ(state.gintPartCount, 33);
    EXPECT_LE(progress.copiedChars, text.size());
}

TEST(ParaMergeParts, GivesBackTheSplitDocumentExactly)
{
    const struct {
        const char *name;
        int32_t wanted;
        bool finalLineEnd;
    } cases[] = {
        {"one part", 1, false},
        {"two parts", 2, false},
        {"five parts", 5, false},
        {"every line a part", 14, false},
        {"more parts than lines", 50, false},
        {"five parts, final line end", 5, true},
        {"four parts, final line end", 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        richtext::RichTextBox original;
        // The split works on a box loaded from the original's RTF, so only what RTF carries has to
        // survive. The target first shows other text, so the join must replace it rather than
        // append to it.
        formatDocument(original, c.finalLineEnd);
        richtext::RichTextBox source;
        source.setTextRTF(original.TextRTF());
        ParaState state;
        RecordingProgress progress;
        ASSERT_TRUE(Para_SplitDoc(state, source, c.wanted, dir.path(), progress));

        richtext::RichTextBox target;
        target.setText(u"whatever was shown"_s);
        RecordingProgress joining;
        ASSERT_TRUE(Para_MergeParts(state, dir.path(), target, joining));
        EXPECT_EQ(target.Text(), original.Text());
        EXPECT_EQ(target.TextRTF(), original.TextRTF());
        // The join leaves no merge file behind in the folder.
        EXPECT_FALSE(QFile::exists(Split_MergeFile(dir.path())));
        EXPECT_EQ(joining.parts.back(), std::make_pair(state.gintPartCount, state.gintPartCount));
    }
}

// The part the document box shows (the join's target) has just been written to its file: the join takes
// it from the box, as it would have read it back, and a document of one part is in the box already.
TEST(ParaMergeParts, TakesThePartTheTargetShowsFromTheTarget)
{
    // Each part in turn is loaded into the target and edited with a bold star at its start. The
    // part files are copied to a second folder, and the edit is saved there as that part's output.
    // Joining the second folder through files gives the result that the join from the box must
    // match.
    for (const int32_t shown : {1, 2, 3}) {
        SCOPED_TRACE(shown);
        QTemporaryDir dir;
        richtext::RichTextBox source;
        formatDocument(source, false);
        ParaState state;
        RecordingProgress progress;
        ASSERT_TRUE(Para_SplitDoc(state, source, 3, dir.path(), progress));
        ASSERT_EQ(state.gintPartCount, 3);
        // The part shown, edited; the join through its file is the one to match.
        richtext::RichTextBox target;
        ASSERT_TRUE(target.LoadFile(Split_InputFile(dir.path(), shown)));
        target.setSelStart(0);
        target.setSelText(u"＊"_s);
        target.select(0, 1);
        target.setSelBold(true);
        QTemporaryDir written;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(dir.path()).filePath(name), QDir(written.path()).filePath(name)));
        ASSERT_TRUE(target.SaveFile(Split_OutputFile(written.path(), shown)));
        richtext::RichTextBox throughFile;
        ASSERT_TRUE(Para_MergeParts(state, written.path(), throughFile, progress));

        std::vector<int32_t> starts;
        ASSERT_TRUE(Para_MergeParts(state, dir.path(), target, progress, &starts, shown));
        EXPECT_EQ(target.Text(), throughFile.Text());
        EXPECT_EQ(target.TextRTF(), throughFile.TextRTF());
        // starts receives one entry for each of the three parts.
        EXPECT_EQ(starts.size(), 3u);
    }
}

// With one part shown in the target, the join keeps the target's document object, its RTF and its
// selection of 3 and 2. It reports the start 0 and the pair (1, 1), and leaves no merge file.
TEST(ParaMergeParts, LeavesADocumentOfOnePartInTheBoxThatShowsIt)
{
    QTemporaryDir dir;
    richtext::RichTextBox source;
    formatDocument(source, true);
    ParaState state;
    RecordingProgress progress;
    ASSERT_TRUE(Para_SplitDoc(state, source, 1, dir.path(), progress));
    ASSERT_EQ(state.gintPartCount, 1);
    richtext::RichTextBox target;
    ASSERT_TRUE(target.LoadFile(Split_InputFile(dir.path(), 1)));
    target.setSelStart(0);
    target.setSelText(u"＊"_s);
    target.select(3, 2);
    const QByteArray before = target.TextRTF();
    const QTextDocument *document = target.document();

    RecordingProgress joining;
    std::vector<int32_t> starts;
    ASSERT_TRUE(Para_MergeParts(state, dir.path(), target, joining, &starts, 1));
    EXPECT_EQ(target.document(), document) << "not read back";
    EXPECT_EQ(target.TextRTF(), before);
    EXPECT_EQ(target.SelStart(), 3);
    EXPECT_EQ(target.SelLength(), 2);
    EXPECT_EQ(starts, std::vector<int32_t>{0});
    EXPECT_EQ(joining.parts.back(), std::make_pair(1, 1));
    EXPECT_FALSE(QFile::exists(Split_MergeFile(dir.path())));
}

TEST(ParaMergeParts, TakesEachPartsOutputBeforeItsInput)
{
    QTemporaryDir dir;
    richtext::RichTextBox source;
    source.setText(numberedLines(6));
    ParaState state;
    RecordingProgress progress;
    ASSERT_TRUE(Para_SplitDoc(state, source, 3, dir.path(), progress));
    ASSERT_EQ(state.gintPartCount, 3);
    // Part 2 has an output (edited by a run), parts 1 and 3 only their inputs.
    richtext::RichTextBox output;
    // The output's final CR LF takes the place of the CR LF ending the input part 2, so the joined
    // text has no doubled line end before L05.
    output.setText(u"changed 3\r\nchanged 4\r\n"_s);
    ASSERT_TRUE(output.SaveFile(Split_OutputFile(dir.path(), 2)));

    richtext::RichTextBox target;
    ASSERT_TRUE(Para_MergeParts(state, dir.path(), target, progress));
    EXPECT_EQ(target.Text(), u"L01\r\nL02\r\nchanged 3\r\nchanged 4\r\nL05\r\nL06"_s);
}

TEST(ParaMergeParts, FailsWithoutTouchingTheBox)
{
    // d1.rtf and d3.rtf are the input files of parts 1 and 3. Removing either one, or setting the
    // part count to 0, makes the join return false. The target's text is left as it was.
    const struct {
        const char *name;
        int32_t partCount;
        QStringList removed;
    } cases[] = {
        {"no parts at all", 0, {}},
        {"part 1 missing", 3, {u"d1.rtf"_s}},
        {"the last part missing", 3, {u"d3.rtf"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        richtext::RichTextBox source;
        source.setText(numberedLines(6));
        ParaState state;
        RecordingProgress progress;
        ASSERT_TRUE(Para_SplitDoc(state, source, 3, dir.path(), progress));
        state.gintPartCount = c.partCount;
        for (const QString &name : c.removed) QFile::remove(QDir(dir.path()).filePath(name));
        richtext::RichTextBox target;
        target.setText(u"the document"_s);
        EXPECT_FALSE(Para_MergeParts(state, dir.path(), target, progress));
        EXPECT_EQ(target.Text(), u"the document"_s);
    }
}

TEST(ParaSplitAndMerge, LeaveTheUsersClipboardAlone)
{
    // The split cuts and pastes through a ParaClip of its own. The system clipboard's text must
    // still be the user's after both a split and a join.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(u"the user's text"_s);
    QTemporaryDir dir;
    richtext::RichTextBox source;
    source.setText(numberedLines(12));
    ParaState state;
    RecordingProgress progress;
    ASSERT_TRUE(Para_SplitDoc(state, source, 4, dir.path(), progress));
    richtext::RichTextBox target;
    ASSERT_TRUE(Para_MergeParts(state, dir.path(), target, progress));
    EXPECT_EQ(clipboard->text(), u"the user's text"_s);
}

TEST(ParaState, SumsThePartsItRecorded)
{
    // gvarSumChars stays empty until a sum is taken. resetPartStats sizes the arrays for 3 parts,
    // and recordPart stores by 1-based part number.
    ParaState s;
    EXPECT_FALSE(s.gvarSumChars.has_value());
    s.resetPartStats(3);
    s.recordPart(1, 100, 5, 1, 2, 1, 1);
    s.recordPart(3, 40, 0, 0, 0, 0, 0);
    s.recordPart(4, 999, 9, 9, 9, 9, 9);  // outside the arrays: passed over
    // Part 2 is never recorded, so it adds zero. The sums are chars 100 + 40 = 140 and hits 5 + 0
    // = 5. The remaining arguments fill the Iro0 to Iro3 sums in order.
    s.sumPartStats();
    EXPECT_EQ(s.gvarSumChars, 140);
    EXPECT_EQ(s.gvarSumHits, 5);
    EXPECT_EQ(s.gvarSumIro0, 1);
    EXPECT_EQ(s.gvarSumIro1, 2);
    EXPECT_EQ(s.gvarSumIro2, 1);
    EXPECT_EQ(s.glngSumIro3, 1);
    EXPECT_EQ(s.glngPartChars, (std::vector<int32_t>{100, 0, 40}));
}

}  // namespace
