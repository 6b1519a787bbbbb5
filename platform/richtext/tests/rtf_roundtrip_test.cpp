// Our writer's RTF read back by our reader: text, formats and paragraphs come back as they were.
#include "platform/richtext/docformat.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/richtext/tests/everyformat.h"
#include "platform/richtext/tests/samedocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

using namespace richtext;
using richtext_test::fillEveryFormat;

namespace {

// Takes the whole document except the final paragraph separator that QTextDocument counts in
// characterCount. The box's own default font serves as the base the formats are measured against.
RichFragment contentOf(const RichTextBox &box)
{
    return fragmentOf(*box.document(), 0, box.document()->characterCount() - 1,
                      DefaultFont{box.defaultFontName(), box.defaultFontSize()});
}

// Counts are asserted before indexing, so a mismatch stops the comparison instead of reading past
// the shorter list. Runs are compared pairwise, so both sides must split their text into the same
// runs.
void expectSameContent(const RichFragment &a, const RichFragment &b)
{
    ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
    for (std::size_t p = 0; p < a.paragraphs.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(a.paragraphs[p].alignment, b.paragraphs[p].alignment);
        ASSERT_EQ(a.paragraphs[p].runs.size(), b.paragraphs[p].runs.size());
        for (std::size_t r = 0; r < a.paragraphs[p].runs.size(); ++r) {
            const TextRun &x = a.paragraphs[p].runs[r];
            const TextRun &y = b.paragraphs[p].runs[r];
            EXPECT_EQ(x.text, y.text);
            EXPECT_EQ(x.format.fontName, y.format.fontName);
            EXPECT_EQ(x.format.fontSize, y.format.fontSize);
            EXPECT_EQ(x.format.bold, y.format.bold);
            EXPECT_EQ(x.format.italic, y.format.italic);
            EXPECT_EQ(x.format.underline, y.format.underline);
            EXPECT_EQ(x.format.color, y.format.color);
            EXPECT_EQ(x.format.charOffset, y.format.charOffset);
            EXPECT_EQ(x.format.script, y.format.script);
        }
    }
}

}  // namespace

// The original is written out once as RTF and read into a fresh box. Text, paragraph alignments
// and every run's formats must match.
TEST(RtfRoundTrip, TheWholeTextComesBackWithItsFormats)
{
    RichTextBox original;
    fillEveryFormat(original);
    RichTextBox copy;
    copy.setTextRTF(original.TextRTF());
    EXPECT_EQ(copy.Text(), original.Text());
    expectSameContent(contentOf(copy), contentOf(original));
}

TEST(RtfRoundTrip, JapaneseIsWrittenInCodePage932AndTheRestAsUnicodeEscapes)
{
    RichTextBox box;
    box.setText(u"あ｡é\U0001F600"_qs);
    const QByteArray rtf = box.TextRTF();
    EXPECT_TRUE(rtf.contains("\\ansicpg932"));
    EXPECT_TRUE(rtf.contains("\\fcharset128"));
    EXPECT_TRUE(rtf.contains("\\'82\\'a0")) << "あ as a code page 932 pair";
    EXPECT_TRUE(rtf.contains("\\'a1")) << "half-width ｡ as one byte";
    EXPECT_TRUE(rtf.contains("\\u233?")) << "é has no code page 932 form";
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "a surrogate pair as two escapes";
    for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit";
    RichTextBox copy;
    copy.setTextRTF(rtf);
    EXPECT_EQ(copy.Text(), box.Text());
}

TEST(RtfRoundTrip, SelectionsCarryTheirFormatsIntoAnotherBox)
{
    RichTextBox source;
    fillEveryFormat(source);
    struct Case {
        const char *name;
        int start;
        int length;
    };
    // Ranges are in the source's own text positions, with each line end counting as two. The last
    // case finds two line ends in a row and takes both.
    const Case cases[] = {
        {"inside one line", 1, 6},
        {"across a line end", 10, 12},
        {"a whole line with its line end", 0, 15},
        {"only a line end", 12, 2},
        {"an empty line", static_cast<int>(source.Text().indexOf(u"\r\n\r\n"_qs)), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        source.select(c.start, c.length);
        const QByteArray rtf = source.SelRTF();
        RichTextBox target;
        // Pasting between "[" and "]" checks that the insert neither swallows nor adds
        // neighbouring characters.
        target.setText(u"[]"_qs);
        target.setSelStart(1);
        target.setSelRTF(rtf);
        EXPECT_EQ(target.Text(), u"["_qs + source.SelText() + u"]"_qs);
        // The pasted characters keep their formats, one by one (line ends carry none).
        const int length = source.SelLength();
        for (int i = 0; i < length; ++i) {
            source.select(c.start + i, 1);
            // A selected \r starts a line end. The extra ++i, together with the loop's own step,
            // skips both of its characters.
            if (source.SelText().startsWith(u'\r')) {
                ++i;
                continue;
            }
            // Target positions are one more than the source's because of the leading "[".
            target.select(1 + i, 1);
            EXPECT_EQ(target.SelBold(), source.SelBold()) << i;
            EXPECT_EQ(target.SelColor(), source.SelColor()) << i;
            EXPECT_EQ(target.SelCharOffset(), source.SelCharOffset()) << i;
            EXPECT_EQ(target.SelFontName(), source.SelFontName()) << i;
            EXPECT_EQ(target.SelFontSize(), source.SelFontSize()) << i;
        }
    }
}

TEST(RtfRoundTrip, ReplacingASelectionByRtfKeepsPositionsRight)
{
    RichTextBox scratch;
    scratch.setText(u"notation"_qs);
    scratch.select(0, 8);
    scratch.setSelColor(QColor(255, 0, 255));
    scratch.setSelBold(true);
    const QByteArray rtf = scratch.SelRTF();

    RichTextBox doc;
    doc.setText(u"x term y\r\nterm z"_qs);
    // Positions 2..5 are the first "term". Its replacement must land exactly there and leave the
    // CR LF and the later text where the length change puts them.
    doc.select(2, 4);
    doc.setSelRTF(rtf);
    EXPECT_EQ(doc.Text(), u"x notation y\r\nterm z"_qs);
    doc.select(10 + 8 - 4, 4);  // recorded at 10, shifted by the length change
    EXPECT_EQ(doc.SelText(), u"term"_qs);
    // All eight pasted characters must carry the bold and the colour set in the scratch box.
    doc.select(2, 8);
    EXPECT_EQ(doc.SelBold(), true);
    EXPECT_EQ(doc.SelColor(), QColor(255, 0, 255));
}

// The join of a split document moves whole parts from box to box without their RTF: the target gets
// what the RTF would have given it.
TEST(RtfRoundTrip, AWholeBoxMovedWithoutRtfArrivesAsItsRtfWould)
{
    // Each source reaches two identically prepared targets by two routes. The carets and the
    // documents, as expectSameDocument compares them, must then agree.
    const struct {
        const char *name;
        std::function<void(RichTextBox &)> fill;
    } sources[] = {
        {"every format", fillEveryFormat},
        {"an empty box", [](RichTextBox &) {}},
        {"a text ending in a line end, its last paragraph centred",
         [](RichTextBox &b) {
             // The zero-length selection at the end lies in the empty paragraph after the CR LF.
             // Centring it checks that a trailing paragraph's alignment travels as well.
             b.setText(u"本文\r\n"_qs);
             b.select(b.TextLength(), 0);
             b.setSelAlignment(Alignment::Center);
         }},
    };
    const struct {
        const char *name;
        int caret;
    } targets[] = {{"at the start", 0}, {"inside a right-aligned line", 4}, {"at the end", 7}};
    for (const auto &source : sources) {
        for (const auto &target : targets) {
            SCOPED_TRACE(std::string(source.name) + ", " + target.name);
            RichTextBox from;
            source.fill(from);
            RichTextBox viaRtf, moved;
            for (RichTextBox *box : {&viaRtf, &moved}) {
                // In "前\r\n右の行", 前 is 0, CR LF is 1..2 and 右の行 is 3..5. Selecting 4 right-aligns
                // the second paragraph, so caret 4 inserts inside a right-aligned line.
                box->setText(u"前\r\n右の行"_qs);
                box->select(4, 1);
                box->setSelAlignment(Alignment::Right);
                box->setSelStart(target.caret);
            }
            viaRtf.setSelRTF(from.TextRTF());
            moved.setSelContentOf(from);
            EXPECT_EQ(moved.SelStart(), viaRtf.SelStart());
            richtext_test::expectSameDocument(*moved.document(), *viaRtf.document());
        }
    }
}

TEST(RtfRoundTrip, PlainTextGivenAsRtfIsInsertedAsText)
{
    // The splitter inserts a line end by giving the selection's RTF the text CR LF.
    RichTextBox box;
    // Bytes that are not RTF, given to the RTF setters, are inserted as plain text, so this CR LF
    // becomes a line end at position 1. LoadFile, by contrast, refuses a non-RTF file.
    box.setText(u"ab"_qs);
    box.setSelStart(1);
    box.setSelRTF("\r\n");
    EXPECT_EQ(box.Text(), u"a\r\nb"_qs);
    box.setTextRTF("just text");
    EXPECT_EQ(box.Text(), u"just text"_qs);
}

TEST(RtfRoundTrip, AFragmentEndingInAParagraphEndInsertsALineEnd)
{
    RichTextBox box;
    box.setText(u"line1\r\nline2"_qs);
    box.select(0, 7);
    const QByteArray firstLine = box.SelRTF();
    // The range 0..6 is "line1" with its CR LF, so the fragment ends in a paragraph end.
    EXPECT_TRUE(firstLine.contains("\\par"));
    RichTextBox part;
    part.setSelRTF(firstLine);
    // The second paste must land after the first, so the caret has to be left after inserted text.
    // Each fragment's trailing \par adds its own line end, which gives the final CR LF.
    part.setSelRTF(firstLine);
    EXPECT_EQ(part.Text(), u"line1\r\nline1\r\n"_qs);
}

TEST(RtfRoundTrip, FilesSaveAndLoadAsRtfAndFailWithAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RichTextBox box;
    fillEveryFormat(box);
    // The non-ASCII file name checks that the path reaches the file system intact in both
    // directions.
    const QString path = dir.filePath(u"文書.rtf"_qs);
    ASSERT_TRUE(box.SaveFile(path, FileType::RTF));
    RichTextBox loaded;
    ASSERT_TRUE(loaded.LoadFile(path, FileType::RTF));
    EXPECT_EQ(loaded.Text(), box.Text());
    expectSameContent(contentOf(loaded), contentOf(box));
    // A successful load leaves the caret at the start of the text.
    EXPECT_EQ(loaded.SelStart(), 0);

    const FileResult missing = loaded.LoadFile(dir.filePath(u"none.rtf"_qs), FileType::RTF);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.isEmpty());
    EXPECT_EQ(loaded.Text(), box.Text()) << "a failed load keeps the text";

    // Saving into a folder that does not exist must fail and still give a non-empty message.
    const FileResult unwritable = box.SaveFile(dir.filePath(u"no/such/folder/a.rtf"_qs), FileType::RTF);
    EXPECT_FALSE(unwritable.ok);
    EXPECT_FALSE(unwritable.message.isEmpty());
}

TEST(RtfRoundTrip, AnEmptyFileOpensAsAnEmptyDocumentWhateverItsName)
{
    struct Case {
        const char *name;
        const char *file;
        FileType type;
    };
    // Both types accept an empty file, unlike the non-empty non-RTF file refused further on. The
    // earlier text and its bold are replaced by an empty document.
    const Case cases[] = {
        {"an empty .rtf", "empty.rtf", FileType::RTF},
        {"an empty .txt", "empty.txt", FileType::Text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        RichTextBox box;
        box.setText(u"前の文書"_qs);
        box.select(0, 2);
        box.setSelBold(true);
        const FileResult r = box.LoadFile(path, c.type);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(box.Text(), QString());
        EXPECT_EQ(box.TextLength(), 0);
    }
}

// Writes beyond a few kilobytes fail as on a full disk, until the object goes.
class FileSizeLimit {
public:
    // getrlimit saves both the soft and hard limits for the destructor. Only the soft limit is
    // lowered, which POSIX lets a process do without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal would end the program; the write is to fail with an error instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        // If setrlimit fails, active_ stays false. The test asserts on it rather than saving with
        // no limit in place.
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so no write in between can exceed it while
        // SIGXFSZ has its default action again.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit saved_{};
    // Holds whatever handler was in force before the constructor, so the destructor can put it
    // back.
    void (*oldHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

TEST(RtfRoundTrip, AFailedWriteTellsTheSystemsReasonAndKeepsTheOldFile)
{
    struct Case {
        const char *name;
        int lines;
        FileType type;
    };
    const Case cases[] = {
        {"a long document, written at once", 4000, FileType::RTF},
        {"a short one, written when the file is closed", 200, FileType::Text},
    };
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG. The save's message must end
    // with the system's text for that error.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"文書"_qs);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QStringList lines;
        for (int i = 0; i < c.lines; ++i) lines << u"電圧と電流の関係"_qs;
        RichTextBox box;
        box.setText(lines.join(u"\r\n"_qs));
        FileResult r;
        {
            // The limit lives only through the save, so reading the old file back and the
            // framework's own output are not affected by it.
            FileSizeLimit limit(2048);
            ASSERT_TRUE(limit.active());
            r = box.SaveFile(path, c.type);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.endsWith(reason)) << r.message.toStdString();
        // The old file must still hold its three bytes, so a failed save may neither truncate nor
        // replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"文書"_qs}) << "no temporary file is left";
    }
}

TEST(RtfRoundTrip, AFileThatIsNotRtfIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.rtf"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain words, no RTF");
    f.close();
    RichTextBox box;
    box.setText(u"kept"_qs);
    // Loading a non-RTF file as RTF fails and the box keeps its text. setTextRTF, by contrast,
    // inserts such bytes as text.
    const FileResult r = box.LoadFile(path, FileType::RTF);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(box.Text(), u"kept"_qs);
}
