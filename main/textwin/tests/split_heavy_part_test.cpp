// A part that the check made heavier than a document from outside may be: its marks are runs of their
// own, and a paragraph dense with hits holds two for each hit. The window reads the files it wrote itself
// back whatever they cost (the parts for the next check, the joined parts for the save), so that a
// checked document can always be checked again and saved; a file the user opens is still measured
// against the bound. The bound of the document box is made small here, so that a paragraph of a few
// hundred hits stands for one of a million.
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/startmes_answer.h"

#include "main/textwin/splitFiles.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"
#include "testsupport/realFileDialog.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

using namespace textwin_test;
using testsupport::BoxInput;

constexpr int kHits = 400;
const QString kHeavyOpenFailed = u"ファイルを開けませんでした。"_s;
const QString kLaterRun = u"現在処理中の文書に対して再度処理を行います。前回の分割情報がそのまま保持されます。"_s;

// One paragraph of hits, each followed by 、.
QString denseParagraph() { return QString(u"電圧、電流、"_s).repeated(kHits / 2); }

// The text window with 細かく分割, shown, the dense paragraph opened from dense.rtf, and its document
// box bounded a little above what the paragraph costs unchecked: a checked part costs more.
struct HeavyPartWindow : RealBoxWindow {
    QString document = file(u"dense.rtf"_s);
    int64_t bound = 0;
    StartMesAnswer confirm;

    HeavyPartWindow() : RealBoxWindow(u"6000"_s, SaveDialog::Real)
    {
        richtext::RichTextBox made;
        made.setText(denseParagraph());
        EXPECT_TRUE(made.SaveFile(document).ok);
        fileDialog.answers.push_back(document);
        EXPECT_EQ(window->mnuOpen_Click(), frmRichMode::FileStep::Done);
        showActive();
        bound = costShown(document) + (64 << 10);
        window->RichTextBox1.setMaxLoadMemory(bound);
    }
    static int64_t costShown(const QString &path)
    {
        return richtext::loadCostOf(testsupport::fileBytes(path), richtext::FileType::RTF).memoryBytes(true);
    }
    // 用語確認, clicked.
    void clickCheck() { QTest::mouseClick(window->cmdIroWake, Qt::LeftButton); }
    // ﾌｧｲﾙ, then entry, clicked in the menus.
    void click(QAction *entry)
    {
        QMenuBar *bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->mnuFile->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->mnuFile));
        QTest::mouseClick(window->mnuFile, Qt::LeftButton, {}, window->mnuFile->actionGeometry(entry).center());
    }
    // The check's output part, as heavy as the check made it: more than the bound lets a document cost.
    void expectPartBeyondTheBound()
    {
        const QString output = Split_OutputFile(workFolder(), 1);
        ASSERT_TRUE(QFileInfo::exists(output));
        ASSERT_GT(costShown(output), bound) << "the checked part must cost more than the bound";
    }
    // The document box as a check leaves it: the whole paragraph, every hit marked, a row a hit.
    void expectChecked()
    {
        EXPECT_EQ(window->RichTextBox1.Text(), denseParagraph());
        EXPECT_EQ(window->vaSpread1.maxRows(), kHits);
        window->RichTextBox1.select(denseParagraph().size() - 3, 2);
        EXPECT_EQ(window->RichTextBox1.SelColor(), QColor(0, 255, 255));
        EXPECT_EQ(window->RichTextBox1.SelUnderline(), true);
    }
};

TEST(SplitHeavyPart, ACheckedPartBeyondTheBoundIsCheckedAgain)
{
    HeavyPartWindow f;
    {
        testsupport::BoxAnswerer none(BoxInput::press(Qt::Key_Return));
        f.clickCheck();
        EXPECT_EQ(none.answered, QStringList{});
    }
    f.expectChecked();
    f.expectPartBeyondTheBound();

    testsupport::BoxAnswerer boxes(BoxInput::press(Qt::Key_Return));
    f.clickCheck();
    EXPECT_EQ(boxes.deaf, 0);
    EXPECT_EQ(boxes.answered, QStringList{kLaterRun}) << "and no 「" << kHeavyOpenFailed.toStdString() << "」";
    f.expectChecked();
    EXPECT_TRUE(QFileInfo::exists(Split_HitsFile(f.workFolder(), 1)));
    EXPECT_TRUE(QFileInfo::exists(Split_OutputFile(f.workFolder(), 1)));
}

TEST(SplitHeavyPart, ACheckedPartBeyondTheBoundIsSavedThroughTheSaveDialog)
{
    HeavyPartWindow f;
    f.clickCheck();
    f.expectChecked();
    f.expectPartBeyondTheBound();

    // The dialog offers dense.rtf: Enter, and はい to replace it.
    testsupport::FileDialogAnswerer dialog(Qt::Key_Return);
    testsupport::BoxAnswerer replace(BoxInput::click(QMessageBox::Yes));
    f.click(f.window->mnuSave);

    EXPECT_EQ(dialog.deaf, 0);
    EXPECT_EQ(dialog.offered, QStringList{u"dense.rtf"_s});
    ASSERT_EQ(replace.answered.size(), 1) << "only the question whether to replace dense.rtf";
    EXPECT_TRUE(replace.answered[0].contains(u"dense.rtf"_s)) << replace.answered[0].toStdString();
    f.expectChecked();
    EXPECT_FALSE(f.window->isDocumentChanged());
    EXPECT_TRUE(f.workFiles().filter(u".rtf"_s).isEmpty()) << "the part files went with the save";

    // The file holds the checked paragraph; a file from outside is still measured against the bound.
    richtext::RichTextBox saved;
    ASSERT_TRUE(saved.LoadFile(f.document).ok);
    EXPECT_EQ(saved.Text(), denseParagraph());
    saved.select(1, 1);
    EXPECT_EQ(saved.SelColor(), QColor(0, 255, 255));
    testsupport::BoxAnswerer refused(BoxInput::press(Qt::Key_Return));
    f.fileDialog.answers.push_back(f.document);
    f.click(f.window->mnuOpen);
    EXPECT_EQ(refused.answered, QStringList{kHeavyOpenFailed});
    ASSERT_EQ(refused.details.size(), 1);
    EXPECT_TRUE(refused.details[0].startsWith(f.document + u": 文書が大きすぎるため開けません。"_s))
        << refused.details[0].toStdString();
}

}  // namespace
