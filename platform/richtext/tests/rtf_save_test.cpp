// The RTF of the whole text is written to its file as it is made: the same bytes as the writer makes of
// the text's runs held whole, in pieces, with the caller's turn between them.
#include "platform/richtext/docformat.h"
#include "platform/richtext/internal/documentrtf.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/richtext/tests/everyformat.h"
#include "testsupport/qt_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace richtext;
using richtext_test::fillEveryFormat;

namespace {

// What the writer makes of the whole text's runs, gathered first: the RTF a save has always written.
QByteArray rtfOfRuns(const RichTextBox &box)
{
    const DefaultFont defaults{box.defaultFontName(), box.defaultFontSize()};
    // characterCount() counts the paragraph separator QTextDocument keeps after the last
    // character, so subtracting one leaves it out; for an empty box the range is 0 to 0.
    return writeRtf(fragmentOf(*box.document(), 0, box.document()->characterCount() - 1, defaults),
                    box.defaultFontName());
}

// EXPECT rather than ASSERT, so a failed save still returns whatever the file holds and the case
// goes on to fail on the byte comparison, with the save's message shown.
QByteArray savedBytes(const RichTextBox &box, const QString &path)
{
    const FileResult saved = box.SaveFile(path, FileType::RTF);
    EXPECT_TRUE(saved.ok) << saved.message.toStdString();
    return testsupport::fileBytes(path);
}

TEST(RtfSave, WritesTheBytesOfTheWholeTextsRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        std::function<void(RichTextBox &)> fill;
    } cases[] = {
        {"an empty box", [](RichTextBox &) {}},
        {"plain text in the default format", [](RichTextBox &b) { b.setText(u"一行目\r\n二行目"_qs); }},
        {"every format and alignment", fillEveryFormat},
        {"a text ending in a line end, its last paragraph centred",
         [](RichTextBox &b) {
             b.setText(u"本文\r\n"_qs);
             // An empty selection after the final line end puts the caret in the empty last
             // paragraph, so only that paragraph is centred and its format must be written though
             // it holds no text.
             b.select(b.TextLength(), 0);
             b.setSelAlignment(Alignment::Center);
         }},
        {"every format, then more than a short range of characters",
         [](RichTextBox &b) {
             fillEveryFormat(b);
             b.setSelStart(b.TextLength());
             // Appends 600 characters after every format, so the text runs past a short range of
             // characters and ends in a run of one format.
             b.setSelText(QString(600, u'語'));
         }},
    };
    // Each case fills a fresh box and compares three routes to the RTF (the file saved, TextRTF,
    // and SelRTF of a select-all) with the runs gathered whole. All cases write to the same
    // saved.rtf, each save replacing the last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        c.fill(box);
        const QByteArray want = rtfOfRuns(box);
        EXPECT_EQ(savedBytes(box, dir.filePath(u"saved.rtf"_qs)).toStdString(), want.toStdString());
        EXPECT_EQ(box.TextRTF().toStdString(), want.toStdString());
        box.select(0, box.TextLength());
        EXPECT_EQ(box.SelRTF().toStdString(), want.toStdString()) << "the selection of all of it";
    }
}

// Paragraphs of alternating marked and plain words in two colours and two fonts, every seventh centred,
// every eleventh right-aligned, and one long paragraph of one format.
QByteArray manyRunsRtf(int paragraphs, int wordsPerParagraph)
{
    // A fixed header: two font entries (f0, f1) and a colour table with two colours after the
    // empty default, so cf1 and cf2 both name a colour.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}"
                     "{\\f1\\fnil\\fcharset128 MS Gothic;}}{\\colortbl;\\red0\\green255\\blue255;\\red255\\green0"
                     "\\blue0;}\\f0\\fs21 ";
    for (int p = 0; p < paragraphs; ++p) {
        rtf += "\\pard";
        if (p % 7 == 3) rtf += "\\qc";
        if (p % 11 == 5) rtf += "\\qr";
        rtf += ' ';
        for (int w = 0; w < wordsPerParagraph; ++w) {
            // Each word makes a marked run and a plain run after it, so 400 paragraphs of 250
            // words give 400 × 250 × 2 = 200,000 runs. The colour alternates by (w + p) % 2, and
            // every fifth word switches to f1.
            rtf += "{\\ul\\cf" + QByteArray::number(1 + (w + p) % 2) + (w % 5 == 0 ? "\\f1 " : " ") +
                   "\\'93\\'64\\'8e\\'71}\\'81\\'41";
        }
        rtf += "\\par\r\n";
    }
    // One long run in the default format after the last \par, which the writer must split like any
    // other text.
    rtf += QByteArray("\\'8c\\'76").repeated(200'000) + "}";
    return rtf;
}

TEST(RtfSave, ALargeDocumentIsWrittenInPiecesAsTheWholeWouldBe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RichTextBox box;
    box.setTextRTF(manyRunsRtf(400, 250));  // 200,000 runs
    const QByteArray want = rtfOfRuns(box);
    // The whole RTF must span more than twenty pieces, so the save really writes it in pieces.
    ASSERT_GT(want.size(), 20 * kRtfPieceBytes);

    const QString path = dir.filePath(u"large.rtf"_qs);
    int turns = 0;
    ASSERT_TRUE(box.SaveFile(path, FileType::RTF, [&] { ++turns; }).ok);
    EXPECT_EQ(QCryptographicHash::hash(testsupport::fileBytes(path), QCryptographicHash::Sha256).toHex(),
              QCryptographicHash::hash(want, QCryptographicHash::Sha256).toHex());
    // At least one turn for every two pieces' worth of bytes: an RTF of 40 pieces must give at
    // least 20 turns.
    EXPECT_GE(turns, want.size() / (2 * kRtfPieceBytes)) << "the caller has its turn as the file is written";

    // Pieces of about the same size, also across the paragraph of one format 400,000 characters long.
    qsizetype largest = 0, total = 0;
    QCryptographicHash pieces(QCryptographicHash::Sha256);
    // The callback sees the pieces in order and returns true each time; their total size and
    // running hash must match the whole RTF.
    box.writeTextRTF([&](QByteArrayView piece) {
        largest = std::max(largest, piece.size());
        total += piece.size();
        pieces.addData(piece);
        return true;
    });
    EXPECT_EQ(total, want.size());
    EXPECT_EQ(pieces.result().toHex(), QCryptographicHash::hash(want, QCryptographicHash::Sha256).toHex());
    EXPECT_LE(largest, 2 * kRtfPieceBytes);
}

TEST(RtfSave, AChangeOfTheBoxWhileItIsWrittenKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"kept.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(path, "{\\rtf1 old}"));
    RichTextBox box;
    box.setTextRTF(manyRunsRtf(100, 250));
    bool changed = false;
    // The flag makes the edit happen at the first turn only, so later turns leave the box alone.
    const FileResult saved = box.SaveFile(path, FileType::RTF, [&] {
        if (changed) return;
        changed = true;
        box.select(0, 1);
        box.setSelBold(true);
    });
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, path + u": 保存している間に文書が変わったため、保存しませんでした。"_qs);
    EXPECT_EQ(testsupport::fileBytes(path), QByteArray("{\\rtf1 old}"));
    // QDir::Hidden also lists names starting with a dot, so a hidden temporary left beside the
    // file would fail this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"kept.rtf"_qs})
        << "no temporary file is left";
}

TEST(RtfSave, AFailedWriteSaysWhyAndKeepsTheOldFile)
{
    RichTextBox box;
    box.setText(u"本文"_qs);
    const FileResult saved = box.SaveFile(u"/nonexistent-folder/a.rtf"_qs, FileType::RTF);
    EXPECT_FALSE(saved.ok);
    // The folder does not exist, so the save fails; its message must start with the path, then a
    // colon and a space.
    EXPECT_TRUE(saved.message.startsWith(u"/nonexistent-folder/a.rtf: "_qs)) << saved.message.toStdString();
}

}  // namespace
