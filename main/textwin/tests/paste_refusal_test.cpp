// A paste the document pane refuses, since the document with it would be too tall for the pane to lay
// out at any width, is told in a real box, and the document stays as it was.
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

}  // namespace
