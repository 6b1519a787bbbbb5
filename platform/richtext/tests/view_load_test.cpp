// A whole new content in a shown box: laid out once, by the view, not by the load.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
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

}  // namespace

TEST(ViewLoad, ALargeTextIsLaidOutOnceAndNotInsideTheLoad)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"lines.txt"_qs);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20'000; ++i) file.write("line " + QByteArray::number(i) + "\r\n");
    }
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
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    layouts.look();
    EXPECT_EQ(layouts.count, 1);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(view.textCursor().position(), 0);
}
