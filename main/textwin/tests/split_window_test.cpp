// The split workflow in the text window: 用語確認 over parts, the part chooser, and the parts joined back
// before a save, before splitting is turned off and before an unsplit run, so that no edit is lost.
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/startmes_answer.h"
#include "main/textwin/tests/textwin_fixture.h"

#include "main/dialogs/frmOption.h"
#include "main/dialogs/runMessages.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "main/textwin/frmMain.h"
#include "main/textwin/frmMerge.h"
#include "main/textwin/frmStartMes.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/cp932/cp932.h"
#include "platform/grid/gridview.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using namespace textwin_test;

const QStringList kLines = {u"電圧と電流。"_s, u"抵抗を測る。"_s, u"電流の電圧。"_s, u"何もない行。"_s,
                            u"抵抗と抵抗。"_s, u"電圧を測る。"_s, u"ただの文章。"_s, u"ただの文章。"_s};
const QString kDocument = kLines.join(u"\r\n"_s);

QString partText(int part)
{
    const qsizetype first = (part - 1) * 2;
    const QString text = kLines[first] + u"\r\n"_s + kLines[first + 1];
    return part < 4 ? text + u"\r\n"_s : text;
}

// A text window with splitting on at 20 characters a part: the document makes four parts of two lines.
struct SplitWindowFixture : WindowFixture {
    StartMesAnswer ok{0};

    SplitWindowFixture() : WindowFixture(u"6000"_s)
    {
        setIni("BUNKATU", "DEVSTRLEN", u"20"_s);
        config.loadDevStrLen();
        w().RichTextBox1.setText(kDocument);
    }
    QString work() const { return workFolder(); }
    QStringList parts() const { return workFiles().filter(QRegularExpression(u"^[dts][0-9]"_s)); }
    void choose(int index)
    {
        w().cmbPara->setCurrentIndex(index);
        emit w().cmbPara->activated(index);
    }
    QString savedText(const QString &path)
    {
        richtext::RichTextBox saved;
        EXPECT_TRUE(saved.LoadFile(path));
        return saved.Text();
    }
};

TEST(SplitWindow, TermCheckRunsOverPartsAndTheChooserShowsEach)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();

    EXPECT_EQ(f.w().gintRunKind, frmRichMode::RunIrowake);
    EXPECT_FALSE(f.w().cmbPara->isHidden());
    EXPECT_EQ(f.w().cmbPara->count(), 4);
    EXPECT_EQ(f.w().cmbPara->currentIndex(), 0);
    EXPECT_EQ(f.w().RichTextBox1.Text(), partText(1));
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 3);
    EXPECT_FALSE(f.w().Command1->isEnabled());
    EXPECT_FALSE(f.w().isRunning());
    EXPECT_EQ(f.w().splitDocument().para.gvarSumHits, 8);
    EXPECT_TRUE(f.prompter.asked.empty());

    f.choose(2);
    EXPECT_EQ(f.w().RichTextBox1.Text(), partText(3));
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 3);
    EXPECT_FALSE(f.w().vaSpread2View->isHidden());
}

TEST(SplitWindow, TheSplitWindowsOpenOverTheDocumentWindow)
{
    SplitWindowFixture f;
    f.w().setGeometry(300, 200, 900, 700);
    QPointF confirmation, progress;  // centres seen while the confirmation waits
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            if (qobject_cast<frmStartMes *>(widget))
                confirmation = QRectF(widget->frameGeometry()).center();
            else if (qobject_cast<frmMain *>(widget))
                progress = QRectF(widget->frameGeometry()).center();
        }
    });
    watch.start(0);
    f.w().cmdIroWake->click();
    ASSERT_EQ(f.w().cmbPara->count(), 4);
    // Within a few pixels: the window system may add a frame to the small windows.
    const QPointF centre = QRectF(f.w().frameGeometry()).center();
    EXPECT_LE((confirmation - centre).manhattanLength(), 6.0) << "処理開始";
    EXPECT_LE((progress - centre).manhattanLength(), 6.0) << "RTFファイル分割";
}

TEST(SplitWindow, CancelInTheConfirmationChecksNothing)
{
    SplitWindowFixture f;
    {
        StartMesAnswer cancel{1};
        f.w().cmdIroWake->click();
    }
    EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
    EXPECT_TRUE(f.w().cmbPara->isHidden());
    EXPECT_EQ(f.parts(), (QStringList{u"d1.rtf"_s, u"d2.rtf"_s, u"d3.rtf"_s, u"d4.rtf"_s}));
    // Saving saves the document as it stands: the box shows no part.
    f.fileDialog.answers.push_back(f.file(u"out.rtf"_s));
    EXPECT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Done);
    EXPECT_EQ(f.savedText(f.file(u"out.rtf"_s)), kDocument);
}

TEST(SplitWindow, SaveJoinsThePartsWithTheEditOfAPart)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    f.choose(1);
    f.w().RichTextBox1.setSelStart(0);
    f.w().RichTextBox1.setSelText(u"＊"_s);  // edit part 2
    f.choose(2);                             // show part 3

    f.fileDialog.answers.push_back(f.file(u"out.rtf"_s));
    EXPECT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Done);
    const QString whole = partText(1) + u"＊"_s + partText(2) + partText(3) + partText(4);
    EXPECT_EQ(f.savedText(f.file(u"out.rtf"_s)), whole);
    EXPECT_EQ(f.w().RichTextBox1.Text(), whole);
    EXPECT_TRUE(f.parts().isEmpty());
    EXPECT_TRUE(f.w().cmbPara->isHidden());
    EXPECT_TRUE(f.prompter.asked.empty());
}

QByteArray cp932Of(const QString &text) { return QByteArray::fromStdString(cp932::fromUtf8(text.toStdString())); }

// A text file through a split run and the join before the save: every byte as it was, and around an edit
// of a part every other byte.
TEST(SplitWindow, ATextFileKeepsItsBytesThroughTheRunAndTheJoin)
{
    const QByteArray utf8 = kDocument.toUtf8();
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray edited;  // after 電圧と電流 became 電圧と抵抗 in part 1
    };
    const Case cases[] = {
        {"UTF-8 with LF", QByteArray(utf8).replace("\r\n", "\n"),
         QByteArray(utf8).replace("\r\n", "\n").replace("電流。\n抵抗", "抵抗。\n抵抗")},
        {"UTF-8 with a bad byte in line 3", QByteArray(utf8).replace("電流の", "電流\xFFの"),
         QByteArray(utf8).replace("電流の", "電流\xFFの").replace("電流。", "抵抗。")},
        {"code page 932 with a byte it does not use in line 4",
         cp932Of(kDocument).replace(cp932Of(u"何も"_s), "\xA0" + cp932Of(u"何も"_s)),
         cp932Of(kDocument)
             .replace(cp932Of(u"何も"_s), "\xA0" + cp932Of(u"何も"_s))
             .replace(cp932Of(u"電流。"_s), cp932Of(u"抵抗。"_s))},
        {"NUL, mixed line ends and CR CR LF",
         QByteArray("電圧と電流。\n抵抗を測る。\r\n電流の電圧。\r\r\n何もない行。\r抵抗と抵抗。\0\n電圧を測る。\r\n"
                    "ただの文章。\nただの文章。",
                    156),
         QByteArray("電圧と抵抗。\n抵抗を測る。\r\n電流の電圧。\r\r\n何もない行。\r抵抗と抵抗。\0\n電圧を測る。\r\n"
                    "ただの文章。\nただの文章。",
                    156)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SplitWindowFixture f;
        f.prompter.answers.push_back(host::Answer::No);  // the fixture's text is not saved
        f.openFile(u"doc.txt"_s, c.bytes);
        const QString copy = f.file(u"copy.txt"_s);
        f.prompter.asked.clear();
        f.w().cmdIroWake->click();
        ASSERT_GE(f.w().cmbPara->count(), 3);
        f.choose(2);  // the box holds part 3, loaded from its RTF part file

        f.fileDialog.answers.push_back(copy);
        f.w().mnuSave->trigger();
        EXPECT_EQ(f.w().gstrDocFile, copy);
        EXPECT_EQ(testsupport::fileBytes(copy), c.bytes);

        f.w().cmdIroWake->click();
        f.choose(0);
        f.w().RichTextBox1.select(3, 2);
        f.w().RichTextBox1.setSelText(u"抵抗"_s);
        f.choose(2);
        f.fileDialog.answers.push_back(copy);
        f.w().mnuSave->trigger();
        EXPECT_EQ(testsupport::fileBytes(copy), c.edited);
        EXPECT_TRUE(f.prompter.asked.empty());
    }
}

// Each row of the occurrence list as the text it points at in the box, against the term it names.
std::vector<std::pair<QString, QString>> rowsInTheBox(frmRichMode &w)
{
    const ListCols cols(w.vaSpread1);
    const QString text = w.RichTextBox1.Text();
    std::vector<std::pair<QString, QString>> rows;
    for (int32_t row = 1; row <= w.vaSpread1.maxRows(); ++row) {
        const int start = w.vaSpread1.value(cols[ListColumn::KaishiIchi], row).toInt();
        const int length = w.vaSpread1.value(cols[ListColumn::YougoNagasa], row).toInt();
        rows.emplace_back(text.mid(start, length), w.vaSpread1.value(cols[ListColumn::HitYougo], row));
    }
    return rows;
}

TEST(SplitWindow, SaveKeepsTheListsOfTheShownPartPointingIntoTheWholeDocument)
{
    struct Case {
        const char *name;
        int shown;
        bool editSecondPart;
    };
    const Case cases[] = {
        {"the first part shown", 0, false},
        {"the third part shown", 2, false},
        {"the third part shown after an edit of the second", 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SplitWindowFixture f;
        f.w().cmdIroWake->click();
        if (c.editSecondPart) {
            f.choose(1);
            f.w().RichTextBox1.setSelStart(0);
            f.w().RichTextBox1.setSelText(u"＊"_s);
        }
        f.choose(c.shown);
        const int32_t rows = f.w().vaSpread1.maxRows();
        const int32_t terms = f.w().vaSpread2.maxRows();
        ASSERT_GT(rows, 0);

        f.fileDialog.answers.push_back(f.file(u"out.rtf"_s));
        EXPECT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Done);
        EXPECT_TRUE(f.w().cmbPara->isHidden());
        EXPECT_EQ(f.w().vaSpread1.maxRows(), rows);
        EXPECT_EQ(f.w().vaSpread2.maxRows(), terms);
        for (const auto &[pointedAt, term] : rowsInTheBox(f.w())) EXPECT_EQ(pointedAt, term);
    }
}

TEST(SplitWindow, ACancelledSaveKeepsTheJoinedDocumentAndTheNextRunCutsItAnew)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    f.fileDialog.answers.push_back(std::nullopt);
    EXPECT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Cancelled);
    EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
    EXPECT_TRUE(f.parts().isEmpty());

    f.w().cmdIroWake->click();
    EXPECT_TRUE(f.prompter.asked.empty());  // a first run: no later-run message
    EXPECT_EQ(f.w().cmbPara->count(), 4);
}

TEST(SplitWindow, AFailedJoinFailsTheSaveWithoutADialog)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    QFile::remove(Split_InputFile(f.work(), 2));
    QFile::remove(Split_OutputFile(f.work(), 2));
    EXPECT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Failed);
    EXPECT_TRUE(f.fileDialog.requested.empty());
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"ファイルを保存できませんでした。"_s);
    EXPECT_EQ(f.w().RichTextBox1.Text(), partText(1));
}

TEST(SplitWindow, TurningSplittingOffJoinsThePartsFirst)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    f.choose(3);
    f.w().Label5_DblClick();  // 細かく分割 -> 大きく分割: still split
    EXPECT_EQ(f.w().Label5->text(), u"大きく分割"_s);
    EXPECT_EQ(f.w().RichTextBox1.Text(), partText(4));
    f.w().Label5_DblClick();  // -> 分割しない
    EXPECT_EQ(f.w().Label5->text(), u"分割しない"_s);
    EXPECT_FALSE(f.config.gblnBunkatu());
    EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
    EXPECT_TRUE(f.parts().isEmpty());
}

TEST(SplitWindow, AnUnsplitRunJoinsThePartsFirst)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    f.choose(1);
    f.w().RichTextBox1.setSelStart(0);
    f.w().RichTextBox1.setSelText(u"抵抗"_s);
    // Another program turned splitting off behind the window's back.
    f.setIni("BUNKATU", "DEVSTRLEN", u"1"_s);
    f.config.loadDevStrLen();
    f.w().cmdIroWake->click();
    EXPECT_EQ(f.w().RichTextBox1.Text(), partText(1) + u"抵抗"_s + partText(2) + partText(3) + partText(4));
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 9);
    EXPECT_TRUE(f.parts().isEmpty());
}

TEST(SplitWindow, OpeningADocumentForgetsTheParts)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    richtext::RichTextBox other;
    other.setText(u"別の文書"_s);
    ASSERT_TRUE(other.SaveFile(f.file(u"other.rtf"_s)));
    f.fileDialog.answers.push_back(f.file(u"other.rtf"_s));
    f.prompter.answers.push_back(host::Answer::No);  // the check's colours are not saved
    EXPECT_EQ(f.w().mnuOpen_Click(), frmRichMode::FileStep::Done);
    EXPECT_TRUE(f.parts().isEmpty());
    EXPECT_FALSE(f.w().splitDocument().showsPart());
    f.fileDialog.answers.push_back(f.file(u"out.rtf"_s));
    EXPECT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Done);
    EXPECT_EQ(f.savedText(f.file(u"out.rtf"_s)), u"別の文書"_s);
}

TEST(SplitWindow, TheShownPartIsWrittenBackForTheStatistics)
{
    SplitWindowFixture f;
    f.w().cmdIroWake->click();
    f.choose(1);
    f.w().RichTextBox1.setSelStart(0);
    f.w().RichTextBox1.setSelText(u"＊"_s);
    EXPECT_TRUE(f.w().Split_WriteBackShownPart());
    richtext::RichTextBox part;
    ASSERT_TRUE(part.LoadFile(Split_OutputFile(f.work(), 2)));
    EXPECT_EQ(part.Text(), u"＊"_s + partText(2));
}

// A text window split at 20 characters a part whose message boxes are the toolkit's own, shown and active
// as the user has it.
struct RealBoxFixture : RealBoxWindow {
    StartMesAnswer ok{0};

    RealBoxFixture() : RealBoxWindow(u"6000"_s)
    {
        setIni("BUNKATU", "DEVSTRLEN", u"20"_s);
        config.loadDevStrLen();
        window->RichTextBox1.setText(kDocument);
        showActive();
    }
};

using testsupport::BoxInput;

TEST(SplitWindow, TheStopQuestionOfARunHearsARealKeyAndARealClick)
{
    struct Case {
        const char *name;
        BoxInput input;
        bool stopsAll;
    };
    const Case cases[] = {
        {"Esc says No: only the part in hand ends", BoxInput::press(Qt::Key_Escape), false},
        {"Enter says Yes: every part ends", BoxInput::press(Qt::Key_Return), true},
        {"a click on No: only the part in hand ends", BoxInput::click(QMessageBox::No), false},
        {"a click on Yes: every part ends", BoxInput::click(QMessageBox::Yes), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        // Esc pressed in the document while the first part is scanned asks whether to stop.
        bool escaped = false;
        w.pump = [&] {
            if (escaped || !w.Command1->isEnabled()) return;
            escaped = true;
            QTest::keyClick(w.RichTextBox1View, Qt::Key_Escape);
        };
        testsupport::BoxAnswerer answerer(c.input);
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

        EXPECT_EQ(answerer.deaf, 0);
        ASSERT_EQ(f.boxes.asked.size(), 1u);
        EXPECT_TRUE(f.boxes.asked[0].startsWith(u"全ての処理を中止しますか"_s));
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        EXPECT_FALSE(w.isRunning());
    }
}

// A double click on the split label when the configuration folder takes no more: the label shows the
// new choice, which holds for this run, and a real box says that it was not saved, naming the file and
// the system's reason; the file keeps the old value.
TEST(SplitWindow, ASplitChoiceThatCannotBeSavedIsToldInARealBox)
{
    RealBoxFixture f;
    frmRichMode &w = *f.window;
    ASSERT_EQ(w.Label5->text(), u"細かく分割"_s);
    testsupport::BoxAnswerer answerer(BoxInput::press(Qt::Key_Return));
    QString detail;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&detail] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) detail = box->informativeText();
    });
    watch.start(5);
    {
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        QTest::mouseDClick(w.Label5, Qt::LeftButton);
    }
    EXPECT_EQ(answerer.deaf, 0);
    EXPECT_EQ(f.boxes.asked, QStringList{u"設定を保存できませんでした。\n"_s + Api_IniPath(f.config.gstrIniFile())});
    EXPECT_EQ(detail, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(w.Label5->text(), u"大きく分割"_s);
    EXPECT_EQ(f.config.gintDevStrLen(), 12000);
    EXPECT_EQ(f.ini("BUNKATU", "DEVSTRLEN"), u"20"_s);
}

// The split choice the file did not take is the one in effect: ｵﾌﾟｼｮﾝ, opened later through the menu,
// shows what the label shows, and leaves it in effect for the runs when cancelled.
TEST(SplitWindow, ASplitChoiceThatCannotBeSavedIsTheOneTheOptionsShow)
{
    struct Case {
        const char *name;
        int doubleClicks;  // on the label, from 細かく分割
        QString label;
        int option;  // Op_Bunkatu: 細かく分割, 大きく分割, 分割しない
        int16_t devStrLen;
        bool bunkatu;
    };
    const Case cases[] = {
        {"one double click: 大きく分割", 1, u"大きく分割"_s, 1, 12000, true},
        {"two double clicks: 分割しない", 2, u"分割しない"_s, 2, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxWindow f(u"6000"_s);
        f.showActive();
        frmRichMode &w = *f.window;
        ASSERT_EQ(w.Label5->text(), u"細かく分割"_s);
        {
            testsupport::BoxAnswerer answerer(BoxInput::press(Qt::Key_Return));
            const testsupport::ScopedFileSizeLimit fullDisk(16);
            ASSERT_TRUE(fullDisk.active());
            for (int i = 0; i < c.doubleClicks; ++i) QTest::mouseDClick(w.Label5, Qt::LeftButton);
            EXPECT_EQ(answerer.deaf, 0);
            EXPECT_EQ(answerer.answered.size(), c.doubleClicks);
        }
        ASSERT_EQ(w.Label5->text(), c.label);
        ASSERT_EQ(f.ini("BUNKATU", "DEVSTRLEN"), u"6000"_s);

        // ﾂｰﾙ → ｵﾌﾟｼｮﾝ by the keys; what the dialog shows, then ｷｬﾝｾﾙ clicked.
        std::array<bool, 3> shown{};
        bool opened = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<frmOption *>(QApplication::activeModalWidget());
            if (!dialog || opened) return;
            opened = true;
            for (int i = 0; i < 3; ++i) shown[i] = dialog->Op_Bunkatu[i]->isChecked();
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        });
        look.start(5);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_TRUE(qobject_cast<QMenu *>(menu));
        QTest::keyClick(menu, Qt::Key_O);

        ASSERT_TRUE(opened);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i], i == c.option) << "Op_Bunkatu " << i;
        EXPECT_EQ(w.Label5->text(), c.label);
        EXPECT_EQ(f.config.gintDevStrLen(), c.devStrLen);
        EXPECT_EQ(f.config.gblnBunkatu(), c.bunkatu);
    }
}

// How the user asks a run to stop: Esc in the document, or a click on 中止; heard at once, or queued for
// the window as the window system queues input while the program is busy writing a file, heard only
// when the program next takes its input.
// EscInProgress: Esc in the progress window of the cut, which is in front while the document is cut.
enum class StopPress { Esc, Click, QueuedEsc, QueuedClick, EscInProgress };

void pressStop(frmRichMode &w, StopPress press)
{
    QWindow *window = w.windowHandle();
    const auto queue = [window](QEvent *event) { QCoreApplication::postEvent(window, event); };
    const QPointF stop = w.Command1->mapTo(&w, QPointF(w.Command1->rect().center()));
    const QPointF global = w.mapToGlobal(stop);
    switch (press) {
    case StopPress::Esc: QTest::keyClick(w.RichTextBox1View, Qt::Key_Escape); break;
    case StopPress::Click: QTest::mouseClick(w.Command1, Qt::LeftButton); break;
    case StopPress::QueuedEsc:
        queue(new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        queue(new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        break;
    case StopPress::EscInProgress:
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmMain *>(widget) && widget->isVisible()) QTest::keyClick(widget, Qt::Key_Escape);
        }
        break;
    case StopPress::QueuedClick:
        queue(new QMouseEvent(QEvent::MouseButtonPress, stop, stop, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier));
        queue(new QMouseEvent(QEvent::MouseButtonRelease, stop, stop, global, Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier));
        break;
    }
}

// A stop pressed in a run over parts, and the answer given to 中止の確認.
struct RunStopCase {
    const char *name;
    QPushButton *DocumentWindow::*run;
    StopPress press;
    BoxInput answer;
    bool stopsAll;  // the answer ends every part
};

// A stop pressed between two parts, when part 1 is saved and part 2 not yet loaded, is kept until the run
// looks before part 2 and asked about there: Yes ends the run, No goes on with part 2.
TEST(SplitWindow, AStopPressedBetweenTwoPartsAsksBeforeTheNextPart)
{
    using Case = RunStopCase;
    const Case cases[] = {
        {"用語確認, Esc, Yes", &DocumentWindow::cmdIroWake, StopPress::Esc, BoxInput::click(QMessageBox::Yes), true},
        {"用語確認, 中止, No", &DocumentWindow::cmdIroWake, StopPress::Click, BoxInput::press(Qt::Key_Escape), false},
        {"訳語付与, Esc, No", &DocumentWindow::cmdYakugo, StopPress::Esc, BoxInput::click(QMessageBox::No), false},
        {"訳語付与, 中止, Yes", &DocumentWindow::cmdYakugo, StopPress::Click, BoxInput::press(Qt::Key_Return), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        const QString work = f.workFolder();
        bool pressed = false;
        w.pump = [&] {
            if (pressed || w.splitDocument().shownPart() != 1 || !QFile::exists(Split_TermsFile(work, 1))) return;
            pressed = true;
            pressStop(w, c.press);
        };
        testsupport::BoxAnswerer answerer(c.answer);
        QTest::mouseClick(w.*c.run, Qt::LeftButton);

        ASSERT_TRUE(pressed);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        for (int part = 2; part <= 4; ++part)
            EXPECT_EQ(QFile::exists(Split_OutputFile(work, part)), !c.stopsAll) << "part " << part;
        EXPECT_EQ(w.cmbPara->count(), 4);
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(w.Command1->isEnabled());
    }
}

// A stop pressed while the run works, queued as the user's press is queued until the window next takes
// its input: Esc in the document, or a click on 中止.
void queueStop(frmRichMode &w, StopPress press)
{
    if (press == StopPress::Esc) {
        QWidget *view = w.RichTextBox1View;
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        return;
    }
    const QPointF at = QRectF(w.Command1->rect()).center();
    const QPointF global = w.Command1->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(w.Command1,
                                    new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

// A part loads into the box while the run holds the window, which takes its input meanwhile: a stop
// pressed as part 2 starts loading is heard while it loads, before the part is in the box (a long part
// took seconds to show, and the press waited for all of them), and asked about at the part's first hit.
TEST(SplitWindow, AStopPressedWhileAPartLoadsIsHeardDuringTheLoad)
{
    struct Case {
        const char *name;
        StopPress press;
        BoxInput answer;
        bool stopsAll;
    };
    const Case cases[] = {
        {"Esc, No: part 2 ends, parts 3 and 4 are checked", StopPress::Esc, BoxInput::click(QMessageBox::No), false},
        {"中止, Yes: every part ends", StopPress::Click, BoxInput::press(Qt::Key_Return), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        const QString work = f.workFolder();
        bool queued = false;
        std::optional<int> shownWhenHeard;  // the part in the box when the window took the press
        w.pump = [&] {
            // Part 1 is saved: the pump before part 2 loads. The press waits for the window's next turn.
            if (!queued && w.splitDocument().shownPart() == 1 && QFile::exists(Split_TermsFile(work, 1))) {
                queued = true;
                queueStop(w, c.press);
                return;
            }
            QApplication::processEvents();
            if (queued && w.gblnAbort && !shownWhenHeard) shownWhenHeard = w.splitDocument().shownPart();
        };
        testsupport::BoxAnswerer answerer(c.answer);
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

        ASSERT_TRUE(queued);
        EXPECT_EQ(shownWhenHeard, 1) << "heard only once part 2 was in the box";
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        EXPECT_TRUE(QFile::exists(Split_OutputFile(work, 2)));
        for (int part = 3; part <= 4; ++part)
            EXPECT_EQ(QFile::exists(Split_OutputFile(work, part)), !c.stopsAll) << "part " << part;
        EXPECT_FALSE(w.isRunning());
    }
}

// The document of kLines with hits in its last part too.
const QString kHitsToTheEnd = (kLines.mid(0, 6) + QStringList{u"電圧と電流。"_s, u"抵抗を測る。"_s}).join(u"\r\n"_s);

// A run over parts with stops pressed at chosen moments: as the last part starts (its first pump), and
// at the run's last pump, the last moment the window hears a key or click before the run ends.
struct LateStopCase {
    const char *name;
    QPushButton *DocumentWindow::*run;
    QString document;
    bool pressAsTheLastPartStarts;
    bool pressAtTheLastPump;
    StopPress press;
    std::vector<BoxInput> answers;
    bool stopsAll;
};

struct LateStopRun {
    int pumps = 0;  // the pumps of the run, counted from its button's click
    int presses = 0;
    QStringList asked;
    int deaf = 0;
    bool stopsAll = false;
    bool requestLeft = false;
    bool running = false;
    bool stopEnabled = false;
    QStringList outputs;  // t<k>.rtf of every part
};

// One run of c in a fresh window, pressing at pump lastPump (0: no press there).
LateStopRun runWithLateStops(const LateStopCase &c, int lastPump)
{
    RealBoxFixture f;
    frmRichMode &w = *f.window;
    w.RichTextBox1.setText(c.document);
    if (c.run == &DocumentWindow::cmdIkatu) QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);  // the lists
    LateStopRun result;
    bool lastPartStarted = false;
    w.pump = [&] {
        ++result.pumps;
        const bool lastPartsFirst = !lastPartStarted && w.splitDocument().shownPart() == 4;
        lastPartStarted = lastPartStarted || lastPartsFirst;
        if ((lastPartsFirst && c.pressAsTheLastPartStarts) || result.pumps == lastPump) {
            ++result.presses;
            pressStop(w, c.press);
        }
    };
    testsupport::BoxAnswerer answerer(c.answers);
    QTest::mouseClick(w.*c.run, Qt::LeftButton);

    result.asked = f.boxes.asked;
    result.deaf = answerer.deaf;
    result.stopsAll = w.splitDocument().mblnStopAll;
    result.requestLeft = w.gblnAbort;
    result.running = w.isRunning();
    result.stopEnabled = w.Command1->isEnabled();
    for (int part = 1; part <= 4; ++part)
        if (QFile::exists(Split_OutputFile(f.workFolder(), part))) result.outputs << QString::number(part);
    return result;
}

// A stop pressed after the run's last look (in a last part without hits, after the last part's scan
// while its files are saved, or after a No in the last part) is asked about as the run ends, once; the
// answer clears the request, and the work of every part is done and kept. A press queued while the last
// part's files are written is taken before the run decides that nobody asked.
TEST(SplitWindow, AStopPressedAfterTheLastLookIsAskedAboutAtTheRunsEnd)
{
    const BoxInput yes = BoxInput::click(QMessageBox::Yes), no = BoxInput::click(QMessageBox::No);
    const LateStopCase cases[] = {
        {"用語確認, Esc as the last part, which has no hit, starts", &DocumentWindow::cmdIroWake, kDocument, true,
         false, StopPress::Esc, {yes}, true},
        {"用語確認, Esc in the last part and at the last moment", &DocumentWindow::cmdIroWake, kHitsToTheEnd, true,
         true, StopPress::Esc, {no, BoxInput::press(Qt::Key_Return)}, true},
        {"訳語付与, 中止 at the last moment", &DocumentWindow::cmdYakugo, kHitsToTheEnd, false, true, StopPress::Click,
         {BoxInput::press(Qt::Key_Escape)}, false},
        {"訳語付与, Esc in the last part and at the last moment", &DocumentWindow::cmdYakugo, kHitsToTheEnd, true,
         true, StopPress::Esc, {no, yes}, true},
        {"用語統一, 中止 in the last part and at the last moment", &DocumentWindow::cmdIkatu, kHitsToTheEnd, true,
         true, StopPress::Click, {no, no}, false},
        {"用語確認, Esc queued at the last part's save", &DocumentWindow::cmdIroWake, kHitsToTheEnd, false, true,
         StopPress::QueuedEsc, {yes}, true},
        {"用語確認, 中止 queued at the last part's save", &DocumentWindow::cmdIroWake, kHitsToTheEnd, false, true,
         StopPress::QueuedClick, {BoxInput::press(Qt::Key_Escape)}, false},
        {"訳語付与, Esc queued at the last part's save", &DocumentWindow::cmdYakugo, kHitsToTheEnd, false, true,
         StopPress::QueuedEsc, {no}, false},
        {"訳語付与, 中止 queued at the last part's save", &DocumentWindow::cmdYakugo, kHitsToTheEnd, false, true,
         StopPress::QueuedClick, {BoxInput::press(Qt::Key_Return)}, true},
        {"用語統一, Esc queued at the last part's save", &DocumentWindow::cmdIkatu, kHitsToTheEnd, false, true,
         StopPress::QueuedEsc, {yes}, true},
        {"用語統一, 中止 queued at the last part's save", &DocumentWindow::cmdIkatu, kHitsToTheEnd, false, true,
         StopPress::QueuedClick, {no}, false},
    };
    for (const LateStopCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The same run without the last press tells which pump is the last.
        const int lastPump = c.pressAtTheLastPump ? runWithLateStops(c, 0).pumps : 0;
        const LateStopRun run = runWithLateStops(c, lastPump);

        EXPECT_EQ(run.presses, int(c.pressAsTheLastPartStarts) + int(c.pressAtTheLastPump));
        EXPECT_EQ(run.deaf, 0);
        EXPECT_EQ(run.asked, QStringList(static_cast<qsizetype>(c.answers.size()), Run_StopQuestion().text));
        EXPECT_EQ(run.stopsAll, c.stopsAll);
        EXPECT_FALSE(run.requestLeft);
        EXPECT_EQ(run.outputs, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        EXPECT_FALSE(run.running);
        EXPECT_FALSE(run.stopEnabled);
    }
}

// A stop queued while the last part's files are written is asked about while the last part is still in
// the box: the run does not first read part 1 and its lists back, which takes seconds for a part of one
// long line. Every file is written whatever the answer, and the run then shows part 1 as before.
TEST(SplitWindow, AStopQueuedAtTheLastPartsSaveIsAskedBeforePartOneIsShownAgain)
{
    struct Case {
        const char *name;
        QPushButton *DocumentWindow::*run;
        StopPress press;
        BoxInput answer;
    };
    const Case cases[] = {
        {"用語確認, Esc", &DocumentWindow::cmdIroWake, StopPress::QueuedEsc, BoxInput::click(QMessageBox::Yes)},
        {"用語確認, 中止", &DocumentWindow::cmdIroWake, StopPress::QueuedClick, BoxInput::press(Qt::Key_Escape)},
        {"訳語付与, Esc", &DocumentWindow::cmdYakugo, StopPress::QueuedEsc, BoxInput::click(QMessageBox::No)},
        {"訳語付与, 中止", &DocumentWindow::cmdYakugo, StopPress::QueuedClick, BoxInput::press(Qt::Key_Return)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        w.RichTextBox1.setText(kHitsToTheEnd);
        const QString work = f.workFolder();
        bool queued = false;
        w.pump = [&] {
            // The last part is done and its files are due: its text is written (用語確認), or its
            // dictionary closed (訳語付与).
            if (queued || w.splitDocument().shownPart() != 4) return;
            if (!QFile::exists(Split_OutputFile(work, 4)) && w.ProgressBar1->value() != 4) return;
            queued = true;
            pressStop(w, c.press);
        };
        std::optional<int> shownWhenAsked;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!shownWhenAsked && qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                shownWhenAsked = w.splitDocument().shownPart();
        });
        watch.start(0);
        testsupport::BoxAnswerer answerer(c.answer);
        QTest::mouseClick(w.*c.run, Qt::LeftButton);

        ASSERT_TRUE(queued);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(shownWhenAsked, 4) << "asked only once part 1 was read back";
        EXPECT_FALSE(w.gblnAbort);
        EXPECT_EQ(w.splitDocument().shownPart(), 1);
        EXPECT_EQ(w.cmbPara->count(), 4);
        for (int part = 1; part <= 4; ++part)
            EXPECT_TRUE(QFile::exists(Split_HitsFile(work, part))) << "part " << part;
        EXPECT_FALSE(w.isRunning());
    }
}

// A stop pressed while the run's end lays the document out again for the view (a long line takes a while,
// taking no input), queued as the window system queues it meanwhile, is taken before the run lets the
// window go and asked about once; it was dropped while 中止 still showed on.
TEST(SplitWindow, AStopPressedWhileTheRunsEndShowsTheDocumentIsAskedAbout)
{
    using Case = RunStopCase;
    const Case cases[] = {
        {"用語確認, Esc, Yes", &DocumentWindow::cmdIroWake, StopPress::QueuedEsc, BoxInput::click(QMessageBox::Yes), true},
        {"用語確認, 中止, No", &DocumentWindow::cmdIroWake, StopPress::QueuedClick, BoxInput::press(Qt::Key_Escape),
         false},
        {"訳語付与, Esc, No", &DocumentWindow::cmdYakugo, StopPress::QueuedEsc, BoxInput::click(QMessageBox::No), false},
        {"訳語付与, 中止, Yes", &DocumentWindow::cmdYakugo, StopPress::QueuedClick, BoxInput::press(Qt::Key_Return),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        w.RichTextBox1.setText(kHitsToTheEnd);
        const QString work = f.workFolder();
        bool pressed = false;
        // The last part's files are written; the view gets Qt's layout back and lays the document out. The
        // run loads each part as a document of its own: the watch follows the one the view is given.
        QMetaObject::Connection watch;
        const auto follow = [&] {
            QObject::disconnect(watch);
            QTextDocument *document = w.RichTextBox1.document();
            watch = QObject::connect(document, &QTextDocument::documentLayoutChanged, &w, [&, document] {
                const QByteArray layout = document->documentLayout()->metaObject()->className();
                if (pressed || layout != "QTextDocumentLayout" || !QFile::exists(Split_TermsFile(work, 4))) return;
                pressed = true;
                pressStop(w, c.press);
            });
        };
        follow();
        QObject::connect(w.RichTextBox1View, &QTextEdit::textChanged, &w, follow);
        testsupport::BoxAnswerer answerer(c.answer);
        QTest::mouseClick(w.*c.run, Qt::LeftButton);

        ASSERT_TRUE(pressed);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        EXPECT_FALSE(w.gblnAbort);
        for (int part = 1; part <= 4; ++part)
            EXPECT_TRUE(QFile::exists(Split_OutputFile(work, part))) << "part " << part;
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(w.Command1->isEnabled());
    }
}

// A stop pressed while the part on show is joined back, before an unsplit run has begun its scan, ends
// that run at its first step: nothing is checked or added.
TEST(SplitWindow, AStopPressedWhileThePartsAreJoinedStopsTheUnsplitRun)
{
    struct Case {
        const char *name;
        QPushButton *DocumentWindow::*run;
        StopPress press;
    };
    const Case cases[] = {
        {"用語確認, Esc", &DocumentWindow::cmdIroWake, StopPress::Esc},
        {"用語確認, 中止", &DocumentWindow::cmdIroWake, StopPress::Click},
        {"訳語付与, Esc", &DocumentWindow::cmdYakugo, StopPress::Esc},
        {"訳語付与, 中止", &DocumentWindow::cmdYakugo, StopPress::Click},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SplitWindowFixture f;
        frmRichMode &w = f.w();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.cmdIroWake->click();
        ASSERT_TRUE(w.splitDocument().showsPart());
        // Another program turned splitting off behind the window's back.
        f.setIni("BUNKATU", "DEVSTRLEN", u"1"_s);
        f.config.loadDevStrLen();

        bool pressed = false;
        w.pump = [&] {
            if (pressed) return;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (!qobject_cast<frmMerge *>(widget) || !widget->isVisible()) continue;
                pressed = true;
                pressStop(w, c.press);
                return;
            }
        };
        (w.*c.run)->click();

        ASSERT_TRUE(pressed);
        EXPECT_TRUE(f.prompter.asked.empty());
        EXPECT_EQ(w.RichTextBox1.Text(), kDocument);
        EXPECT_EQ(w.vaSpread1.maxRows(), 0);
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(w.Command1->isEnabled());
    }
}

// Counts the confirmation windows (処理開始) that are shown.
class StartMesShown final : public QObject {
public:
    StartMesShown() { qApp->installEventFilter(this); }
    ~StartMesShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmStartMes *>(watched)) ++count;
        return false;
    }
};

// A stop pressed while the document is cut into parts, before 処理開始, is asked about while it is cut:
// Yes ends the run there, before the confirmation, with no part file left and the box holding the whole
// document; No lets the split go on, and the run checks every part.
TEST(SplitWindow, AStopPressedWhileTheDocumentIsCutEndsTheRunBeforeTheConfirmation)
{
    using Case = RunStopCase;
    const Case cases[] = {
        {"用語確認, Esc, Yes", &DocumentWindow::cmdIroWake, StopPress::Esc, BoxInput::click(QMessageBox::Yes), true},
        {"用語確認, 中止, Enter (Yes)", &DocumentWindow::cmdIroWake, StopPress::Click, BoxInput::press(Qt::Key_Return),
         true},
        {"用語確認, Esc, No: the split goes on", &DocumentWindow::cmdIroWake, StopPress::Esc,
         BoxInput::click(QMessageBox::No), false},
        {"用語確認, Esc in RTFファイル分割, the window in front, Yes", &DocumentWindow::cmdIroWake,
         StopPress::EscInProgress, BoxInput::click(QMessageBox::Yes), true},
        {"訳語付与, 中止, Yes", &DocumentWindow::cmdYakugo, StopPress::Click, BoxInput::click(QMessageBox::Yes), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        const QString work = f.workFolder();
        bool pressed = false;
        w.pump = [&] {
            // Part 1 is written and part 2 is being cut.
            if (pressed) return;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<frmMain *>(widget);
                if (!progress || !progress->isVisible() || progress->lbl1->text() != u"2"_s) continue;
                if (!QFile::exists(Split_InputFile(work, 1))) continue;
                pressed = true;
                pressStop(w, c.press);
                return;
            }
        };
        StartMesShown confirmations;
        testsupport::BoxAnswerer answerer(c.answer);
        QTest::mouseClick(w.*c.run, Qt::LeftButton);

        ASSERT_TRUE(pressed);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{Run_StopQuestion().text});
        EXPECT_EQ(w.splitDocument().mblnStopAll, c.stopsAll);
        EXPECT_EQ(confirmations.count, c.stopsAll ? 0 : 1) << "処理開始";
        EXPECT_FALSE(w.gblnAbort);
        EXPECT_FALSE(w.isRunning());
        if (c.stopsAll) {
            EXPECT_EQ(f.workFiles().filter(QRegularExpression(u"^[dts][0-9]"_s)), QStringList())
                << "a part file of the stopped split left";
            EXPECT_EQ(w.RichTextBox1.Text(), kDocument);
            EXPECT_FALSE(w.splitDocument().showsPart());
            EXPECT_EQ(w.cmbPara->count(), 0);
        } else {
            for (int part = 1; part <= 4; ++part)
                EXPECT_TRUE(QFile::exists(Split_OutputFile(work, part))) << "part " << part;
            EXPECT_EQ(w.cmbPara->count(), 4);
        }
    }
}

// The box of a later run over the same parts hears the first key or click, as a check without parts
// hears its own.
TEST(SplitWindow, TheLaterRunMessageHearsTheFirstRealKeyOrClick)
{
    const BoxInput inputs[] = {BoxInput::press(Qt::Key_Return), BoxInput::press(Qt::Key_Space),
                               BoxInput::press(Qt::Key_Escape), BoxInput::click(QMessageBox::Ok)};
    for (const BoxInput &input : inputs) {
        SCOPED_TRACE(input.button == QMessageBox::NoButton ? QTest::toString(input.key) : "a click on OK");
        RealBoxFixture f;
        frmRichMode &w = *f.window;
        QPushButton *checkButton = w.cmdIroWake;
        QTest::mouseClick(checkButton, Qt::LeftButton);
        ASSERT_EQ(w.cmbPara->count(), 4);
        testsupport::BoxAnswerer answerer(input);
        QTest::mouseClick(checkButton, Qt::LeftButton);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(f.boxes.asked,
                  QStringList{u"現在処理中の文書に対して再度処理を行います。前回の分割情報がそのまま保持されます。"_s});
        EXPECT_EQ(w.cmbPara->count(), 4);
        EXPECT_EQ(w.splitDocument().para.gvarSumHits, 8);
    }
}

}  // namespace
