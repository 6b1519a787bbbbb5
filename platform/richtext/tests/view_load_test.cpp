// A whole new content in a shown box: laid out once, by the view, not by the load.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Where no layout of Qt puts a paragraph: a paragraph found there has not been laid out since it was
// put there.
const QPointF kUnlaid(-7777, -7777);

// Counts the layouts of the last paragraph seen at each look: a layout is seen when the paragraph has
// lines that were not there at the last look.
class LastParagraphLayouts {
public:
    explicit LastParagraphLayouts(const QTextDocument &doc) : m_doc(doc) {}
    void look()
    {
        QTextLayout *layout = m_doc.lastBlock().layout();
        if (layout->lineCount() == 0 || layout->position() == kUnlaid) return;
        ++count;
        layout->setPosition(kUnlaid);
    }
    int count = 0;

private:
    const QTextDocument &m_doc;
};

// A text of 20,000 short lines ("line N") in folder; empty when it cannot be written.
QString writeLines(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(u"lines.txt"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    for (int i = 0; i < 20'000; ++i) {
        if (file.write("line " + QByteArray::number(i) + "\r\n") < 0) return {};
    }
    return path;
}

}  // namespace

TEST(ViewLoad, ALargeTextIsLaidOutOnceAndNotInsideTheLoad)
{
    QTemporaryDir folder;
    const QString path = writeLines(folder);
    ASSERT_FALSE(path.isEmpty());
    RichTextBox box;
    box.setText(u"an earlier document"_qs);
    RichTextBoxView view(box);
    view.resize(600, 300);
    view.show();
    QApplication::processEvents();

    ASSERT_TRUE(box.LoadFile(path, FileType::Text));
    LastParagraphLayouts layouts(*box.document());
    layouts.look();
    EXPECT_EQ(layouts.count, 0) << "the load laid the text out";
    for (int round = 0; round < 50; ++round) {
        QApplication::processEvents();
        layouts.look();
    }
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(view.textCursor().position(), 0);
    // The end of the document shown, which Qt lays out up to then.
    view.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    layouts.look();
    EXPECT_EQ(layouts.count, 1);
}

// A load that can be stopped lays a shown document out to its end before it ends, in steps that take
// input between them; Qt's own timed steps wait meanwhile.
TEST(ViewLoad, AStoppableLoadLaysTheDocumentOutInStepsBeforeItEnds)
{
    QTemporaryDir folder;
    const QString path = writeLines(folder);
    ASSERT_FALSE(path.isEmpty());
    RichTextBox box;
    RichTextBoxView view(box);
    view.resize(600, 300);
    view.show();
    QApplication::processEvents();
    const QTextDocument *previous = box.document();

    int layoutSteps = 0;
    const auto takeInput = [&] {
        if (box.document() != previous) ++layoutSteps;
        QApplication::processEvents();
    };
    ASSERT_TRUE(box.LoadFile(path, FileType::Text, takeInput, [] { return false; }));
    LastParagraphLayouts layouts(*box.document());
    layouts.look();
    EXPECT_EQ(layouts.count, 1) << "the document was not laid out to its end";
    EXPECT_GT(layoutSteps, 2);
    EXPECT_EQ(view.document(), box.document());
    for (int round = 0; round < 50; ++round) QApplication::processEvents();
    view.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    layouts.look();
    EXPECT_EQ(layouts.count, 1) << "the document was laid out again";
}

// A stop while the new document is laid out gives the box and its view the document they held, with
// its selection and its undo steps.
TEST(ViewLoad, AStopWhileTheDocumentIsLaidOutKeepsTheDocumentShown)
{
    QTemporaryDir folder;
    const QString path = writeLines(folder);
    ASSERT_FALSE(path.isEmpty());
    RichTextBox box;
    box.setText(u"an earlier document\r\nof two lines"_qs);
    RichTextBoxView view(box);
    view.resize(600, 300);
    view.show();
    QApplication::processEvents();
    QTest::keyClicks(&view, u"typed "_qs);
    box.select(3, 7);
    QApplication::processEvents();
    const QString text = box.Text();
    QTextDocument *previous = box.document();

    int layoutSteps = 0;
    const auto stop = [&] { return box.document() != previous && ++layoutSteps == 3; };
    const FileResult result = box.LoadFile(
        path, FileType::Text, [] { QApplication::processEvents(); }, stop);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(layoutSteps, 3);
    EXPECT_EQ(box.document(), previous);
    EXPECT_EQ(view.document(), previous);
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_EQ(box.SelLength(), 7);
    EXPECT_TRUE(previous->isUndoAvailable());
    QApplication::processEvents();
    EXPECT_EQ(view.textCursor().selectedText(), text.mid(3, 7));
}
