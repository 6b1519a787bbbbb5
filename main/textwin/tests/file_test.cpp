/*
 * Tests of the text window's file menu: opening, saving, exiting, the close box and the
 * occurrence-list files. FileFixture drives the window through a scripted file dialog and
 * prompter, each of which hands out queued answers in order, so every test queues its answers
 * before calling the handler that consumes them. Afterwards the tests check the text, the title,
 * gstrDocFile, the DOCPATH ini entry, the work files left in the folder and what the prompter was
 * asked. ShownWindow instead opens manual.txt, shows the window and drives the real menus with the
 * mouse, while BoxAnswerer and FileDialogAnswerer answer the toolkit's own boxes and dialogs.
 */
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/textwin_fixture.h"

#include "main/engine/listRows.h"
#include "platform/cp932/cp932.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"
#include "testsupport/realFileDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using namespace textwin_test;

const QString kDocument = u"電圧と電流。\r\n抵抗の電圧を測る。\r\n"_s;
const QString kOpenFailed = u"ファイルを開けませんでした。"_s;
const QString kSaveFailed = u"ファイルを保存できませんでした。"_s;
// Description and pattern pairs are separated by "|"; the real save dialog test expects only
// "テキストファイル (*.txt)" to be offered for manual.txt.
const QString kFilter = u"リッチテキストファイル(*.rtf)|*.rtf|テキストファイル (*.txt)|*.txt"_s;

struct FileFixture : WindowFixture {
    // The next dialog answers path (nullopt: cancelled).
    void answer(std::optional<QString> path) { fileDialog.answers.push_back(std::move(path)); }
    // The answer is queued before the click because mnuOpen_Click reads the dialog's answer during
    // the call.
    frmRichMode::FileStep open(const QString &path)
    {
        answer(path);
        return w().mnuOpen_Click();
    }
    frmRichMode::FileStep save(const QString &path)
    {
        answer(path);
        return w().mnuSave_Click();
    }
};

// fileName is a UTF-16 literal, turned into a QString with fromUtf16, and text is what the box
// must hold after the open.
struct KindCase {
    const char *name;
    const char16_t *fileName;
    QByteArray bytes;
    QString text;
};

// Only the last extension decides, so "a.rtf.txt" keeps its braces as text; the extension is
// matched without regard to case, and any other extension, such as ".doc", is read as plain text.
TEST(MnuOpen, TheNameDecidesRtfOrPlainText)
{
    const KindCase cases[] = {
        {"an .rtf file is RTF", u"a.rtf", "{\\rtf1\\ansi {\\b bold} plain\\par}", u"bold plain\r\n"_s},
        {"the extension in capitals is RTF too", u"b.RTF", "{\\rtf1 upper}", u"upper"_s},
        {"a.rtf.txt is plain text, braces and all", u"a.rtf.txt", "{\\rtf1 x}", u"{\\rtf1 x}"_s},
        {"a .doc is read as plain text", u"c.doc", "line 1\nline 2", u"line 1\r\nline 2"_s},
        {"plain text in code page 932", u"d.txt", QByteArray(cp932::fromUtf8("電圧\r\n").c_str()), u"電圧\r\n"_s},
        {"plain text in UTF-8", u"e.txt", QByteArray("電流と抵抗"), u"電流と抵抗"_s},
        {"an empty .rtf is an empty document", u"f.rtf", QByteArray(), QString()},
        {"an empty .txt is an empty document", u"g.txt", QByteArray(), QString()},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        FileFixture f;
        const QString path = f.file(QString::fromUtf16(c.fileName));
        testsupport::writeFile(path, c.bytes);
        // These non-zero values are set first so that open is shown to reset the list rows, the
        // hit count and the character count to zero.
        f.w().vaSpread1.setMaxRows(3);
        f.engine.glngHitCount = 4;
        f.w().glngTextChars = 9;
        ASSERT_EQ(f.open(path), frmRichMode::FileStep::Done);
        EXPECT_EQ(f.w().RichTextBox1.Text(), c.text);
        EXPECT_EQ(f.w().windowTitle(), u"テルマＱＶ５("_s + path + u')');
        EXPECT_EQ(f.w().gstrDocFile, path);
        // DOCPATH holds the folder of the last document, ending in a slash.
        EXPECT_EQ(f.ini("DOC", "DOCPATH"), f.folder.path() + u'/');
        EXPECT_EQ(f.w().glngTextChars, 0);
        EXPECT_EQ(f.engine.glngHitCount, 0);
        EXPECT_EQ(f.w().vaSpread1.maxRows(), 0);
        EXPECT_FALSE(f.w().isDocumentChanged());
        EXPECT_TRUE(f.prompter.asked.empty());
    }
}

TEST(MnuOpen, AsksInTheLastDocumentFolder)
{
    FileFixture f;
    f.setIni("DOC", "DOCPATH", u"/somewhere/docs/"_s);
    // A cancelled dialog ends the open at once, so only the request that was made is inspected.
    f.answer(std::nullopt);
    f.w().mnuOpen_Click();
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].kind, host::FileRequest::Kind::Open);
    EXPECT_EQ(f.fileDialog.requested[0].filter, kFilter);
    EXPECT_EQ(f.fileDialog.requested[0].folder, u"/somewhere/docs/"_s);
}

TEST(MnuOpen, RemovesThePartFilesButNotTheMerge)
{
    FileFixture f;
    const QString path = f.file(u"doc.txt"_s);
    testsupport::writeFile(path, "text");
    // Open removes the work copy and the part files (d, t, and s with .sp1 and .sp2), but leaves
    // Merge.rtf.
    f.makeWorkFiles({u"Work.rtf"_s, u"d1.rtf"_s, u"t3.rtf"_s, u"s2.sp1"_s, u"s2.sp2"_s, u"Merge.rtf"_s});
    ASSERT_EQ(f.open(path), frmRichMode::FileStep::Done);
    EXPECT_EQ(f.workFiles(), QStringList{u"Merge.rtf"_s});
}

TEST(MnuOpen, ACancelledDialogChangesNothing)
{
    FileFixture f;
    f.w().RichTextBox1.setText(kDocument);
    f.w().vaSpread1.setMaxRows(2);
    f.engine.glngHitCount = 2;
    f.makeWorkFiles({u"d1.rtf"_s});
    // Setting the text marks the document as changed, so open first asks whether to save it; this
    // No answers that question before the dialog is cancelled.
    f.prompter.answers.push_back(host::Answer::No);  // the text set is not saved
    f.answer(std::nullopt);
    EXPECT_EQ(f.w().mnuOpen_Click(), frmRichMode::FileStep::Cancelled);
    EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 2);
    EXPECT_EQ(f.engine.glngHitCount, 2);
    EXPECT_EQ(f.w().windowTitle(), u"テルマＱＶ５"_s);
    EXPECT_EQ(f.workFiles(), QStringList{u"d1.rtf"_s});
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
}

// While a document loads the window says so (a busy cursor, a line over the status labels) and takes
// only 中止 and Esc, which end the load with the window as it was.
TEST(MnuOpen, TheWindowShowsTheLoadAndEscStopsIt)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Esc pressed as the file is read" : "the load left alone");
        FileFixture f;
        f.w().show();
        f.w().RichTextBox1.setText(kDocument);
        const QString path = f.file(u"next.txt"_s);
        testsupport::writeFile(path, "next document\r\n");
        f.prompter.answers.push_back(host::Answer::No);  // the text set is not saved
        bool busyCursor = false, statusLine = false, stopOn = false;
        // pump runs while the load is in progress. busyCursor and stopOn keep the reading from the
        // last call, while statusLine stays true once the label has been seen; with stop, Esc is
        // sent to the view from inside the load.
        f.w().pump = [&] {
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            for (QLabel *label : f.w().Picture2->findChildren<QLabel *>())
                statusLine = statusLine || (label->isVisible() && label->text() == u"文書を読み込んでいます..."_s);
            stopOn = f.w().Command1->isEnabled();
            if (stop) QTest::keyClick(f.w().RichTextBox1View, Qt::Key_Escape);
        };
        // An Esc during the load gives Cancelled and leaves both the old text and the old title.
        EXPECT_EQ(f.open(path), stop ? frmRichMode::FileStep::Cancelled : frmRichMode::FileStep::Done);
        EXPECT_TRUE(busyCursor);
        EXPECT_TRUE(statusLine);
        EXPECT_TRUE(stopOn);
        EXPECT_EQ(f.w().RichTextBox1.Text(), stop ? kDocument : u"next document\r\n"_s);
        EXPECT_EQ(f.w().windowTitle(), stop ? u"テルマＱＶ５"_s : u"テルマＱＶ５("_s + path + u')');
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
        // The window is itself again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(f.w().Command1->isEnabled());
        for (QLabel *label : f.w().Picture2->findChildren<QLabel *>())
            EXPECT_NE(label->text(), u"文書を読み込んでいます..."_s);
    }
}

TEST(MnuOpen, AFileThatCannotBeReadKeepsTheDocument)
{
    const struct {
        const char *name;
        const char16_t *fileName;
        // The missing-file and folder cases write no bytes; for the folder case, a directory is
        // made at the path instead.
        QByteArray bytes;  // empty: no file
        const char16_t *reason;
    } cases[] = {{"a missing file", u"missing.txt", {}, u"ファイルが見つかりません。"},
                 {"an .rtf that is no RTF", u"fake.rtf", "just text", u"RTFファイルではありません。"},
                 {"a folder", u"folder.rtf", {}, u"ファイルではなくフォルダーです。"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FileFixture f;
        f.w().RichTextBox1.setText(kDocument);
        const QString path = f.file(QString::fromUtf16(c.fileName));
        if (!c.bytes.isEmpty()) testsupport::writeFile(path, c.bytes);
        if (QString::fromUtf16(c.fileName) == u"folder.rtf") QDir().mkpath(path);
        // No answers the save question for the changed text, and Ok closes the error box.
        f.prompter.answers = {host::Answer::No, host::Answer::Ok};  // the text set is not saved
        EXPECT_EQ(f.open(path), frmRichMode::FileStep::Failed);
        ASSERT_EQ(f.prompter.asked.size(), 2u);
        // The detail is checked separately against path + ": " + reason, so that a mismatch shows
        // the reason text itself.
        const QString reason = f.prompter.asked[1].detail;
        EXPECT_EQ(f.prompter.asked[1],
                  (host::Message{kOpenFailed, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok, reason}));
        EXPECT_EQ(reason, path + u": "_s + QString::fromUtf16(c.reason));  // the box's reason, under the message
        EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
        EXPECT_EQ(f.w().windowTitle(), u"テルマＱＶ５"_s);
    }
}

// The text window shown on manual.txt, opened from the test's folder, its message boxes the toolkit's
// own, answered by real input.
struct ShownWindow : RealBoxWindow {
    QString document = file(u"manual.txt"_s);

    // Every ShownWindow starts with manual.txt opened through mnuOpen_Click, unchanged and named
    // in the title, and only then is the window shown active.
    explicit ShownWindow(SaveDialog save = SaveDialog::Scripted) : RealBoxWindow(u"1"_s, save)
    {
        testsupport::writeFile(document, kDocument.toUtf8());
        fileDialog.answers.push_back(document);
        EXPECT_EQ(window->mnuOpen_Click(), frmRichMode::FileStep::Done);
        showActive();
    }

    // ﾌｧｲﾙ, then entry, clicked in the menus.
    void click(QAction *entry)
    {
        QMenuBar *bar = window->menuBar();
        // The menu title is clicked at the centre of its action's geometry; the wait for the popup
        // to be exposed is needed before its entries have a geometry that can be clicked.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->mnuFile->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->mnuFile));
        QTest::mouseClick(window->mnuFile, Qt::LeftButton, {}, window->mnuFile->actionGeometry(entry).center());
    }
    // ﾌｧｲﾙを開く clicked; the file dialog answers path.
    void clickOpen(const QString &path)
    {
        fileDialog.answers.push_back(path);
        click(window->mnuOpen);
    }
    // Types text at the start of the document, as the user's keys.
    void typeAtStart(const QString &text)
    {
        window->RichTextBox1.setSelStart(0);
        window->RichTextBox1View->showBoxSelection();
        QTest::keyClicks(window->RichTextBox1View, text);
    }
};

// A document that would take more memory than a document may is refused before it is loaded: a real
// box says that the file could not be opened and, under it, why; the window keeps its document.
TEST(MnuOpen, ADocumentTooLargeForMemoryIsRefusedWithItsReason)
{
    const struct {
        const char *name;
        const char16_t *fileName;
        QByteArray bytes;
    } cases[] = {
        {"an RTF of 2.4 million bold runs", u"bold.rtf", "{\\rtf1 " + QByteArray("{\\b x}y").repeated(1200000) + "}"},
        {"a text of one 6 MB line, which the window would lay out whole", u"line.txt", QByteArray(6 << 20, 'a')},
        {"a colour table of 30 MB of bare entries", u"colors.rtf",
         "{\\rtf1{\\colortbl" + QByteArray(30 << 20, ';') + "}x}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShownWindow f;
        const QString path = f.file(QString::fromUtf16(c.fileName));
        testsupport::writeFile(path, c.bytes);
        // The answerer presses Return on the box that the open brings up; answered holds the
        // message text and details the text shown under it.
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        f.clickOpen(path);

        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, QStringList{kOpenFailed});
        ASSERT_EQ(answerer.details.size(), 1);
        EXPECT_TRUE(answerer.details[0].startsWith(path + u": 文書が大きすぎるため開けません。"_s))
            << answerer.details[0].toStdString();
        EXPECT_TRUE(answerer.details[0].endsWith(u"1つの文書に使えるのは512MBまでです。"_s))
            << answerer.details[0].toStdString();
        // The refused file leaves manual.txt as the document, both in the box and in the title.
        EXPECT_EQ(f.window->RichTextBox1.Text(), kDocument);
        EXPECT_EQ(f.window->windowTitle(), u"テルマＱＶ５("_s + f.document + u')');
    }
}

// Opening another document over a changed one asks first, as closing does: はい saves and then opens,
// いいえ opens, キャンセル keeps the window as it was. The colours of a check are a change too.
TEST(MnuOpen, AChangedDocumentIsOfferedForSavingFirst)
{
    enum class Change { None, Typed, Checked };
    const struct {
        const char *name;
        Change change;
        std::optional<QMessageBox::StandardButton> answer;  // none: no question
        std::optional<QString> saveAs;                      // the save dialog's answer, when one is shown
        bool opens;
    } cases[] = {
        {"unchanged: opens without a question", Change::None, {}, {}, true},
        {"typed, キャンセル: stays as it was", Change::Typed, QMessageBox::Cancel, {}, false},
        {"typed, いいえ: opens", Change::Typed, QMessageBox::No, {}, true},
        {"typed, はい: saves, then opens", Change::Typed, QMessageBox::Yes, u"saved.txt"_s, true},
        {"typed, はい, save dialog cancelled: stays", Change::Typed, QMessageBox::Yes, std::nullopt, false},
        {"checked, キャンセル: stays", Change::Checked, QMessageBox::Cancel, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ShownWindow f;
        const QString other = f.file(u"other.txt"_s);
        testsupport::writeFile(other, "抵抗");
        if (c.change == Change::Typed) f.typeAtStart(u"X"_s);
        // Clicking cmdIroWake runs the term check, whose colours count as a change to the
        // document.
        if (c.change == Change::Checked) QTest::mouseClick(f.window->cmdIroWake, Qt::LeftButton);
        const QString before = f.window->RichTextBox1.Text();
        const int32_t rows = f.window->vaSpread1.maxRows();
        // A save dialog appears only after はい, so an answer is queued for it only then, with
        // nullopt cancelling it. Because this answer is queued first, the save dialog takes it
        // ahead of other.txt.
        if (c.answer == QMessageBox::Yes)
            f.fileDialog.answers.push_back(c.saveAs ? std::optional<QString>(f.file(*c.saveAs)) : std::nullopt);

        // When no question is expected, Ok is handed to the answerer, but no box appears, so
        // answered stays empty.
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::click(c.answer.value_or(QMessageBox::Ok)));
        f.clickOpen(other);

        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, c.answer ? QStringList{u"文書を保存しますか？"_s} : QStringList{});
        if (c.saveAs) {
            EXPECT_EQ(testsupport::fileText(f.file(*c.saveAs)), before);
        }
        if (c.opens) {
            EXPECT_EQ(f.window->RichTextBox1.Text(), u"抵抗"_s);
            EXPECT_EQ(f.window->windowTitle(), u"テルマＱＶ５("_s + other + u')');
            continue;
        }
        EXPECT_EQ(f.window->RichTextBox1.Text(), before);
        EXPECT_EQ(f.window->vaSpread1.maxRows(), rows);
        EXPECT_EQ(f.window->windowTitle(), u"テルマＱＶ５("_s + f.document + u')');
        EXPECT_TRUE(f.window->isDocumentChanged());
        // The other.txt answer is still queued, which shows the open dialog never consumed it.
        EXPECT_EQ(f.fileDialog.answers.size(), 1u) << "the open dialog was not shown";
    }
}

TEST(MnuSave, RoundTripsTheCheckedDocumentAsRtf)
{
    FileFixture f;
    f.w().RichTextBox1.setText(kDocument);
    // The term check before saving gives the RTF its colours, and the four list rows kept below
    // come from that check.
    f.w().cmdIroWake_Click();
    f.makeWorkFiles({u"Work.rtf"_s, u"s1.sp1"_s});
    const QString path = f.file(u"checked.rtf"_s);
    ASSERT_EQ(f.save(path), frmRichMode::FileStep::Done);
    EXPECT_EQ(f.w().windowTitle(), u"テルマＱＶ５("_s + path + u')');
    EXPECT_EQ(f.ini("DOC", "DOCPATH"), f.folder.path() + u'/');
    EXPECT_TRUE(testsupport::fileBytes(path).startsWith("{\\rtf1"));
    // Saving removes the work copy and the part files, while the lists in the window stay.
    EXPECT_TRUE(f.workFiles().isEmpty());
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 4);  // the lists stay
    EXPECT_FALSE(f.w().isDocumentChanged());
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].kind, host::FileRequest::Kind::Save);
    EXPECT_EQ(f.fileDialog.requested[0].filter, kFilter);

    FileFixture again;
    ASSERT_EQ(again.open(path), frmRichMode::FileStep::Done);
    EXPECT_EQ(again.w().RichTextBox1.Text(), kDocument);
    // In kDocument, index 11 is the second 電 (電0 圧1 と2 電3 流4 。5 \r6 \n7 抵8 抗9 の10 電11), so
    // select(11,2) is the second 電圧, which must be cyan and underlined; select(2,1) is と, which
    // stays black.
    again.w().RichTextBox1.select(11, 2);
    EXPECT_EQ(again.w().RichTextBox1.SelColor(), QColor(0, 255, 255));
    EXPECT_EQ(again.w().RichTextBox1.SelUnderline(), true);
    again.w().RichTextBox1.select(2, 1);
    EXPECT_EQ(again.w().RichTextBox1.SelColor(), QColor(0, 0, 0));
}

// The save dialog offers the document's own name under the filter that takes it: Enter and はい on the
// replace question write the document over itself, and the RTF document of the same name beside it
// keeps every byte.
TEST(MnuSave, TheDialogOffersTheDocumentsOwnNameAndLeavesItsNeighbour)
{
    ShownWindow f(ShownWindow::SaveDialog::Real);
    const QString neighbour = f.file(u"manual.rtf"_s);
    const QByteArray other = "{\\rtf1 another document\\par}";
    testsupport::writeFile(neighbour, other);
    f.typeAtStart(u"X"_s);

    // The real dialog is answered with Return, accepting the name it offers; Yes answers the
    // question about replacing the existing manual.txt.
    testsupport::FileDialogAnswerer dialog(Qt::Key_Return);
    testsupport::BoxAnswerer replace(testsupport::BoxInput::click(QMessageBox::Yes));
    f.click(f.window->mnuSave);

    EXPECT_EQ(dialog.deaf, 0);
    // Only the txt filter is listed, since manual.txt is a text document; the neighbouring
    // manual.rtf must keep every byte.
    EXPECT_EQ(dialog.offered, QStringList{u"manual.txt"_s});
    EXPECT_EQ(dialog.filters, QStringList{u"テキストファイル (*.txt)"_s});
    ASSERT_EQ(replace.answered.size(), 1);
    EXPECT_TRUE(replace.answered[0].contains(u"manual.txt"_s)) << replace.answered[0].toStdString();
    EXPECT_EQ(testsupport::fileBytes(neighbour), other);
    EXPECT_EQ(testsupport::fileText(f.document), u"X"_s + kDocument);
    EXPECT_EQ(f.window->windowTitle(), u"テルマＱＶ５("_s + f.document + u')');
}

TEST(MnuSave, ANameWithoutExtensionIsPlainTextUnderThatName)
{
    FileFixture f;
    f.w().RichTextBox1.setText(kDocument);
    const QString path = f.file(u"notes"_s);
    ASSERT_EQ(f.save(path), frmRichMode::FileStep::Done);
    // A name without an extension is written as plain text in code page 932, under exactly that
    // name.
    EXPECT_EQ(testsupport::fileBytes(path), QByteArray(cp932::fromUtf8(kDocument.toStdString()).c_str()));
    EXPECT_FALSE(QFileInfo::exists(path + u".txt"_s));
}

TEST(MnuSave, AnUnchangedTextFileSavesByteForByte)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8 with LF line ends", kDocument.toUtf8().replace("\r\n", "\n")},
        {"code page 932 with CR LF line ends", QByteArray(cp932::fromUtf8(kDocument.toStdString()).c_str())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileFixture f;
        const QString path = f.openFile(u"doc.txt"_s, c.bytes);
        const QString copy = f.file(u"copy.txt"_s);
        ASSERT_EQ(f.w().gstrDocFile, path);
        EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
        f.answer(copy);
        // The save here goes through the menu action's trigger rather than mnuSave_Click, and asks
        // nothing.
        f.w().mnuSave->trigger();
        ASSERT_EQ(f.w().gstrDocFile, copy);
        EXPECT_EQ(testsupport::fileBytes(copy), c.bytes);
        EXPECT_TRUE(f.prompter.asked.empty());
    }
}

TEST(MnuSave, AFailedWriteKeepsTheOldFileAndTheCaption)
{
    FileFixture f;
    f.w().RichTextBox1.setText(kDocument);
    // The folder does not exist, so the write fails, and the system's reason appears in the
    // message detail.
    const QString path = f.file(u"no-such-folder/doc.rtf"_s);
    EXPECT_EQ(f.save(path), frmRichMode::FileStep::Failed);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0], (host::Message{kSaveFailed, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok,
                                                  path + u": No such file or directory"_s}))
        << "the system's reason goes with the message";
    EXPECT_EQ(f.w().windowTitle(), u"テルマＱＶ５"_s);
    // After the failure, the document stays unnamed and changed.
    EXPECT_TRUE(f.w().gstrDocFile.isEmpty());
    EXPECT_TRUE(f.w().isDocumentChanged());
}

struct CloseCase {
    const char *name;
    // The prompter consumes answers in order; the extra Ok closes the error box of a failed save.
    std::vector<host::Answer> answers;
    std::optional<QString> saveAs;  // the save dialog's answer, when one is shown
    bool closes;
};

TEST(MnuExit, AsksToSaveAndClosesOnlyWhenNothingIsLost)
{
    const CloseCase cases[] = {
        {"Yes and a saved document closes", {host::Answer::Yes}, u"saved.rtf"_s, true},
        {"Yes and a cancelled save stays open", {host::Answer::Yes}, std::nullopt, false},
        {"Yes and a failed save stays open", {host::Answer::Yes, host::Answer::Ok}, u"no/such/folder.rtf"_s, false},
        {"No closes without saving", {host::Answer::No}, {}, true},
        {"Cancel stays open", {host::Answer::Cancel}, {}, false},
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        FileFixture f;
        f.w().RichTextBox1.setText(kDocument);
        f.makeWorkFiles({u"Work.rtf"_s, u"s1.sp1"_s});
        int unloaded = 0;
        QObject::connect(f.window.get(), &frmRichMode::unloaded, [&] { ++unloaded; });
        f.prompter.answers.assign(c.answers.begin(), c.answers.end());
        // A path is queued when the save should go ahead, and nullopt when Yes is answered without
        // a path, to cancel the dialog; No and Cancel show no dialog, so nothing is queued.
        if (c.saveAs)
            f.answer(f.file(*c.saveAs));
        else if (c.answers.front() == host::Answer::Yes)
            f.answer(std::nullopt);

        f.w().mnuExit_Click();
        ASSERT_GE(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0], (host::Message{u"文書を保存しますか？"_s, QString(), host::Icon::Question,
                                                      host::Buttons::YesNoCancel}));
        // unloaded counts the window's unload signals; a window that closes has its text cleared
        // and its Work.rtf removed.
        EXPECT_EQ(unloaded, c.closes ? 1 : 0);
        if (c.closes) {
            EXPECT_TRUE(f.w().RichTextBox1.Text().isEmpty());
            EXPECT_FALSE(f.workFiles().contains(u"Work.rtf"_s));
        } else {
            EXPECT_EQ(f.w().RichTextBox1.Text(), kDocument);
        }
    }
}

TEST(CloseBox, AsksOnlyForAChangedDocument)
{
    FileFixture f;
    const QString path = f.file(u"doc.txt"_s);
    testsupport::writeFile(path, "電圧");
    ASSERT_EQ(f.open(path), frmRichMode::FileStep::Done);
    f.makeWorkFiles({u"Work.rtf"_s, u"s1.sp1"_s});
    int unloaded = 0;
    QObject::connect(f.window.get(), &frmRichMode::unloaded, [&] { ++unloaded; });

    f.w().RichTextBox1.select(0, 1);
    // Making the first character bold is a change, so close asks, and Cancel makes close() return
    // false.
    f.w().RichTextBox1.setSelBold(true);
    f.prompter.answers = {host::Answer::Cancel};
    EXPECT_FALSE(f.w().close());
    EXPECT_EQ(unloaded, 0);
    ASSERT_EQ(f.prompter.asked.size(), 1u);

    // Saved, the document closes without a question; the work copy goes, the other parts stay.
    ASSERT_EQ(f.save(path), frmRichMode::FileStep::Done);
    // The save removed the work files, so they are made again to show that a close without a
    // question removes only Work.rtf and keeps s1.sp1.
    f.makeWorkFiles({u"Work.rtf"_s, u"s1.sp1"_s});
    EXPECT_TRUE(f.w().close());
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.workFiles(), QStringList{u"s1.sp1"_s});
}

TEST(MnuSprFiles, KeepTheOccurrenceListBesideTheDocument)
{
    FileFixture f;
    f.w().RichTextBox1.setText(kDocument);
    f.w().cmdIroWake_Click();
    const QString path = f.file(u"kept.rtf"_s);
    f.answer(path);
    ASSERT_EQ(f.w().mnuSprSave_Click(), frmRichMode::FileStep::Done);
    // The occurrence lists are written beside the document, under its base name with the .ss3
    // extension.
    EXPECT_TRUE(QFileInfo::exists(f.file(u"kept.ss3"_s)));

    FileFixture again;
    again.answer(path);
    // A fresh window opening kept.rtf through mnuSprOpen_Click gets both lists back, 4 and 3 rows,
    // without a question.
    ASSERT_EQ(again.w().mnuSprOpen_Click(), frmRichMode::FileStep::Done);
    EXPECT_EQ(again.w().vaSpread1.maxRows(), 4);
    EXPECT_EQ(again.w().vaSpread2.maxRows(), 3);
    EXPECT_TRUE(again.prompter.asked.empty());

    FileFixture missing;
    const QString other = missing.file(u"other.txt"_s);
    testsupport::writeFile(other, "電圧");
    missing.answer(other);
    // other.txt has no .ss3 beside it, so the open reports failure with a message; the document
    // text is still loaded.
    EXPECT_EQ(missing.w().mnuSprOpen_Click(), frmRichMode::FileStep::Failed);
    ASSERT_EQ(missing.prompter.asked.size(), 1u);
    EXPECT_EQ(missing.prompter.asked[0].text, u"ﾋｯﾄ情報を付けてﾌｧｲﾙの開くに失敗しました。"_s);
    EXPECT_EQ(missing.w().RichTextBox1.Text(), u"電圧"_s);
}

}  // namespace
