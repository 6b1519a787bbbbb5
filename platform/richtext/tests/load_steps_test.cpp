// A load fills a document of its own in steps: the document it ends with is the one a fill at once
// makes, wherever the steps cut the text, and a stop at any step leaves the box as it was.
#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/internal/stepfill.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/samedocument.h"
#include "testsupport/qt_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Text that puts what a cut could break at the end of the first step: a CR LF, a surrogate pair.
QString crossing(const QString &atTheCut)
{
    return QString(kFillStepChars - 1, u'a') + atTheCut + QString(kFillStepChars, u'b') + u"\r\nlast"_qs;
}

TEST(LoadSteps, APlainTextFilledInStepsIsTheTextFilledAtOnce)
{
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"a CR LF across the first cut", crossing(u"\r\n"_qs)},
        {"a lone CR at the cut", crossing(u"\r"_qs)},
        {"a surrogate pair across the cut", crossing(u"\U0002000B"_qs)},
        {"many short lines", QString(u"電圧と電流。\r\n"_qs).repeated(20'000)},
        {"one long line without a break", QString(u"x"_qs).repeated(5 * kFillStepChars + 7)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"doc.txt"_qs);
        ASSERT_TRUE(testsupport::writeFile(path, c.text.toUtf8()));
        RichTextBox loaded;
        int steps = 0;
        ASSERT_TRUE(loaded.LoadFile(path, FileType::Text, [&] { ++steps; }));
        RichTextBox atOnce;
        atOnce.setText(c.text);
        EXPECT_GT(steps, 2) << "the text went in in one step";
        richtext_test::expectSameDocument(*loaded.document(), *atOnce.document());
        EXPECT_EQ(loaded.Text(), atOnce.Text());
    }
}

TEST(LoadSteps, AnRtfFilledInStepsIsTheRtfFilledAtOnce)
{
    // Paragraphs of each alignment, runs of many formats, a run longer than a step, an empty paragraph,
    // and a last paragraph centred: every paragraph ends in another step than the one it began in.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\colortbl;\\red255\\green0\\blue0;}";
    for (int i = 0; i < 3000; ++i) {
        rtf += (i % 3 == 0 ? "\\pard\\qr " : i % 3 == 1 ? "\\pard\\qc " : "\\pard ");
        rtf += "{\\b\\f1 bold " + QByteArray::number(i) + "}{\\cf1\\fs30 red} plain {\\i italic}";
        rtf += i % 500 == 0 ? "\\par\\par " : "\\par ";
    }
    rtf += "{\\ul " + QByteArray(3 * kFillStepChars, 'u') + "}\\par\\pard\\qc centred last}";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"doc.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(path, rtf));
    RichTextBox loaded;
    int steps = 0;
    ASSERT_TRUE(loaded.LoadFile(path, FileType::RTF, [&] { ++steps; }));
    RichTextBox atOnce;
    atOnce.setTextRTF(rtf);
    EXPECT_GT(steps, 10) << "the RTF went in in few steps";
    richtext_test::expectSameDocument(*loaded.document(), *atOnce.document());
    EXPECT_EQ(loaded.TextRTF(), atOnce.TextRTF());
}

// Each step of the load in turn answers the stop: read, decode or parse, fill. The box keeps its
// document, its selection and its text form until the last step is done.
TEST(LoadSteps, AStopAtAnyStepLeavesTheBoxAsItWas)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(u"doc.txt"_qs);
    ASSERT_TRUE(testsupport::writeFile(text, QByteArray("line of text\r\n").repeated(100'000)));
    const QString rtf = dir.filePath(u"doc.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(rtf, "{\\rtf1 " + QByteArray("{\\b line} of text\\par ").repeated(60'000) + "}"));
    for (const auto &[path, type] : {std::pair{text, FileType::Text}, std::pair{rtf, FileType::RTF}}) {
        int steps = 0;
        {
            RichTextBox box;
            ASSERT_TRUE(box.LoadFile(path, type, [&] { ++steps; }));
        }
        ASSERT_GT(steps, 10);
        // The file read, its first megabyte decoded or parsed, a piece of the fill, the last piece.
        for (const int stopAt : {1, 2, steps / 2, steps}) {
            SCOPED_TRACE(stopAt);
            RichTextBox box;
            const QString previous = u"the previous document\r\nits second line"_qs;
            box.setText(previous);
            box.select(4, 8);
            const QTextDocument *document = box.document();
            int calls = 0;
            const FileResult result = box.LoadFile(path, type, [&] { ++calls; }, [&] { return calls == stopAt; });
            ASSERT_TRUE(result.stopped);
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(box.document(), document);
            EXPECT_EQ(box.Text(), previous);
            EXPECT_EQ(box.SelStart(), 4);
            EXPECT_EQ(box.SelLength(), 8);
            EXPECT_EQ(box.plainTextForm().source, nullptr);
        }
    }
}

}  // namespace
