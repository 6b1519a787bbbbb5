// 中止 and Esc during ﾌｧｲﾙを開く: the open reads the file, fills a document of its own and lays it out, all
// in steps with the window's pump between them, and a stop at any of those steps ends it with the window
// as it was.
#include "main/textwin/tests/textwin_fixture.h"

#include "platform/richtext/view/richtextboxview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using namespace textwin_test;

const QString kStatusLine = u"文書を読み込んでいます..."_s;

// The document shown when the open begins: an RTF of two paragraphs, checked, typed into and selected.
const QByteArray kPrevious = "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 MS Mincho;}}\\f0 "
                             "\\u38651?\\u22311?\\u12392?\\u38651?\\u27969?\\u12290?\\par "
                             "\\b\\u25269?\\u25239?\\b0\\u12398?\\u38651?\\u22311?\\u12434?\\u28204?\\u12427?\\u12290?\\par}";

// The document opened, of the given lines: 4,000 lines make many steps of its fill and of its layout,
// 60,000 lines (3 MB) three steps of its reading.
QByteArray documentToOpen(bool rtf, int lines)
{
    QByteArray bytes = rtf ? "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " : "";
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += rtf ? "{\\b line " + n + "} of the {\\i voltage} and the current\\par "
                     : "line " + n + " of the voltage and the current check\r\n";
    }
    return rtf ? bytes + "}" : bytes;
}

// The load takes input after the file is read and after each megabyte of it read (its text decoded, its
// RTF parsed), then after each piece of the fill; once the document is filled the box holds it and the
// view lays it out, taking input after each step.
enum class Moment {
    Read,    // two megabytes of the file read
    Fill,    // two pieces of the text in the document being filled
    Layout,  // the document filled and shown, two steps of its layout done
};
enum class Press { Click, Esc };

struct StopCase {
    const char *name;
    Moment moment;
    Press press;
    bool rtf;
};

// What the window shows of its document and its run state, to be compared before and after.
struct WindowState {
    QString text;
    QByteArray rtf;
    int selStart = 0, selLength = 0;
    bool changed = false, undo = false;
    QTextDocument *document = nullptr;
    int32_t rows1 = 0, rows2 = 0, hits = 0;
    bool partChooser = false;
    QStringList workFiles;
    QString caption, docFile, docPath;

    bool operator==(const WindowState &) const = default;
};

struct OpenFixture : WindowFixture {
    OpenFixture()
    {
        w().resize(900, 600);
        w().show();
        const QString previous = file(u"previous.rtf"_s);
        testsupport::writeFile(previous, kPrevious);
        fileDialog.answers.push_back(previous);
        EXPECT_EQ(w().mnuOpen_Click(), frmRichMode::FileStep::Done);
        w().cmdIroWake_Click();  // lists and colours
        w().RichTextBox1.setSelStart(0);
        w().RichTextBox1View->showBoxSelection();
        QTest::keyClicks(w().RichTextBox1View, u"X"_s);
        w().RichTextBox1.select(3, 4);
        makeWorkFiles({u"Work.rtf"_s, u"d1.rtf"_s, u"s1.sp1"_s});
        QApplication::processEvents();
    }

    WindowState state()
    {
        frmRichMode &win = w();
        return {win.RichTextBox1.Text(),
                win.RichTextBox1.TextRTF(),
                win.RichTextBox1.SelStart(),
                win.RichTextBox1.SelLength(),
                win.isDocumentChanged(),
                win.RichTextBox1.document()->isUndoAvailable(),
                win.RichTextBox1.document(),
                win.vaSpread1.maxRows(),
                win.vaSpread2.maxRows(),
                engine.glngHitCount,
                win.cmbPara->isVisible(),
                workFiles(),
                win.windowTitle(),
                win.gstrDocFile,
                ini("DOC", "DOCPATH")};
    }
};

bool laidOutByQt(const QTextDocument &doc)
{
    return QByteArray(doc.documentLayout()->metaObject()->className()) == "QTextDocumentLayout";
}

bool showsItIsLoading(frmRichMode &w)
{
    bool line = false;
    for (QLabel *label : w.Picture2->findChildren<QLabel *>())
        line = line || (label->isVisible() && label->text() == kStatusLine);
    return line && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// A stop pressed at any moment of the open, by a real click on 中止 or Esc in the document, ends it: the
// window keeps its document as it was (text, formats, selection, the typed change and its undo, the
// lists, the part files, the caption) and says nothing more than the save question it asked first.
TEST(OpenStop, AStopAtAnyMomentOfTheOpenKeepsTheWindowAsItWas)
{
    const StopCase cases[] = {
        {"中止 clicked as the file is read", Moment::Read, Press::Click, false},
        {"Esc as the RTF file is read", Moment::Read, Press::Esc, true},
        {"Esc as the text fills the new document", Moment::Fill, Press::Esc, false},
        {"中止 clicked as the RTF fills the new document", Moment::Fill, Press::Click, true},
        {"中止 clicked as the text is laid out", Moment::Layout, Press::Click, false},
        {"Esc as the RTF is laid out", Moment::Layout, Press::Esc, true},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        OpenFixture f;
        frmRichMode &w = f.w();
        const WindowState before = f.state();
        ASSERT_TRUE(before.changed);
        ASSERT_TRUE(before.undo);
        ASSERT_GT(before.rows1, 0);
        const QString path = f.file(c.rtf ? u"next.rtf"_s : u"next.txt"_s);
        testsupport::writeFile(path, documentToOpen(c.rtf, c.moment == Moment::Read ? 60'000 : 4'000));
        f.prompter.answers.push_back(host::Answer::No);  // the changed document is not saved

        int pumps = 0, layoutPumps = 0;
        bool pressed = false, loading = false, inPhase = false;
        w.pump = [&] {
            ++pumps;
            const bool swapped = w.RichTextBox1.document() != before.document;
            if (swapped) ++layoutPumps;
            const bool now = c.moment == Moment::Read     ? pumps == 3
                             : c.moment == Moment::Fill   ? pumps == 4
                                                          : layoutPumps == 3;
            if (pressed || !now) return;
            pressed = true;
            loading = showsItIsLoading(w);
            QTextDocument *doc = w.RichTextBox1.document();
            const QTextLayout *last = doc->lastBlock().layout();
            const bool laidOutToTheEnd = last && last->lineCount() > 0;
            inPhase = c.moment == Moment::Layout ? swapped && laidOutByQt(*doc) && !laidOutToTheEnd : !swapped;
            if (c.press == Press::Click)
                QTest::mouseClick(w.Command1, Qt::LeftButton);
            else
                QTest::keyClick(w.RichTextBox1View, Qt::Key_Escape);
        };
        f.fileDialog.answers.push_back(path);
        EXPECT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Cancelled);

        if (!pressed) {
            ADD_FAILURE() << "the open took input " << pumps << " times";
            continue;
        }
        EXPECT_TRUE(inPhase);
        EXPECT_TRUE(loading) << "the window did not say that it was loading";
        EXPECT_TRUE(f.state() == before);
        EXPECT_EQ(w.RichTextBox1.Text(), before.text);
        EXPECT_EQ(w.RichTextBox1.SelStart(), before.selStart);
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
        // The window shows the document it kept, and is itself again.
        EXPECT_EQ(w.RichTextBox1View->document(), before.document);
        EXPECT_TRUE(laidOutByQt(*before.document));
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The document given back after a stop is laid out anew as far as its selection, which the window shows
// next: for a long document with the selection at its end, in steps that take input, the window
// drawing, and not at once when the window shows the document again.
TEST(OpenStop, ALongDocumentGivenBackIsLaidOutInStepsAsFarAsItsSelection)
{
    WindowFixture f;
    frmRichMode &w = f.w();
    w.resize(900, 600);
    w.show();
    const QString previous = f.file(u"previous.txt"_s);
    testsupport::writeFile(previous, documentToOpen(false, 8'000));
    f.fileDialog.answers.push_back(previous);
    ASSERT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Done);
    w.RichTextBox1.setSelStart(w.RichTextBox1.TextLength());
    QApplication::processEvents();
    QTextDocument *document = w.RichTextBox1.document();
    const int selStart = w.RichTextBox1.SelStart();

    const QString path = f.file(u"next.txt"_s);
    testsupport::writeFile(path, documentToOpen(false, 4'000));
    int layoutPumps = 0, pumpsAfterTheStop = 0;
    bool stopped = false;
    w.pump = [&] {
        if (stopped) {
            ++pumpsAfterTheStop;
            return;
        }
        if (w.RichTextBox1.document() != document && ++layoutPumps == 3) {
            stopped = true;
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        }
    };
    f.fileDialog.answers.push_back(path);
    EXPECT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Cancelled);

    ASSERT_TRUE(stopped);
    EXPECT_GT(pumpsAfterTheStop, 2);
    EXPECT_EQ(w.RichTextBox1.document(), document);
    EXPECT_EQ(w.RichTextBox1.SelStart(), selStart);
    EXPECT_EQ(w.RichTextBox1View->textCursor().position(), document->characterCount() - 1);
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + previous + u')');
}

}  // namespace
