// A paste or a drop that would make a document larger than an open admits is refused: whatever a paste
// lets in, the document saved as text or as RTF opens again, and a paste is refused only when the
// document it would make saves as a file the open refuses.
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/savedcost.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace richtext;

namespace {

// The most a document may cost in these cases, small enough for documents of some thousand lines.
constexpr int64_t kLimit = int64_t(8) << 20;

QString kanji(int count, int seed)
{
    static const QString pool = u"電圧電流抵抗測定確認記録変圧器遮断器絶縁軸受歯車潤滑油点検交換"_qs;
    QString text;
    for (int i = 0; i < count; ++i) text += pool[(seed + i * 7) % pool.size()];
    return text;
}

QByteArray asciiLines(int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) bytes += "line " + QByteArray::number(i) + " of the voltage and the current\r\n";
    return bytes;
}

QString japaneseLines(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) text += kanji(25, i) + u"\r\n"_qs;
    return text;
}

// Lines of ten runs, bold and plain in turn.
QByteArray boldRuns(int lines)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 IPAGothic;}}\\f0 ";
    for (int i = 0; i < lines; ++i) {
        for (int r = 0; r < 5; ++r) rtf += "{\\b ab}cd";
        rtf += "\\par ";
    }
    return rtf + "}";
}

// The text as the box writes a text from no file: code page 932.
QByteArray cp932(const QString &text)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"cp932.txt"_qs);
    RichTextBox box;
    box.setText(text);
    EXPECT_TRUE(box.SaveFile(path, FileType::Text));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct Shape {
    const char *name;
    const char *fileName;  // the document, opened from this file
    QByteArray file;
    QString pasteFormat;  // the clipboard's format
    std::function<QByteArray(bool large)> paste;
};

struct Fixture {
    QTemporaryDir folder;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

// The box shown in a view, the refusals it tells counted; each must be for the size.
struct RefusalCountingView {
    explicit RefusalCountingView(RichTextBox &box) : view(box)
    {
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
        QObject::connect(&view, &RichTextBoxView::pasteRefused, [this](PasteRefusal why, qint64) {
            EXPECT_EQ(why, PasteRefusal::TooLarge);
            ++refusals;
        });
    }
    RichTextBoxView view;
    int refusals = 0;
};

// The document of the shape, shown, with the clipboard's data pasted at its end by Ctrl+V; whether the
// view refused it.
bool pasteAtEnd(RichTextBox &box, const Shape &shape, const QByteArray &data, int64_t limit, const QString &path)
{
    box.setMaxLoadMemory(limit);
    box.setShownAfterLoad(true);
    EXPECT_TRUE(box.LoadFile(path, path.endsWith(u".rtf"_qs) ? FileType::RTF : FileType::Text));
    box.setShownAfterLoad(false);
    RefusalCountingView shown(box);
    RichTextBoxView &view = shown.view;
    auto *mime = new QMimeData;
    mime->setData(shape.pasteFormat, data);
    QGuiApplication::clipboard()->setMimeData(mime);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    return shown.refusals > 0;
}

// Whether the box's document, saved as the type, opens again within the limit in a box to be shown.
bool savedOpensWithin(RichTextBox &box, FileType type, const QString &path, int64_t limit)
{
    EXPECT_TRUE(box.SaveFile(path, type));
    RichTextBox again;
    again.setMaxLoadMemory(limit);
    again.setShownAfterLoad(true);
    return bool(again.LoadFile(path, type));
}

const auto utf8 = [](const QString &s) { return s.toUtf8(); };

std::vector<Shape> shapes()
{
    return {
        {"ASCII lines", "ascii.txt", asciiLines(2'000), u"text/plain"_qs,
         [](bool large) { return asciiLines(large ? 5'000 : 1'000); }},
        {"Japanese lines in code page 932", "japanese.txt", cp932(japaneseLines(2'000)), u"text/plain"_qs,
         [&](bool large) { return utf8(japaneseLines(large ? 5'000 : 1'000)); }},
        {"Japanese lines in UTF-8", "japanese-utf8.txt", utf8(japaneseLines(2'000)), u"text/plain"_qs,
         [&](bool large) { return utf8(japaneseLines(large ? 4'000 : 1'000)); }},
        {"one long Japanese line", "line.txt", cp932(kanji(5'000, 0)), u"text/plain"_qs,
         [&](bool large) { return utf8(kanji(large ? 30'000 : 5'000, 3)); }},
        {"lines of bold runs", "bold.rtf", boldRuns(500), u"text/rtf"_qs,
         [](bool large) { return boldRuns(large ? 4'000 : 250); }},
    };
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// What an open counts for the file, shown: an RTF file from its bytes and from what is read of them.
int64_t openCount(const QString &path, FileType type)
{
    const QByteArray bytes = bytesOf(path);
    const int64_t fromBytes = loadCostOf(bytes, type).memoryBytes(true);
    if (type == FileType::Text) return fromBytes;
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    const int64_t fromRead = loadCostOf(readRtf(view, u"IPAMincho"_qs), bytes.size()).memoryBytes(true);
    return std::max(fromBytes, fromRead);
}

// The count of a document is what the costliest open of its saved files counts, or a little more.
TEST(PasteCost, ADocumentIsCountedAsTheOpensOfItsSavedFilesCountThem)
{
    for (const Shape &shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Fixture f;
        const QString path = f.write(QString::fromLatin1(shape.fileName), shape.file);
        RichTextBox box;
        ASSERT_TRUE(box.LoadFile(path, path.endsWith(u".rtf"_qs) ? FileType::RTF : FileType::Text));
        const int end = box.document()->characterCount() - 1;
        const int64_t counted =
            savedCostWith(*box.document(), end, end, [](SavedCost &) {}).memoryBytes(box.plainTextForm().encoding);
        const QString text = f.folder.filePath(u"saved.txt"_qs), rtf = f.folder.filePath(u"saved.rtf"_qs);
        ASSERT_TRUE(box.SaveFile(text, FileType::Text));
        ASSERT_TRUE(box.SaveFile(rtf, FileType::RTF));
        const int64_t opened = std::max(openCount(text, FileType::Text), openCount(rtf, FileType::RTF));
        EXPECT_GE(counted, opened);
        EXPECT_LE(counted, opened * 5 / 4) << "counted " << counted << ", the opens " << opened;
        // What a paste asks first, without a pass over the document, is never less.
        const QTextDocument &doc = *box.document();
        const int64_t most =
            SavedCost::atMost(doc.characterCount() - doc.blockCount(), doc.blockCount() - 1, doc.allFormats().size())
                .memoryBytes(box.plainTextForm().encoding);
        EXPECT_GE(most, counted);
    }
}

// Every kind of character the writers write in a form of their own: escaped, as a control word, in
// code page 932 or not. A source text full of braces and backslashes was counted at a fifteenth of what
// the open of its RTF counted.
TEST(PasteCost, EveryKindOfCharacterIsCountedAsTheOpensOfItsSavedFilesCountIt)
{
    const struct {
        const char *name;
        QString line;
    } kinds[] = {
        {"source text", u"if (path[i] == '\\') { dirs.push_back(name); name = {}; }"_qs},
        {"backslashes and braces alone", u"\\\\{}}{"_qs.repeated(8)},
        {"a Windows path", u"C:\\Users\\par\\f0\\電圧.txt"_qs},
        {"tabs", u"a\tb\t"_qs.repeated(10)},
        {"control characters and DEL", u"a\x01\x7f"_qs.repeated(12)},
        {"half-width katakana", u"ﾃﾞﾝｱﾂ"_qs.repeated(10)},
        {"Latin letters code page 932 lacks", u"éàü"_qs.repeated(12)},
        {"characters beyond the basic plane", u"𠀋😀"_qs.repeated(10)},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        QString text;
        for (int i = 0; i < 3'000; ++i) text += kind.line + u"\r\n"_qs;
        RichTextBox box;
        box.setText(text);
        const int end = box.document()->characterCount() - 1;
        const int64_t counted =
            savedCostWith(*box.document(), end, end, [](SavedCost &) {}).memoryBytes(box.plainTextForm().encoding);
        QTemporaryDir folder;
        const QString saved = folder.filePath(u"saved.txt"_qs), rtf = folder.filePath(u"saved.rtf"_qs);
        ASSERT_TRUE(box.SaveFile(saved, FileType::Text));
        ASSERT_TRUE(box.SaveFile(rtf, FileType::RTF));
        const int64_t asText = openCount(saved, FileType::Text), asRtf = openCount(rtf, FileType::RTF);
        EXPECT_GE(counted, std::max(asText, asRtf)) << "as text " << asText << ", as RTF " << asRtf;
        EXPECT_LE(counted, std::max(asText, asRtf) * 5 / 4) << "as text " << asText << ", as RTF " << asRtf;
    }
}

TEST(PasteCost, APasteIsRefusedExactlyWhenTheDocumentItMakesWouldNotOpenAgain)
{
    for (const Shape &shape : shapes()) {
        for (const bool large : {false, true}) {
            SCOPED_TRACE(std::string(shape.name) + (large ? ", a large paste" : ", a small paste"));
            Fixture f;
            const QString path = f.write(QString::fromLatin1(shape.fileName), shape.file);
            const QByteArray data = shape.paste(large);
            RichTextBox box;
            const QString before = [&] {
                RichTextBox plain;
                plain.LoadFile(path, path.endsWith(u".rtf"_qs) ? FileType::RTF : FileType::Text);
                return plain.Text();
            }();
            const bool refused = pasteAtEnd(box, shape, data, kLimit, path);
            EXPECT_EQ(refused, large);
            if (refused) {
                EXPECT_EQ(box.Text(), before) << "a refused paste changed the document";
                // The refusal was due: the document the paste makes, let in without the limit, saves as a
                // file the open refuses.
                RichTextBox unlimited;
                ASSERT_FALSE(pasteAtEnd(unlimited, shape, data, int64_t(1) << 40, path));
                const bool text =
                    savedOpensWithin(unlimited, FileType::Text, f.folder.filePath(u"made.txt"_qs), kLimit);
                const bool rtf = savedOpensWithin(unlimited, FileType::RTF, f.folder.filePath(u"made.rtf"_qs), kLimit);
                EXPECT_FALSE(text && rtf) << "both saved files of the refused document open";
            } else {
                ASSERT_NE(box.Text(), before) << "the paste did not go in";
                EXPECT_TRUE(savedOpensWithin(box, FileType::Text, f.folder.filePath(u"saved.txt"_qs), kLimit));
                EXPECT_TRUE(savedOpensWithin(box, FileType::RTF, f.folder.filePath(u"saved.rtf"_qs), kLimit));
            }
        }
    }
}

// Dropped from another window or program as a move, data the view refuses is told and left where it
// was: the drop is not taken, so its source keeps the text.
TEST(PasteCost, ADropTooLargeIsToldAndNotTaken)
{
    RichTextBox box;
    box.setMaxLoadMemory(kLimit);
    box.setText(QString::fromLatin1(asciiLines(2'000)));
    const QString before = box.Text();
    RefusalCountingView shown(box);
    RichTextBoxView &view = shown.view;
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "too large" : "small");
        QMimeData data;
        data.setText(QString::fromLatin1(asciiLines(large ? 5'000 : 10)));
        const QPointF at = view.viewport()->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(view.viewport(), &drop);
        QApplication::processEvents();
        EXPECT_EQ(shown.refusals, 1);
        EXPECT_EQ(drop.isAccepted(), !large) << "a refused drop taken as made: its source would let go of it";
        if (large)
            EXPECT_EQ(box.Text(), before);
        else
            EXPECT_EQ(box.Text().size(), before.size() + data.text().size());
    }
}

}  // namespace
