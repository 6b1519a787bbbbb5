// Where the keyboard goes after ﾌｧｲﾙを開く: into the text, whether the open ended or was stopped by a
// click on 中止, so that what the user types next lands in the document and not on a button (Space would
// press 辞書変更).
#include "main/textwin/tests/realbox_window.h"

#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace textwin_test;

// Typed as the window system hands a key to the active window: the window gives it to whatever has
// the focus.
void typeIntoWindow(frmRichMode &w, Qt::Key key)
{
    QTest::keyClick(w.windowHandle(), key);
    QApplication::processEvents();
}

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) return u"nothing"_s;
    if (auto *button = qobject_cast<QPushButton *>(focus)) return button->text();
    return QString::fromLatin1(focus->metaObject()->className());
}

QByteArray linesOfText(int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) bytes += "line " + QByteArray::number(i) + " of the voltage\r\n";
    return bytes;
}

TEST(OpenFocus, AKeyTypedRightAfterAnOpenLandsInTheText)
{
    const struct {
        const char *name;
        bool stopByClick;  // a second open, 中止 clicked while its document is laid out
    } cases[] = {
        {"the first open of the window", false},
        {"an open stopped by a click on 中止", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxWindow f;
        frmRichMode &w = *f.window;
        w.resize(900, 600);
        f.showActive();
        const QString first = f.file(u"first.txt"_s);
        testsupport::writeFile(first, "電圧の確認\r\n");
        f.fileDialog.answers.push_back(first);
        w.mnuOpen->trigger();
        ASSERT_EQ(w.gstrDocFile, first);

        if (c.stopByClick) {
            const QString second = f.file(u"second.txt"_s);
            testsupport::writeFile(second, linesOfText(4'000));
            QTextDocument *shown = w.RichTextBox1.document();
            int layoutPumps = 0;
            bool clicked = false;
            w.pump = [&] {
                if (clicked || w.RichTextBox1.document() == shown || ++layoutPumps < 3) return;
                clicked = true;
                QTest::mouseClick(w.Command1, Qt::LeftButton);
            };
            f.fileDialog.answers.push_back(second);
            w.mnuOpen->trigger();
            w.pump = [] {};
            ASSERT_TRUE(clicked);
            ASSERT_EQ(w.gstrDocFile, first);
        }
        // Typed right after the open, a key lands in the text: the document opened, or the one kept.
        const QString before = w.RichTextBox1.Text();
        EXPECT_EQ(QApplication::focusWidget(), w.RichTextBox1View) << "the focus is on " << focusName().toStdString();
        // A key only where it does no harm: Space on a button would open a dialog.
        if (QApplication::focusWidget() != w.RichTextBox1View) continue;
        typeIntoWindow(w, Qt::Key_X);
        EXPECT_EQ(w.RichTextBox1.Text(), u"x"_s + before);
    }
}

}  // namespace
