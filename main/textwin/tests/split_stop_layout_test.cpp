// A stop in a check over parts of a paragraph dense with hits. Qt lays such a paragraph out whole, seconds
// for a million hits: 中止の確認 must come without the document being laid out for it, and a press made in
// the first seconds of a second check, while the part shown is written back and the document saved, must
// be asked about rather than dropped under the next box.
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/startmes_answer.h"

#include "main/dialogs/runMessages.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/richtext/docformat.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace textwin_test;
using testsupport::BoxInput;

constexpr int kHits = 400;
const QString kLaterRun = u"現在処理中の文書に対して再度処理を行います。前回の分割情報がそのまま保持されます。"_s;

// One paragraph of hits, each followed by 、: with 細かく分割 one part.
QString denseParagraph() { return QString(u"電圧、電流、"_s).repeated(kHits / 2); }

// The window with the dense paragraph, set to 細かく分割, shown, the text focused.
struct DenseWindow : RealBoxWindow {
    DenseWindow() : RealBoxWindow(u"6000"_s)
    {
        window->RichTextBox1.setText(denseParagraph());
        showActive();
        window->RichTextBox1View->setFocus();
    }
};

// Qt's layouts given to one document from follow() on (the view's, made when the view shows it again).
class LayoutCount {
public:
    void follow(QTextDocument &doc)
    {
        QObject::connect(&doc, &QTextDocument::documentLayoutChanged, [this, &doc] {
            if (!richtext::isModelDocument(doc)) ++count;
        });
    }
    int count = 0;
};

// Calls look as each message box shows, before anyone can answer it.
class OnBoxShow final : public QObject {
public:
    explicit OnBoxShow(std::function<void()> look) : look_(std::move(look))
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~OnBoxShow() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) look_();
        return false;
    }

private:
    std::function<void()> look_;
};

// A press the user makes while the run is busy: the window system hands it to the window at the run's
// next turn of the event loop, at the place it was made (on 中止), or to the window's keyboard focus.
void pressLater(frmRichMode &w, bool clickStop)
{
    QTimer::singleShot(0, &w, [&w, clickStop] {
        if (clickStop)
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.Command1->mapTo(&w, w.Command1->rect().center()));
        else
            QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    });
}

}  // namespace

// 中止 or Esc while the part's hits are marked: 中止の確認 shows over the view as the run froze it, the
// document not laid out for it, and the run's end lays it out once, whatever the answer.
TEST(SplitStopLayout, TheStopQuestionShowsWithoutALayoutAndTheRunsEndLaysOutOnce)
{
    struct Case {
        const char *name;
        bool clickStop;  // else Esc in the document
        BoxInput answer;
        bool stopsAll;
    };
    const Case cases[] = {
        {"中止, はい", true, BoxInput::click(QMessageBox::Yes), true},
        {"Esc, いいえ by Esc", false, BoxInput::press(Qt::Key_Escape), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DenseWindow f;
        frmRichMode &w = *f.window;
        LayoutCount layouts;
        bool pressed = false;
        w.pump = [&] {
            if (pressed || w.splitDocument().shownPart() != 1 || w.vaSpread1.maxRows() < 10) return;
            pressed = true;
            layouts.follow(*w.RichTextBox1.document());
            if (c.clickStop)
                QTest::mouseClick(w.Command1, Qt::LeftButton);
            else
                QTest::keyClick(w.RichTextBox1View, Qt::Key_Escape);
        };
        // The window as each box found it: whether the document had Qt's layout, whether the view
        // repainted, how many layouts the document had had since the press.
        struct UnderTheBox {
            bool laidOut;
            bool viewRepaints;
            int layouts;
        };
        std::vector<UnderTheBox> seen;
        const OnBoxShow shows([&] {
            seen.push_back({!richtext::isModelDocument(*w.RichTextBox1.document()),
                            w.RichTextBox1View->updatesEnabled(), layouts.count});
        });
        testsupport::BoxAnswerer answerer(c.answer);
        StartMesAnswer ok;
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

        ASSERT_TRUE(pressed);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].laidOut) << "the document was laid out for the question";
        EXPECT_FALSE(seen[0].viewRepaints);
        EXPECT_EQ(seen[0].layouts, 0);
        EXPECT_EQ(layouts.count, 1) << "Qt's layouts of the document from the press to the run's end";
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        EXPECT_LT(w.vaSpread1.maxRows(), kHits) << "the check stopped";
        EXPECT_TRUE(w.RichTextBox1View->updatesEnabled());
        EXPECT_FALSE(richtext::isModelDocument(*w.RichTextBox1.document())) << "the window shows the document";
        EXPECT_FALSE(w.isRunning());
    }
}

// 用語確認 again on the checked paragraph: the part shown is written back and the document saved before
// 分割の確認. A click on 中止 or Esc made then is asked about at once when the window takes it as the file
// is written, and before 分割の確認 when the window was busy to the end of the writes (the press was
// dropped under 分割の確認): はい ends the run with the parts as they were, いいえ goes on to 分割の確認 and
// the check.
TEST(SplitStopLayout, AStopPressedWhileASecondCheckWritesThePartBackIsAskedBeforeTheNotice)
{
    struct Case {
        const char *name;
        QString written;         // the file being written when the user presses
        bool clickStop;          // else Esc
        bool takenWhileWritten;  // the window takes its input as the file is written, else only after
        BoxInput answer;
        bool stopsAll;
    };
    const Case cases[] = {
        {"中止 while the part is written back, taken then, はい", u"t1.rtf"_s, true, true,
         BoxInput::click(QMessageBox::Yes), true},
        {"Esc while the document is saved, taken after it, はい", u"Work.rtf"_s, false, false,
         BoxInput::press(Qt::Key_Return), true},
        {"中止 while the part is written back, taken after the writes, いいえ", u"t1.rtf"_s, true, false,
         BoxInput::click(QMessageBox::No), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DenseWindow f;
        frmRichMode &w = *f.window;
        StartMesAnswer ok;
        {
            testsupport::BoxAnswerer none(BoxInput::press(Qt::Key_Return));
            QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);
            ASSERT_EQ(none.answered, QStringList{});
        }
        ASSERT_EQ(w.splitDocument().shownPart(), 1);
        ASSERT_EQ(w.vaSpread1.maxRows(), kHits);
        const QString work = f.workFolder();
        const QByteArray checked = testsupport::fileBytes(Split_OutputFile(work, 1));
        const auto writing = [&] {
            return !QDir(work).entryList({u"."_s + c.written + u".*"_s}, QDir::Files | QDir::Hidden).isEmpty();
        };

        bool pressed = false;
        w.pump = [&] {
            if (pressed) {
                if (c.takenWhileWritten) QCoreApplication::processEvents();
                return;
            }
            if (!writing()) return;
            pressed = true;
            pressLater(w, c.clickStop);
        };
        // Whether the stop question came while a file was still being written (this one or the next).
        std::optional<bool> askedWhileWritten;
        const OnBoxShow shows([&] {
            if (!askedWhileWritten)
                askedWhileWritten = !QDir(work).entryList({u".*"_s}, QDir::Files | QDir::Hidden).isEmpty();
        });
        QTextDocument *const shown = w.RichTextBox1.document();
        LayoutCount layouts;
        layouts.follow(*shown);
        testsupport::BoxAnswerer answerer({c.answer, BoxInput::press(Qt::Key_Return)});
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

        ASSERT_TRUE(pressed) << "the window had no turn while " << c.written.toStdString() << " was written";
        if (c.stopsAll) {
            // Ended before it changed the document, the run has nothing to lay out again.
            EXPECT_EQ(w.RichTextBox1.document(), shown);
            EXPECT_EQ(layouts.count, 0);
            EXPECT_FALSE(richtext::isModelDocument(*shown));
        }
        EXPECT_EQ(answerer.deaf, 0);
        const QStringList asked =
            c.stopsAll ? QStringList{Run_StopQuestion().text} : QStringList{Run_StopQuestion().text, kLaterRun};
        EXPECT_EQ(f.boxes.asked, asked);
        EXPECT_EQ(askedWhileWritten, c.takenWhileWritten);
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        EXPECT_EQ(w.vaSpread1.maxRows(), kHits);
        EXPECT_EQ(w.splitDocument().shownPart(), 1);
        EXPECT_EQ(testsupport::fileBytes(Split_OutputFile(work, 1)), checked) << "the part written whole";
        EXPECT_TRUE(QFile::exists(Split_HitsFile(work, 1)));
        EXPECT_TRUE(QFile::exists(Split_InputFile(work, 1)));
        EXPECT_EQ(QDir(work).entryList({u".*"_s}, QDir::Files | QDir::Hidden), QStringList()) << "a file half written";
        EXPECT_FALSE(w.gblnAbort);
        EXPECT_FALSE(w.isRunning());
    }
}
