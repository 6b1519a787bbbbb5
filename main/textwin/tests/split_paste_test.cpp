// A paste into a part of a split document is counted as the join saves the whole: the other parts with
// the part shown and the paste, in the encoding of the document's text file. A paste that would make the
// whole too large to open again is refused in a real box and changes nothing.
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/startmes_answer.h"

#include "main/textwin/splitDocument.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace textwin_test;

QByteArray utf16LeWithBom(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// Ctrl+V into the shown part at its start: the message boxes the paste showed.
QStringList pasteAtStart(RealBoxWindow &f, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    testsupport::BoxAnswerer ok(testsupport::BoxInput::press(Qt::Key_Return));
    QTest::keyClick(f.window->RichTextBox1View, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(f.window->RichTextBox1View, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ok.deaf, 0);
    return ok.answered;
}

TEST(SplitPaste, APasteIntoAPartIsCountedAsTheWholeDocumentSaves)
{
    // Under a lowered limit (MB): each document fits, and each part with the larger paste would fit on
    // its own, counted in the encoding a part's RTF leaves the box with.
    struct Case {
        const char *name;
        QString document;
        bool utf16File;  // opened from a UTF-16 file, else put in the box
        const char *devStrLen;
        int parts;
        int limitMb;
        QString tooMuch, enough;
    };
    // 3,600 short lines count 5.5 MB, and the 720 lines shown of them 2.7 MB; 1,600 more make 7.0 MB
    // (4.3 MB counting only the lines shown), 200 more 5.7 MB.
    const QString line = u"何もない行です。0\r\n"_s;
    // Laid out whole, a line of 20,000 letters counts 6.0 MB as UTF-16 (4.0 MB as code page 932);
    // with 8,000 more, 7.6 MB (4.8 MB); with 2,000 more, 6.4 MB.
    const QString longLine = QString(20'000, u'x') + u"\r\nshort\r\nshort\r\nshort"_s;
    const Case cases[] = {
        {"the other parts count", line.repeated(3'600), false, "11000", 5, 6, line.repeated(1'600), line.repeated(200)},
        {"the document's encoding counts", longLine, true, "10000", 2, 7, QString(8'000, u'y'), QString(2'000, u'y')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxWindow f(u"6000"_s);
        f.setIni("BUNKATU", "DEVSTRLEN", QString::fromLatin1(c.devStrLen));
        f.config.loadDevStrLen();
        f.window->RichTextBox1.setMaxLoadMemory(int64_t(c.limitMb) << 20);
        f.showActive();
        if (c.utf16File) {
            const QString path = f.file(u"doc.txt"_s);
            ASSERT_TRUE(testsupport::writeFile(path, utf16LeWithBom(c.document)));
            f.fileDialog.answers.push_back(path);
            f.window->mnuOpen->trigger();
        } else {
            f.window->RichTextBox1.setText(c.document);
        }
        ASSERT_TRUE(f.window->RichTextBox1.Text() == c.document);
        {
            StartMesAnswer ok{0};
            QTest::mouseClick(f.window->cmdIroWake, Qt::LeftButton);
        }
        ASSERT_EQ(f.window->cmbPara->count(), c.parts);
        ASSERT_EQ(f.window->splitDocument().shownPart(), 1);
        const QString part = f.window->RichTextBox1.Text();
        f.window->RichTextBox1View->setFocus();

        EXPECT_EQ(pasteAtStart(f, c.tooMuch), QStringList{u"文書が大きすぎるため貼り付けられません。"_s});
        EXPECT_TRUE(f.window->RichTextBox1.Text() == part) << f.window->RichTextBox1.TextLength();

        EXPECT_TRUE(pasteAtStart(f, c.enough).isEmpty());
        EXPECT_TRUE(f.window->RichTextBox1.Text() == c.enough + part) << f.window->RichTextBox1.TextLength();
    }
}

}  // namespace
