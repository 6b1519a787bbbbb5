// A stop pressed while a run over parts writes a part's occurrence list: a part of one long line holds
// as many occurrences as a whole document, and its list takes seconds to write. The window takes its
// input meanwhile and the stop is asked about at once, not once the list is in place.
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/startmes_answer.h"

#include "main/dialogs/runMessages.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridfiles.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/realBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using namespace textwin_test;
using testsupport::BoxInput;

constexpr int kLongLineRepeats = 2000;  // 電圧 and 電流 each time: 4,000 occurrences in part 1

// A long line of hits, then seven short lines: with 細かく分割 parts of two lines, the first of them the
// long line.
QString documentWithALongFirstPart()
{
    QStringList lines{QString(u"電圧と電流。"_s).repeated(kLongLineRepeats)};
    lines << u"抵抗を測る。"_s << u"電流の電圧。"_s << u"何もない行。"_s << u"抵抗と抵抗。"_s << u"電圧を測る。"_s
          << u"ただの文章。"_s << u"電圧と電流。"_s;
    return lines.join(u"\r\n"_s);
}

QStringList hiddenFiles(const QString &work) { return QDir(work).entryList({u".*"_s}, QDir::Files | QDir::Hidden); }

// A stop pressed (by press) at the run's first turn while the work file name is written (its temporary
// file beside it); at the next turn, whether the stop question had been asked then, the file still
// being written and not yet in place.
struct StopWhileWritten {
    bool pressed = false;
    std::optional<bool> askedWhileWritten;

    StopWhileWritten(RealBoxWindow &f, const QString &name, const std::function<void()> &press)
    {
        const QString work = f.workFolder();
        f.window->pump = [this, &f, work, name, press] {
            const bool writing = !QDir(work).entryList({u"."_s + name + u".*"_s}, QDir::Files | QDir::Hidden).isEmpty();
            if (pressed && !askedWhileWritten)
                askedWhileWritten = f.boxes.asked.size() == 1 && writing && !QFile::exists(QDir(work).filePath(name));
            if (pressed || !writing) return;
            pressed = true;
            press();
        };
    }
    StopWhileWritten(const StopWhileWritten &) = delete;  // the window's pump holds this one
    StopWhileWritten &operator=(const StopWhileWritten &) = delete;
};

}  // namespace

// Esc in the document or a click on 中止 while part 1's occurrence list is written: 中止の確認 comes
// while the list is still being written, はい ends every part and いいえ lets the run go on with part 2.
// The part has been checked either way: its lists are written whole (nothing of them is left half
// written beside them), and the chooser lists every part.
TEST(SplitSaveStop, AStopPressedWhileAPartsListIsWrittenIsAskedThenAndTheListIsWrittenWhole)
{
    struct Case {
        const char *name;
        QPushButton *DocumentWindow::*run;
        bool clickStop;  // else Esc in the document
        BoxInput answer;
        bool stopsAll;
    };
    const Case cases[] = {
        {"用語確認, Esc, はい: every part ends", &DocumentWindow::cmdIroWake, false, BoxInput::click(QMessageBox::Yes),
         true},
        {"用語確認, 中止, いいえ: the run goes on with part 2", &DocumentWindow::cmdIroWake, true,
         BoxInput::press(Qt::Key_Escape), false},
        {"訳語付与, 中止, はい: every part ends", &DocumentWindow::cmdYakugo, true, BoxInput::press(Qt::Key_Return),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxWindow f(u"6000"_s);
        frmRichMode &w = *f.window;
        w.RichTextBox1.setText(documentWithALongFirstPart());
        f.showActive();
        const QString work = f.workFolder();
        StopWhileWritten stop(f, u"s1.sp1"_s, [&] {
            if (c.clickStop)
                QTest::mouseClick(w.Command1, Qt::LeftButton);
            else
                QTest::keyClick(w.RichTextBox1View, Qt::Key_Escape);
        });
        testsupport::BoxAnswerer answerer(c.answer);
        StartMesAnswer ok;
        QTest::mouseClick(w.*c.run, Qt::LeftButton);

        ASSERT_TRUE(stop.pressed) << "the window had no turn while the list was written";
        EXPECT_EQ(stop.askedWhileWritten, true) << "asked only once the list was in place";
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        grid::GridModel saved;
        ASSERT_TRUE(Split_LoadHits(saved, work, 1));
        EXPECT_GE(saved.maxRows(), 2 * kLongLineRepeats);
        EXPECT_TRUE(QFile::exists(Split_TermsFile(work, 1)));
        EXPECT_EQ(hiddenFiles(work), QStringList()) << "a list left half written";
        const int parts = w.splitDocument().para.gintPartCount;
        EXPECT_GE(parts, 3);
        for (int part = 2; part <= parts; ++part)
            EXPECT_EQ(QFile::exists(Split_OutputFile(work, part)), !c.stopsAll) << "part " << part;
        EXPECT_EQ(w.cmbPara->count(), parts);
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(w.gblnAbort);
    }
}

// The same for the part's text, which a part of one long line full of marks also takes seconds to write:
// the stop is asked about while t1.rtf is written, and the part's text and lists are all written whole.
TEST(SplitSaveStop, AStopPressedWhileAPartsTextIsWrittenIsAskedThen)
{
    for (const bool stopsAll : {true, false}) {
        SCOPED_TRACE(stopsAll ? "はい: every part ends" : "いいえ: the run goes on with part 2");
        RealBoxWindow f(u"6000"_s);
        frmRichMode &w = *f.window;
        w.RichTextBox1.setText(documentWithALongFirstPart());
        f.showActive();
        const QString work = f.workFolder();
        StopWhileWritten stop(f, u"t1.rtf"_s, [&] { QTest::mouseClick(w.Command1, Qt::LeftButton); });
        testsupport::BoxAnswerer answerer(BoxInput::click(stopsAll ? QMessageBox::Yes : QMessageBox::No));
        StartMesAnswer ok;
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

        ASSERT_TRUE(stop.pressed) << "the window had no turn while the part's text was written";
        EXPECT_EQ(stop.askedWhileWritten, true) << "asked only once the part's text was in place";
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(w.splitDocument().mblnStopAll, stopsAll);
        richtext::RichTextBox part;
        ASSERT_TRUE(part.LoadFile(Split_OutputFile(work, 1)));
        EXPECT_TRUE(part.Text().startsWith(documentWithALongFirstPart().section(u"\r\n"_s, 0, 0) + u"\r\n"_s))
            << "the whole long line";
        EXPECT_TRUE(QFile::exists(Split_HitsFile(work, 1)));
        EXPECT_TRUE(QFile::exists(Split_TermsFile(work, 1)));
        EXPECT_EQ(hiddenFiles(work), QStringList()) << "a file left half written";
        const int parts = w.splitDocument().para.gintPartCount;
        for (int part = 2; part <= parts; ++part)
            EXPECT_EQ(QFile::exists(Split_OutputFile(work, part)), !stopsAll) << "part " << part;
        EXPECT_FALSE(w.isRunning());
    }
}
