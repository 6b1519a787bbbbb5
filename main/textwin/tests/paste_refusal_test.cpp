// A paste the document pane refuses, since the document with it would be too tall for the pane to lay
// out at any width, or larger than an open of its saved file admits, is told in a real box, and the
// document stays as it was.
#include "main/textwin/tests/realbox_window.h"

#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/realBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace {

using namespace textwin_test;

// An RTF of lines one letter each, in halfPoints half points.
QByteArray rtfOfLines(int lines, int halfPoints)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil IPAGothic;}}\\fs" + QByteArray::number(halfPoints) + " ";
    for (int i = 0; i < lines; ++i) rtf += "x\\par ";
    return rtf + "}";
}

TEST(TextPaste, APasteTooTallToShowIsToldAndChangesNothing)
{
    RealBoxWindow f;
    f.window->RichTextBox1.setText(u"電圧の確認"_s);
    f.showActive();
    f.window->RichTextBox1View->setFocus();
    auto *tall = new QMimeData;
    tall->setData(u"text/rtf"_s, rtfOfLines(330'000, 144));
    QGuiApplication::clipboard()->setMimeData(tall);
    {
        testsupport::BoxAnswerer ok(testsupport::BoxInput::press(Qt::Key_Return));
        QTest::keyClick(f.window->RichTextBox1View, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ok.deaf, 0);
        EXPECT_EQ(ok.answered, QStringList{u"文書が大きすぎるため貼り付けられません。"_s});
    }
    EXPECT_EQ(f.window->RichTextBox1.Text(), u"電圧の確認"_s);
}

// A paste that would make a document of more memory than an open admits (a smaller limit here, as for
// 500,000 lines pasted onto themselves under the real one).
TEST(TextPaste, APasteTooLargeToOpenAgainIsToldAndChangesNothing)
{
    RealBoxWindow f;
    f.window->RichTextBox1.setMaxLoadMemory(int64_t(8) << 20);
    QString lines;
    for (int i = 0; i < 2'000; ++i) lines += u"電圧の確認 %1\r\n"_s.arg(i);
    f.window->RichTextBox1.setText(lines);
    f.showActive();
    f.window->RichTextBox1View->setFocus();
    QString more;
    for (int i = 0; i < 6'000; ++i) more += u"電流の測定 %1\n"_s.arg(i);
    QGuiApplication::clipboard()->setText(more);
    {
        testsupport::BoxAnswerer ok(testsupport::BoxInput::press(Qt::Key_Return));
        QTest::keyClick(f.window->RichTextBox1View, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ok.deaf, 0);
        EXPECT_EQ(ok.answered, QStringList{u"文書が大きすぎるため貼り付けられません。"_s});
        ASSERT_EQ(ok.details.size(), 1);
        EXPECT_TRUE(ok.details[0].contains(u"1つの文書に使えるのは8MBまでです。"_s)) << ok.details[0].toStdString();
    }
    EXPECT_EQ(f.window->RichTextBox1.Text(), lines);

    // A tenth of it goes in, each line end as CR LF.
    const QString tenth = more.left(more.size() / 10);
    QGuiApplication::clipboard()->setText(tenth);
    QTest::keyClick(f.window->RichTextBox1View, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.window->RichTextBox1.TextLength(), lines.size() + tenth.size() + tenth.count(u'\n'));
}

}  // namespace
