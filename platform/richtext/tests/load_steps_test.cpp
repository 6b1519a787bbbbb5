// A load fills a document of its own in steps: the document it ends with is the one a fill at once
// makes, wherever the steps cut the text, and a stop at any step leaves the box as it was.
#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/internal/stepfill.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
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

// A file the program wrote itself is read into the document as it is read, a piece of about a megabyte
// of RTF at a time: the document is the one the whole reading gives, wherever a piece ends (inside a
// paragraph, inside a run, between the halves of a surrogate pair, before a paragraph's alignment is
// given), and in a file cut short too.
TEST(LoadSteps, AProgramsOwnRtfReadInPiecesIsTheRtfReadWhole)
{
    QByteArray body;
    for (int i = 0; i < 60'000; ++i) {
        body += i % 7 == 0 ? "\\pard " : "";
        body += "{\\ul\\cf1 \\'93\\'64\\'8e\\'71}\\'81\\'41 \\u-10179?\\u-8704?";
        if (i % 997 == 0) body += "{\\b " + QByteArray(5000, 'w') + "}";
        if (i % 1009 == 0) body += "\\qc ";  // late in its paragraph
        if (i % 13 == 12) body += i % 26 == 25 ? "\\par\\par " : "\\par ";
    }
    const QByteArray head =
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 MS Mincho;}}{\\colortbl;\\red0\\green255\\blue255;}";
    const struct {
        const char *name;
        QByteArray rtf;
    } cases[] = {
        {"paragraphs across the pieces", head + body + "\\pard\\qr last}"},
        {"one paragraph of many pieces", head + QByteArray(body).replace("\\par", "\\line") + "}"},
        {"a file cut short", head + body},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.rtf.size(), 3 * qsizetype(kRtfReadStepBytes));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"doc.rtf"_qs);
        ASSERT_TRUE(testsupport::writeFile(path, c.rtf));
        RichTextBox own, outside;
        ASSERT_TRUE(own.LoadFile(path, FileType::RTF, {}, {}, FileOrigin::Own));
        ASSERT_TRUE(outside.LoadFile(path, FileType::RTF));
        richtext_test::expectSameDocument(*own.document(), *outside.document());
        EXPECT_EQ(own.TextRTF(), outside.TextRTF());
    }
}

// The halves of a surrogate pair, each from its own \u, may stand in two runs of one format that the
// reader joins into one (a group between them ends the first): a piece that ends between them must not
// keep the two apart, or each half would be read as a broken character. The padding puts the end of
// the first piece at each byte of the repeated unit in turn.
TEST(LoadSteps, APieceEndingBetweenTheHalvesOfAPairKeepsThePair)
{
    const QByteArray unit = "\\u-10179?{}\\u-8704?";
    for (qsizetype pad = 0; pad < unit.size(); ++pad) {
        SCOPED_TRACE(pad);
        const QByteArray rtf = "{\\rtf1\\ansi {\\*\\pad " + QByteArray(pad, 'p') + "}" +
                               unit.repeated(qsizetype(kRtfReadStepBytes) / unit.size() + 100) + "}";
        QString pieces;
        int count = 0;
        ASSERT_TRUE(readRtfInPieces(std::string_view(rtf.constData(), std::size_t(rtf.size())), u"Mincho"_qs,
                                    [&](RichFragment piece, bool) {
                                        pieces += piece.plainText();
                                        ++count;
                                        return true;
                                    }));
        ASSERT_EQ(count, 2);
        EXPECT_EQ(pieces, QString(u"\U0001F600"_qs).repeated(qsizetype(kRtfReadStepBytes) / unit.size() + 100));
    }
}

// Each step of the load in turn answers the stop: read, decode or parse, fill. The box keeps its
// document, its selection and its text form until the last step is done.
TEST(LoadSteps, AStopAtAnyStepLeavesTheBoxAsItWas)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(u"doc.txt"_qs);
    ASSERT_TRUE(testsupport::writeFile(text, QByteArray("line of text\r\n").repeated(100'000)));
    const QString rtf = dir.filePath(u"doc.rtf"_qs);
    ASSERT_TRUE(
        testsupport::writeFile(rtf, "{\\rtf1 " + QByteArray("{\\b line} of text\\par ").repeated(60'000) + "}"));
    const struct {
        QString path;
        FileType type;
        FileOrigin origin;
    } files[] = {{text, FileType::Text, FileOrigin::Outside},
                 {rtf, FileType::RTF, FileOrigin::Outside},
                 {rtf, FileType::RTF, FileOrigin::Own}};
    for (const auto &[path, type, origin] : files) {
        int steps = 0;
        {
            RichTextBox box;
            ASSERT_TRUE(box.LoadFile(
                path, type, [&] { ++steps; }, {}, origin));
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
            const FileResult result = box.LoadFile(
                path, type, [&] { ++calls; }, [&] { return calls == stopAt; }, origin);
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
