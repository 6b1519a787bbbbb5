// Plain-text documents: which files are UTF-8, line ends, and saving back in the file's encoding.
#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/qt_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace richtext;

TEST(PlainText, TheEncodingOfAFileIsDecidedByItsBytes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        QString text;
    };
    // A UTF-8 byte-order mark counts only when the bytes after it are valid UTF-8. Valid UTF-8
    // without a mark is Utf8, and everything else, pure ASCII included, is Cp932. Overlong forms,
    // encoded surrogates, a sequence cut off at the end and values above U+10FFFF each fail the
    // UTF-8 check.
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC", TextEncoding::Utf8WithBom, u"日本"_qs},
        {"a byte-order mark before ASCII",
         "\xEF\xBB\xBF"
         "abc",
         TextEncoding::Utf8WithBom, u"abc"_qs},
        {"UTF-8 without a mark", "\xE6\x97\xA5\xE6\x9C\xAC", TextEncoding::Utf8, u"日本"_qs},
        {"ASCII only", "plain", TextEncoding::Cp932, u"plain"_qs},
        {"code page 932", "\x93\xfa\x96\x7b\x83\x5c", TextEncoding::Cp932, u"日本ソ"_qs},
        {"code page 932 that happens to hold a backslash trail byte", "\x95\x5c", TextEncoding::Cp932, u"表"_qs},
        {"code page 932 lines, the last cut off in a lead byte", "\x93\xfa\r\nA\r\n\x93", TextEncoding::Cp932,
         u"日\r\nA\r\n\uFFFD"_qs},
        {"a mark before invalid UTF-8 is code page 932", "\xEF\xBB\xBF\x93\xfa", TextEncoding::Cp932, QString()},
        {"overlong UTF-8 is not UTF-8", "\xC0\xAF", TextEncoding::Cp932, QString()},
        {"an encoded surrogate is not UTF-8", "\xED\xA0\x80", TextEncoding::Cp932, QString()},
        {"a sequence cut off at the end is not UTF-8", "\xE6\x97", TextEncoding::Cp932, QString()},
        {"above U+10FFFF is not UTF-8", "\xF4\x90\x80\x80", TextEncoding::Cp932, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText d = decodePlainText(c.bytes);
        EXPECT_EQ(d.form.encoding, c.encoding);
        // A null expected text skips the text check, so cases that only test the encoding choice
        // say nothing about how their bytes decode.
        if (!c.text.isNull()) {
            EXPECT_EQ(d.text, c.text);
        }
    }
}

TEST(PlainText, EveryKindOfLineEndBecomesCrLf)
{
    // Decoding alone already turns LF, CR LF and lone CR into CR LF, and keeps the final line end.
    EXPECT_EQ(decodePlainText("a\nb\r\nc\rd\n").text, u"a\r\nb\r\nc\r\nd\r\n"_qs);
    // withCrLf reads "\r\r\n\n" as a lone CR, then CR LF, then LF, which makes three line ends,
    // while a file read through decodePlainText counts CR CR LF as one.
    EXPECT_EQ(withCrLf(u"\r\r\n\n"_qs), u"\r\n\r\n\r\n"_qs);
    struct Case {
        QString text, want;
    };
    // U+2029 counts as a line end like CR or LF. An existing CR LF stays one line end, and a
    // trailing lone CR or LF becomes CR LF. A null or empty text, or one without line ends, comes
    // back unchanged.
    const Case cases[] = {
        {QString(), QString()},
        {u"用語"_qs, u"用語"_qs},
        {u"\n"_qs, u"\r\n"_qs},
        {u"a\u2029b\r"_qs, u"a\r\nb\r\n"_qs},
        {u"\r\n\r"_qs, u"\r\n\r\n"_qs},
        {u"x\n\ny"_qs, u"x\r\n\r\ny"_qs},
        {u"a\r\nb\r\n"_qs, u"a\r\nb\r\n"_qs},
        {u"a\r\nb\n"_qs, u"a\r\nb\r\n"_qs},
        {u"a\r\nb\r"_qs, u"a\r\nb\r\n"_qs},
        {u"a\r\n\u2029"_qs, u"a\r\n\r\n"_qs},
    };
    for (const Case &c : cases) EXPECT_EQ(withCrLf(c.text), c.want) << c.text.toStdString();
}

// What a box takes of plain text: every line end one paragraph end, NUL dropped, the document's own
// structure marks replaced.
TEST(PlainText, TheBoxTakesTextWithItsLineEndsAndWithoutWhatTheDocumentCannotHold)
{
    struct Case {
        QString text, want;
    };
    // setText turns every line end into CR LF and drops NUL entirely, so "\0" alone gives an empty
    // text. U+FDD0, U+FDD1 and U+FFFC each become U+FFFD. A file loaded with NUL shows a mark
    // instead.
    const Case cases[] = {
        {u"用語\r\n次"_qs, u"用語\r\n次"_qs},
        {u"a\rb\nc\u2029d"_qs, u"a\r\nb\r\nc\r\nd"_qs},
        {QString::fromUtf16(u"a\0b", 3), u"ab"_qs},
        {QString::fromUtf16(u"\0", 1), QString()},
        {u"a\uFDD0b\uFDD1c\uFFFC"_qs, u"a\uFFFDb\uFFFDc\uFFFD"_qs},
        {u"end\r"_qs, u"end\r\n"_qs},
        {u"\r\n\r\n"_qs, u"\r\n\r\n"_qs},
    };
    for (const Case &c : cases) {
        richtext::RichTextBox box;
        // The text comes in through setText, not from a file, so no encoding or line-end form from
        // a file is involved.
        box.setText(c.text);
        EXPECT_EQ(box.Text(), c.want) << c.text.toStdString();
    }
}

TEST(PlainText, FilesSaveBackInTheEncodingTheyCameIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        QByteArray original;
        QByteArray saved;
    };
    // Each case loads and saves the same path, so the save overwrites the original, and ASCII read
    // as Cp932 must still come back unchanged.
    const Case cases[] = {
        {"code page 932 stays code page 932", "\x93\xfa\x96\x7b\n\x8c\xea", "\x93\xfa\x96\x7b\n\x8c\xea"},
        {"UTF-8 stays UTF-8", "\xE6\x97\xA5\r\n", "\xE6\x97\xA5\r\n"},
        {"UTF-8 keeps its byte-order mark", "\xEF\xBB\xBF\xE6\x97\xA5", "\xEF\xBB\xBF\xE6\x97\xA5"},
        {"ASCII is written as it was", "a\r\nb", "a\r\nb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(u"doc.txt"_qs);
        testsupport::writeFile(path, c.original);
        RichTextBox box;
        ASSERT_TRUE(box.LoadFile(path, FileType::Text));
        ASSERT_TRUE(box.SaveFile(path, FileType::Text));
        EXPECT_EQ(testsupport::fileBytes(path), c.saved);
    }
}

// An unchanged file saves byte for byte: its encoding, its line ends, a byte-order mark and whether its
// last line ends, while the box counts every line end as CR LF.
TEST(PlainText, UnchangedFilesSaveBackByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;  // as the box holds it
    };
    // The box text always shows CR LF. The save has to restore LF, lone CR, a byte-order mark and
    // a missing final line end from the file. Worked: in "CR alone" the two CRs after 電圧 are two
    // line ends, so the box shows two CR LF.
    const Case cases[] = {
        {"UTF-8 with LF", "\xE9\x9B\xBB\xE5\x9C\xA7\n\xE9\x9B\xBB\xE6\xB5\x81\n", u"電圧\r\n電流\r\n"_qs},
        {"UTF-8 with LF, the last line without one", "\xE9\x9B\xBB\xE5\x9C\xA7\n\n\xE9\x9B\xBB\xE6\xB5\x81",
         u"電圧\r\n\r\n電流"_qs},
        {"UTF-8 with a byte-order mark and LF", "\xEF\xBB\xBF\xE9\x9B\xBB\xE5\x9C\xA7\nx\n", u"電圧\r\nx\r\n"_qs},
        {"UTF-8 with CR LF", "\xE9\x9B\xBB\xE5\x9C\xA7\r\n\xE9\x9B\xBB\xE6\xB5\x81\r\n", u"電圧\r\n電流\r\n"_qs},
        {"code page 932 with CR LF", "\x93\x64\x88\xb3\r\n\x93\x64\x97\xac\r\n", u"電圧\r\n電流\r\n"_qs},
        {"code page 932 with LF", "\x93\x64\x88\xb3\n\x93\x64\x97\xac", u"電圧\r\n電流"_qs},
        {"ASCII with LF", "line 1\nline 2\n", u"line 1\r\nline 2\r\n"_qs},
        {"CR alone", "\xE9\x9B\xBB\xE5\x9C\xA7\r\r\xE9\x9B\xBB\xE6\xB5\x81\r", u"電圧\r\n\r\n電流\r\n"_qs},
        {"nothing but LF", "\n\n\n", u"\r\n\r\n\r\n"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(u"doc.txt"_qs);
        const QString copy = dir.filePath(u"copy.txt"_qs);
        testsupport::writeFile(path, c.bytes);
        RichTextBox box;
        ASSERT_TRUE(box.LoadFile(path, FileType::Text));
        EXPECT_EQ(box.Text(), c.text);
        // Saving to copy.txt keeps the loaded file apart from what SaveFile wrote.
        ASSERT_TRUE(box.SaveFile(copy, FileType::Text));
        EXPECT_EQ(testsupport::fileBytes(copy), c.bytes);
    }
}

TEST(PlainText, AChangedOrNewTextSavesWithTheLineEndOfItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"doc.txt"_qs);
    const QString saved = dir.filePath(u"saved.txt"_qs);
    const QString rtf = dir.filePath(u"doc.rtf"_qs);
    testsupport::writeFile(rtf, "{\\rtf1 rtf}");
    struct Case {
        const char *name;
        QByteArray file;  // loaded as text first; none when null
        std::function<void(RichTextBox &)> edit;
        QByteArray want;
    };
    // Moves the caret to the end and types CR LF and "new", which adds one line after the last
    // one. How that new line end is written depends on the file.
    const auto typeLine = [](RichTextBox &b) {
        b.setSelStart(b.TextLength());
        b.setSelText(u"\r\nnew"_qs);
    };
    // Worked: "a\nb\n" becomes a, b, an empty line and new, and every line end is written as LF,
    // giving "a\nb\n\nnew". "a" has no line end to copy, so new lines take CR LF. Text set with no
    // file, or loaded from RTF, also saves with CR LF.
    const Case cases[] = {
        {"a line typed into an LF file ends in LF", "a\nb\n", typeLine, "a\nb\n\nnew"},
        {"a line typed into a CR LF file ends in CR LF", "a\r\nb", typeLine, "a\r\nb\r\nnew"},
        {"mixed line ends are kept", "a\nb\r\nc\nd\re", {}, "a\nb\r\nc\nd\re"},
        {"a line typed after mixed line ends takes the line end before it", "a\nb\r\nc", typeLine, "a\nb\r\nc\r\nnew"},
        {"a file without a line end takes CR LF for new lines", "a", typeLine, "a\r\nnew"},
        {"text that came from no file has CR LF", QByteArray(), [](RichTextBox &b) { b.setText(u"a\nb"_qs); },
         "a\r\nb"},
        {"an RTF opened after an LF file saves with CR LF", "a\nb\n",
         [&](RichTextBox &b) {
             // Loading the RTF replaces the text of the LF file, and the expected CR LF shows that
             // the earlier file's line end does not carry over.
             ASSERT_TRUE(b.LoadFile(rtf, FileType::RTF));
             typeLine(b);
         },
         "rtf\r\nnew"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        if (!c.file.isNull()) {
            testsupport::writeFile(path, c.file);
            ASSERT_TRUE(box.LoadFile(path, FileType::Text));
        }
        // An empty std::function means no edit, so that case checks an unchanged round trip.
        if (c.edit) c.edit(box);
        ASSERT_TRUE(box.SaveFile(saved, FileType::Text));
        EXPECT_EQ(testsupport::fileBytes(saved), c.want);
    }
}

TEST(PlainText, TextThatCodePage932CannotHoldIsSavedAsUtf8InsteadOfQuestionMarks)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setTextRTF("{\\rtf1 caf\\u233?\\par \\u-10179?\\u-8704?}");
    const QString path = dir.filePath(u"out.txt"_qs);
    ASSERT_TRUE(box.SaveFile(path, FileType::Text));
    EXPECT_EQ(testsupport::fileBytes(path), QByteArray("caf\xC3\xA9\r\n\xF0\x9F\x98\x80"));
    RichTextBox again;
    // Reloading must give the same text, so the UTF-8 is detected on reading without a mark.
    ASSERT_TRUE(again.LoadFile(path, FileType::Text));
    EXPECT_EQ(again.Text(), box.Text());
}

TEST(PlainText, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    // The target is a folder: the save cannot replace it, whoever runs the test.
    const QString path = dir.filePath(u"doc.txt"_qs);
    // mkpath makes doc.txt a folder with a child, so the save cannot replace it. The child is
    // checked afterwards to show the old content is still there.
    ASSERT_TRUE(QDir().mkpath(path + u"/inside"_qs));
    RichTextBox box;
    box.setText(u"new"_qs);
    const FileResult r = box.SaveFile(path, FileType::Text);
    EXPECT_FALSE(r.ok);
    // The failure message has to name the path the save was aimed at.
    EXPECT_TRUE(r.message.contains(path));
    EXPECT_TRUE(QFileInfo(path + u"/inside"_qs).isDir());
}
