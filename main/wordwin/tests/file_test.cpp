// The Word window's document commands: open (the question first, a refused file keeping the document),
// save as (.docx, and .doc through a converter), close with its question, the format menu, and the
// tools, help and About entries.
#include "main/wordwin/tests/wordwin_window_fixture.h"

#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "main/wordwin/frmWordModeMenus.h"
#include "platform/wordlayer/converter.h"
#include "platform/wordlayer/view/documentview.h"
#include "testsupport/base/fake_office.h"
#include "testsupport/base/unwritable.h"
#include "testsupport/docx_files.h"
#include "testsupport/heavy_docx.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"
#include "testsupport/realFileDialog.h"
#include "testsupport/word_state.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <functional>

namespace {

using namespace wordwin_test;
using FileStep = frmWordMode::FileStep;

const QString kFilter = u"Word文章(*.docx)|*.docx|Word文章(*.doc)|*.doc"_s;

// In place of the office suite: the "converted" file is a copy under the other extension, so a .doc
// written through it opens again through it.
class CopyConverter final : public wordlayer::DocConverter {
public:
    bool available() const override { return true; }
    wordlayer::Conversion convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                                  const wordlayer::ConversionWait &) override
    {
        ++conversions;
        const QString target = outputFolder + u'/' + QFileInfo(source).completeBaseName() + u'.' + toExtension;
        QFile::remove(target);
        return {QFile::copy(source, target) ? target : QString(), QString()};
    }
    int conversions = 0;
};

class NoConverter final : public wordlayer::DocConverter {
public:
    bool available() const override { return false; }
    wordlayer::Conversion convert(const QString &, const QString &, const QString &,
                                  const wordlayer::ConversionWait &) override
    {
        return {};
    }
};

// The office suite failing in its own way: no file, and its words.
class FailingConverter final : public wordlayer::DocConverter {
public:
    explicit FailingConverter(QString why) : why_(std::move(why)) {}
    bool available() const override { return true; }
    wordlayer::Conversion convert(const QString &, const QString &, const QString &,
                                  const wordlayer::ConversionWait &) override
    {
        return {QString(), why_};
    }

private:
    QString why_;
};

// Counts the events of one type that reach the object it filters.
class EventCounter final : public QObject {
public:
    EventCounter(QEvent::Type type, int &count) : type_(type), count_(count) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_) ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int &count_;
};

// A conversion of tens of seconds: asks the window's wait at every step until it is stopped, for at most
// kSteps steps (so that a wait that never stops fails the test instead of hanging it), then copies.
class SlowConverter final : public wordlayer::DocConverter {
public:
    static constexpr int kSteps = 500;
    bool available() const override { return true; }
    wordlayer::Conversion convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                                  const wordlayer::ConversionWait &wait) override
    {
        for (int step = 0; step < kSteps; ++step) {
            if (!wait(step * 10)) {
                stopped = true;
                return {};
            }
            QThread::msleep(10);
        }
        const QString target = outputFolder + u'/' + QFileInfo(source).completeBaseName() + u'.' + toExtension;
        return {QFile::copy(source, target) ? target : QString(), QString()};
    }
    bool stopped = false;
};

std::optional<QRgb> colourAt(wordlayer::Document &doc, int p) { return doc.range(p, p + 1).copy().formatAt(0).color; }

// ﾌｧｲﾙ opened with Alt+F and the entry of the given accelerator chosen in it, as a user does.
void chooseInFileMenu(QWidget &w, Qt::Key entry)
{
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_TRUE(qobject_cast<QMenu *>(menu));
    QTest::keyClick(menu, entry);
}

// --- open ---

TEST(FrmWordModeOpen, CancelChangesNothing)
{
    WindowFixture f;
    f.w().cmdIroWake->click();
    const int32_t rows = f.w().vaSpread1.maxRows();
    f.prompter.answers.push_back(host::Answer::No);  // the check's colours changed the document
    EXPECT_EQ(f.w().mnuOpen_Click(), FileStep::Cancelled);
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].kind, host::FileRequest::Kind::Open);
    EXPECT_EQ(f.fileDialog.requested[0].filter, kFilter);
    EXPECT_EQ(f.ini("DOC", "DOCPATH"), u""_s);  // read, and written empty when missing
    EXPECT_EQ(f.w().vaSpread1.maxRows(), rows);
    EXPECT_EQ(f.w().gobjWordDoc.path(), f.document);
}

TEST(FrmWordModeOpen, AFileInAnotherFolderReloadsTheWindow)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.cmdIroWake->click();
    ASSERT_GT(w.vaSpread1.maxRows(), 0);
    QDir().mkpath(f.file(u"other"_s));
    const QString other = f.file(u"other/表.docx"_s);
    QFile::copy(fixturePath(), other);
    f.setIni("FLG", "YAKUGOFLG", u"置換表示"_s);  // the reload reads the settings again

    f.prompter.answers.push_back(host::Answer::No);
    f.fileDialog.answers.push_back(other);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Done);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
    EXPECT_EQ(f.prompter.asked[0].buttons, host::Buttons::YesNoCancel);
    EXPECT_EQ(w.gobjWordDoc.path(), other);
    EXPECT_FALSE(w.gobjWordDoc.isModified());
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + other + u')');
    EXPECT_EQ(f.services.gstrWordDoc, other);
    EXPECT_EQ(w.gstrDocFile, other);
    EXPECT_EQ(w.glngTextChars, 0);
    EXPECT_EQ(f.engine.glngHitCount, 0);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.vaSpread2.maxRows(), 0);
    EXPECT_EQ(w.Label4->text(), u"置換表示"_s);
    EXPECT_EQ(f.ini("DOC", "DOCPATH"), f.file(u"other/"_s));
    // The next dialog starts there; the original file was left as it was.
    w.mnuSave_Click();
    EXPECT_EQ(f.fileDialog.requested.back().folder, f.file(u"other/"_s));
    EXPECT_EQ(f.fileDialog.requested.back().fileName, u"表.docx"_s);
    wordlayer::Document original;
    ASSERT_EQ(original.open(f.document), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(colourAt(original, 24), std::nullopt);
}

TEST(FrmWordModeOpen, ARefusedFileKeepsTheDocumentAndItsLists)
{
    const struct {
        const char *name;
        const char *content;  // nullptr: no file
        const char16_t *fileName;
        bool withoutConverter;
    } cases[] = {
        {"no Word document", "plain text", u"text.docx", false},
        {"no such file", nullptr, u"gone.docx", false},
        {".doc without the converter", "old", u"old.doc", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        frmWordMode &w = f.w();
        if (c.withoutConverter) w.gobjWordDoc.setConverter(std::make_shared<NoConverter>());
        w.cmdIroWake->click();
        const int32_t rows = w.vaSpread1.maxRows();
        const QString title = w.windowTitle();
        const QString path = f.file(QString::fromUtf16(c.fileName));
        if (c.content) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(c.content);
        }
        f.prompter.answers.push_back(host::Answer::No);
        f.fileDialog.answers.push_back(path);
        EXPECT_EQ(w.mnuOpen_Click(), FileStep::Failed);
        ASSERT_EQ(f.prompter.asked.size(), 2u);
        EXPECT_EQ(f.prompter.asked[1].text, u"ファイルを開けませんでした。"_s);
        EXPECT_EQ(f.prompter.asked[1].icon, host::Icon::Error);
        EXPECT_EQ(f.prompter.asked[1].title, u"メッセージ"_s);
        EXPECT_FALSE(f.prompter.asked[1].detail.isEmpty());
        EXPECT_EQ(w.gobjWordDoc.path(), f.document);
        EXPECT_TRUE(w.gobjWordDoc.isModified());
        EXPECT_EQ(w.vaSpread1.maxRows(), rows);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(f.services.gstrWordDoc, f.document);
        EXPECT_EQ(f.ini("DOC", "DOCPATH"), u""_s);
    }
}

// A check whose marks and rows pass the memory of its document stops there and is undone, and the window
// says so in a real message box: 4,000 paragraphs of 100 α against a dictionary of α, opened through the
// file menu within 48 MB, 用語確認 clicked, the box answered with Return. The document is as it was, the
// lists are empty, the pane shows it as before with the same scroll range; a part of it selected is
// then checked.
TEST(FrmWordModeFile, ACheckPastTheMemoryOfItsDocumentIsUndoneAndSaysSo)
{
    static const engine_test::Dictionary letters({engine_test::Entry(u"α"_s, u"alpha"_s)});
    RealBoxWindow shown([&](Program &p) { p.setIni("DIC", "DICNAME", letters.path()); });
    Program &program = shown.program;
    frmWordMode &w = shown.w;
    w.gobjWordDoc.setMaxMemoryBytes(48 << 20);
    ASSERT_TRUE(shown.showActive());

    const QString letterDocument = program.file(u"letters.docx"_s);
    ASSERT_TRUE(testsupport::writeDocx(
        letterDocument, (u"<w:p><w:r><w:t>"_s + QString(100, u'α') + u"</w:t></w:r></w:p>"_s).repeated(4'000)));
    program.fileDialog.answers.push_back(letterDocument);
    testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
    ASSERT_NO_FATAL_FAILURE(chooseInFileMenu(w, Qt::Key_O));
    ASSERT_EQ(w.gobjWordDoc.path(), letterDocument);
    const testsupport::WordState before = testsupport::wordStateOf(w.gobjWordDoc);
    QApplication::processEvents();
    const QImage pane = w.WebBrowser1->grab().toImage();
    const int range = w.WebBrowser1->verticalScrollBar()->maximum();

    QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);
    EXPECT_EQ(answerer.deaf, 0);
    EXPECT_EQ(answerer.answered, QStringList{u"文書が大きすぎるため用語確認できません。"_s});
    ASSERT_EQ(answerer.details.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(
            u"^この文書の用語確認には48MBを超えるメモリーが要ります（開いた文書が\\d+MB、"
            u"色分けと一覧は\\d+MBに達したところで止めました）。1つの文書に使えるのは48MBまでです。文書は確認の前のままです。"
            u"文書の一部を選択すれば、その範囲だけを確認できます。$"_s)
            .match(answerer.details[0])
            .hasMatch())
        << answerer.details[0].toStdString();
    EXPECT_TRUE(testsupport::wordStateOf(w.gobjWordDoc) == before);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.vaSpread2.maxRows(), 0);
    EXPECT_FALSE(w.gobjWordDoc.isModified());
    QApplication::processEvents();
    EXPECT_EQ(w.WebBrowser1->grab().toImage(), pane);
    EXPECT_EQ(w.WebBrowser1->verticalScrollBar()->maximum(), range);

    w.gobjWordDoc.range(0, 5'050).select();  // the first 50 paragraphs
    QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);
    EXPECT_EQ(answerer.answered.size(), 1) << answerer.answered.join(u'\n').toStdString();
    EXPECT_EQ(w.vaSpread1.maxRows(), 5'000);
}

// Every part of a document counts against the memory of one document, read and parsed alike: the
// hostile shapes at a small size, against a bound lowered in proportion, opened through the menu's keys.
// A refused one says where it passed the bound in the real box, answered with Return, and the document
// shown stays; one within the bound opens and is checked by a click on 用語確認.
TEST(FrmWordModeFile, HeavyDocumentsAreRefusedWhereTheyPassTheBoundOrChecked)
{
    constexpr qint64 kMb = 1 << 20;
    const struct {
        const char *name;
        std::function<bool(const QString &)> write;
        qint64 limit;
        QString passedAt;  // empty: opened and checked
    } cases[] = {
        {"a styles part of 2 M empty elements",
         [](const QString &p) { return testsupport::writeEmptyStylesDocx(p, 2'000'000); }, 64 * kMb,
         u"word/styles.xml を読むところで超えました"_s},
        {"a part of 16 MB of zeros",
         [](const QString &p) { return testsupport::writeZerosBesideMainDocx(p, 16 * kMb); }, 12 * kMb,
         u"word/media/zeros.bin を展開するところで超えました"_s},
        {"2 M attributes on one paragraph",
         [](const QString &p) { return testsupport::writeManyAttributesDocx(p, 2'000'000); }, 64 * kMb,
         u"word/document.xml を読むところで超えました"_s},
        {"50,000 field begins without an end, then 5,000 paragraphs",
         [](const QString &p) { return testsupport::writeUnclosedFieldsDocx(p, 50'000, 5'000); },
         32 * kMb,
         {}},
        {"a manual of 254 tables", [](const QString &p) { return testsupport::writeManualDocx(p, 1); }, 128 * kMb, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxWindow shown;
        Program &program = shown.program;
        frmWordMode &w = shown.w;
        w.gobjWordDoc.setMaxMemoryBytes(c.limit);
        ASSERT_TRUE(shown.showActive());

        const QString heavy = program.file(u"heavy.docx"_s);
        ASSERT_TRUE(c.write(heavy));
        program.fileDialog.answers.push_back(heavy);
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        ASSERT_NO_FATAL_FAILURE(chooseInFileMenu(w, Qt::Key_O));
        if (c.passedAt.isEmpty()) {
            EXPECT_TRUE(answerer.answered.isEmpty()) << answerer.details.join(u'\n').toStdString();
            EXPECT_EQ(w.gobjWordDoc.path(), heavy);
            QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);
            EXPECT_TRUE(answerer.answered.isEmpty()) << answerer.answered.join(u'\n').toStdString();
            EXPECT_EQ(w.glngTextChars, w.gobjWordDoc.characterCount());  // the whole document was checked
            continue;
        }
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, QStringList{u"ファイルを開けませんでした。"_s});
        ASSERT_EQ(answerer.details.size(), 1);
        const QString why = answerer.details[0];
        EXPECT_TRUE(why.startsWith(u"ファイルが大きすぎます。\n"_s)) << why.toStdString();
        EXPECT_TRUE(why.contains(c.passedAt)) << why.toStdString();
        EXPECT_TRUE(why.endsWith(u"1つの文書に使えるのは%1MBまでです。"_s.arg(c.limit / kMb))) << why.toStdString();
        EXPECT_EQ(w.gobjWordDoc.path(), program.document);
    }
}

TEST(FrmWordModeOpen, AChangedDocumentIsOfferedForSavingFirst)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    ASSERT_EQ(w.gobjWordDoc.typeText(0, 0, u"新"_s), wordlayer::PasteStatus::Ok);

    // Cancel: no dialog at all.
    f.prompter.answers.push_back(host::Answer::Cancel);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Cancelled);
    EXPECT_TRUE(f.fileDialog.requested.empty());

    // Yes, and the save dialog cancelled: no open either.
    f.prompter.answers.push_back(host::Answer::Yes);
    f.fileDialog.answers.push_back(std::nullopt);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Cancelled);
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].kind, host::FileRequest::Kind::Save);

    // Yes with a save: then the open dialog.
    const QString saved = f.file(u"saved.docx"_s);
    f.prompter.answers.push_back(host::Answer::Yes);
    f.fileDialog.answers = {saved, f.document};
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Done);
    ASSERT_EQ(f.fileDialog.requested.size(), 3u);
    EXPECT_EQ(f.fileDialog.requested[2].kind, host::FileRequest::Kind::Open);
    wordlayer::Document check;
    ASSERT_EQ(check.open(saved), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(check.range(0, 1).text(), u"新"_s);
    EXPECT_EQ(w.gobjWordDoc.range(0, 1).text(), u"電"_s);  // the file on disk, without the edit
}

// --- save as ---

TEST(FrmWordModeSave, SavesUnderANewNameAndReopensWithTheColours)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.cmdIroWake->click();
    QDir().mkpath(f.file(u"out"_s));
    const QString saved = f.file(u"out/結果.docx"_s);
    f.fileDialog.answers.push_back(saved);
    EXPECT_EQ(w.mnuSave_Click(), FileStep::Done);
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].filter, kFilter);
    EXPECT_EQ(f.fileDialog.requested[0].fileName, u"fixture.docx"_s);
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + saved + u')');
    EXPECT_EQ(w.gstrDocFile, saved);
    EXPECT_EQ(f.services.gstrWordDoc, f.document);  // the pane's document is not renamed
    EXPECT_EQ(f.ini("DOC", "DOCPATH"), f.file(u"out/"_s));
    EXPECT_FALSE(w.gobjWordDoc.isModified());
    EXPECT_EQ(w.vaSpread1.maxRows() > 0, true);  // the lists stay

    wordlayer::Document reopened;
    ASSERT_EQ(reopened.open(saved), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(reopened.range().text(), w.gobjWordDoc.range().text());
    EXPECT_EQ(colourAt(reopened, 24), colourAt(w.gobjWordDoc, 24));
    EXPECT_NE(colourAt(reopened, 24), std::nullopt);

    // Saved: the close box asks nothing.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_TRUE(f.prompter.asked.empty());
}

// Opening a .doc froze the window for the half minute of its conversion. Now the window repaints while
// the converter works, and 中止 in the box ends the conversion with the document shown kept.
TEST(FrmWordModeOpen, TheWindowLivesDuringAConversionAndStopEndsIt)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();
    auto converter = std::make_shared<SlowConverter>();
    w.gobjWordDoc.setConverter(converter);
    const QString old = f.file(u"古い.doc"_s);
    QFile::copy(f.document, old);

    int paints = 0;
    EventCounter counter(QEvent::Paint, paints);
    w.installEventFilter(&counter);
    QString boxText;
    QTimer::singleShot(50, &w, [&w] { w.update(); });
    QTimer::singleShot(300, &w, [&boxText] {
        auto *box = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!box) return;
        boxText = box->labelText();
        if (auto *stop = box->findChild<QPushButton *>()) QTest::mouseClick(stop, Qt::LeftButton);
    });
    f.fileDialog.answers.push_back(old);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Cancelled);
    EXPECT_TRUE(converter->stopped);
    EXPECT_EQ(boxText, u"文書を変換しています...\n経過時間 0:00"_s);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(w.gobjWordDoc.path(), f.document);
    EXPECT_EQ(w.windowTitle().contains(u"古い"_s), false);
}

// 中止 in the box, or the window closed meanwhile, ended only the office suite's launcher: its converter
// went on by itself and left its folders in the temporary folder, and a closed window unloaded under the
// conversion. Now nothing of the converter goes on, nothing is left, and the window closes afterwards.
TEST(FrmWordModeOpen, AStopOrACloseEndsTheWholeConverter)
{
    enum class Act { StopInBox, CloseWindow };
    const struct {
        const char *name;
        bool save;
        Act act;
    } cases[] = {
        {"open, 中止 in the box", false, Act::StopInBox},
        {"open, the window closed", false, Act::CloseWindow},
        {"save as .doc, 中止 in the box", true, Act::StopInBox},
        {"save as .doc, the window closed", true, Act::CloseWindow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        frmWordMode &w = f.w();
        w.show();
        testsupport::FakeOffice office;
        w.gobjWordDoc.setConverter(
            std::make_shared<wordlayer::SofficeConverter>(QString::fromStdString(office.program())));
        const QString doc = f.file(u"古い.doc"_s);
        if (!c.save) QFile::copy(f.document, doc);

        bool acted = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (acted || !box || !office.converterStarted()) return;
            acted = true;
            if (c.act == Act::StopInBox)
                QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
            else
                w.close();
        });
        user.start(20);
        testsupport::RedirectedTemp temp;
        f.fileDialog.answers.push_back(doc);
        EXPECT_EQ(c.save ? w.mnuSave_Click() : w.mnuOpen_Click(), FileStep::Cancelled);
        user.stop();
        EXPECT_TRUE(acted);
        EXPECT_FALSE(office.converterRunning()) << "the converter goes on by itself";
        EXPECT_EQ(temp.left(), std::set<std::string>()) << "a temporary folder is left";
        EXPECT_FALSE(office.socketLeft());
        EXPECT_TRUE(f.prompter.asked.empty());
        EXPECT_EQ(w.gobjWordDoc.path(), f.document);
        if (c.save) {
            EXPECT_FALSE(QFileInfo::exists(doc));
        }
        EXPECT_EQ(f.unloads, 0) << "the window unloaded under the conversion";
        QCoreApplication::processEvents();
        EXPECT_EQ(w.isVisible(), c.act != Act::CloseWindow);
        EXPECT_EQ(f.unloads, c.act == Act::CloseWindow ? 1 : 0);
    }
}

// A .doc that the office suite takes more than two minutes to convert could be neither opened nor
// saved: every conversion was ended at 120 s. The stand-in's clock runs forty seconds at every look, so
// that its conversions of a second "take" minutes: they end well, and the box shows their time.
TEST(FrmWordModeFile, AConversionOfMoreThanTwoMinutesOpensAndSaves)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();
    testsupport::FakeOffice office({.launcherEnds = true, .launcherWorksMs = 1000});
    qint64 now = 0;
    w.gobjWordDoc.setConverter(std::make_shared<wordlayer::SofficeConverter>(QString::fromStdString(office.program()),
                                                                             [&now] { return now += 40000; }));
    int longestMinutes = -1;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        const QRegularExpression ran(u"^文書を変換しています...\n経過時間 (\\d+):\\d\\d$"_s);
        if (const QRegularExpressionMatch m = ran.match(box ? box->labelText() : QString()); m.hasMatch())
            longestMinutes = std::max(longestMinutes, m.captured(1).toInt());
    });
    user.start(20);

    // The stand-in converts by copying: a .docx under the name .doc opens.
    const QString large = f.file(u"大きい.doc"_s);
    QFile::copy(f.document, large);
    f.fileDialog.answers.push_back(large);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Done);
    EXPECT_EQ(w.gobjWordDoc.path(), large);
    EXPECT_EQ(w.gobjWordDoc.paragraphCount(), 9);
    EXPECT_GE(longestMinutes, 2);

    longestMinutes = -1;
    const QString saved = f.file(u"保存.doc"_s);
    f.fileDialog.answers.push_back(saved);
    EXPECT_EQ(w.mnuSave_Click(), FileStep::Done);
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + saved + u')');
    EXPECT_GE(longestMinutes, 2);
    EXPECT_TRUE(f.prompter.asked.empty());
}

// A .doc that the office suite could not convert was refused with "could not convert" and nothing more.
// Now the message says why, in the office suite's words: opened and saved through the menu's keys, the
// real box answered with Return.
TEST(FrmWordModeFile, AFailedConversionSaysWhy)
{
    const QString why = u"LibreOffice は変換したファイルを作りませんでした。\nError: source file could not be loaded"_s;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save as .doc" : "open a .doc");
        RealBoxWindow shown;
        Program &program = shown.program;
        frmWordMode &w = shown.w;
        w.gobjWordDoc.setConverter(std::make_shared<FailingConverter>(why));
        ASSERT_TRUE(shown.showActive());

        const QString doc = program.file(u"壊れた.doc"_s);
        if (!save) testsupport::writeBytes(doc.toStdString(), "not a document");
        program.fileDialog.answers.push_back(doc);
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        ASSERT_NO_FATAL_FAILURE(chooseInFileMenu(w, save ? Qt::Key_S : Qt::Key_O));

        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered,
                  QStringList{save ? u"ファイルを保存できませんでした。"_s : u"ファイルを開けませんでした。"_s});
        EXPECT_EQ(answerer.details, QStringList{(save ? u".doc 形式に変換できませんでした。\n"_s
                                                      : u".doc ファイルを変換できませんでした。\n"_s) +
                                                why});
        EXPECT_EQ(w.gobjWordDoc.path(), program.document);
    }
}

TEST(FrmWordModeSave, AsDocThroughTheConverter)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    auto converter = std::make_shared<CopyConverter>();
    w.gobjWordDoc.setConverter(converter);
    const QString saved = f.file(u"古い形式.doc"_s);
    f.fileDialog.answers.push_back(saved);
    EXPECT_EQ(w.mnuSave_Click(), FileStep::Done);
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(converter->conversions, 1);

    f.fileDialog.answers.push_back(saved);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Done);
    EXPECT_EQ(converter->conversions, 2);
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + saved + u')');
    EXPECT_EQ(w.gobjWordDoc.paragraphCount(), 9);
}

// The save dialog offers the document's own name under the filter that takes it: man.doc, not
// man.docx. Enter and はい on the replace question write the document over itself, and the .docx of the
// same name beside it keeps every byte; saved through the menu's keys, the real dialog and box answered.
TEST(FrmWordModeSave, TheDialogOffersTheDocumentsOwnNameAndLeavesItsNeighbour)
{
    Program program;
    testsupport::RealBoxes boxes;
    testsupport::RealSaveDialogs dialogs{program.fileDialog};
    MainServices services{program.config, program.engine, boxes, dialogs, program.launcher};
    services.gstrWordDoc = program.document;
    frmWordMode w(services);
    w.pump = [] {};
    boxes.owner = &w;
    auto converter = std::make_shared<CopyConverter>();
    w.gobjWordDoc.setConverter(converter);
    const QString document = program.file(u"man.doc"_s);
    const QString neighbour = program.file(u"man.docx"_s);
    ASSERT_TRUE(QFile::copy(program.document, document));
    const QByteArray other = "another document";
    testsupport::writeFile(neighbour, other);
    program.fileDialog.answers.push_back(document);
    ASSERT_EQ(w.mnuOpen_Click(), FileStep::Done);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    testsupport::FileDialogAnswerer dialog(Qt::Key_Return);
    testsupport::BoxAnswerer replace(testsupport::BoxInput::click(QMessageBox::Yes));
    ASSERT_NO_FATAL_FAILURE(chooseInFileMenu(w, Qt::Key_S));

    EXPECT_EQ(dialog.deaf, 0);
    EXPECT_EQ(dialog.offered, QStringList{u"man.doc"_s});
    EXPECT_EQ(dialog.filters, QStringList{u"Word文章(*.doc)"_s});
    ASSERT_EQ(replace.answered.size(), 1);
    EXPECT_TRUE(replace.answered[0].contains(u"man.doc"_s)) << replace.answered[0].toStdString();
    EXPECT_EQ(converter->conversions, 2) << "opened and saved through the converter";
    EXPECT_EQ(testsupport::fileBytes(neighbour), other);
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + document + u')');
}

TEST(FrmWordModeSave, AFailedSaveKeepsNameFolderAndTitle)
{
    const struct {
        const char *name;
        const char16_t *target;
        bool withoutConverter;
    } cases[] = {
        {"a folder that does not exist", u"missing/結果.docx", false},
        {".doc without the converter", u"結果.doc", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        frmWordMode &w = f.w();
        if (c.withoutConverter) w.gobjWordDoc.setConverter(std::make_shared<NoConverter>());
        const QString title = w.windowTitle();
        f.fileDialog.answers.push_back(f.file(QString::fromUtf16(c.target)));
        EXPECT_EQ(w.mnuSave_Click(), FileStep::Failed);
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].text, u"ファイルを保存できませんでした。"_s);
        EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
        EXPECT_FALSE(f.prompter.asked[0].detail.isEmpty());
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_TRUE(w.gstrDocFile.isEmpty());
        EXPECT_EQ(f.ini("DOC", "DOCPATH"), u""_s);
    }
}

// A save whose file could not be written said only "ファイルに書き込めませんでした。": the system's reason
// was dropped. The box names the file the user chose and the reason on the lines below, for a .docx
// and for a .doc copied in after its conversion; saved through the menu's keys, the real box answered.
TEST(FrmWordModeSave, AFailedWriteNamesTheFileAndTheSystemsReason)
{
    for (const char16_t *name : {u"結果.docx", u"結果.doc"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        RealBoxWindow shown;
        Program &program = shown.program;
        frmWordMode &w = shown.w;
        auto converter = std::make_shared<CopyConverter>();
        w.gobjWordDoc.setConverter(converter);
        const QString folder = program.file(u"読み取り専用"_s);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + u'/' + QString::fromUtf16(name);
        const testsupport::Unwritable locked(folder.toStdString());
        if (!locked.held()) GTEST_SKIP() << "no folder this process may not write";
        ASSERT_TRUE(shown.showActive());

        program.fileDialog.answers.push_back(target);
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        ASSERT_NO_FATAL_FAILURE(chooseInFileMenu(w, Qt::Key_S));

        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, QStringList{u"ファイルを保存できませんでした。"_s});
        EXPECT_EQ(answerer.details, QStringList{u"ファイルに書き込めませんでした。\n"_s + target + u'\n' +
                                                QString::fromLocal8Bit(std::strerror(locked.refusal()))});
        EXPECT_EQ(converter->conversions, QFileInfo(target).suffix() == u"doc" ? 1 : 0);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + program.document + u')');
    }
}

// --- close ---

TEST(FrmWordModeClose, TheQuestionDecidesAndAFailedSaveKeepsTheWindow)
{
    const struct {
        const char *name;
        bool byMenu;  // 閉じる(&X); else the close box
        bool changed;
        std::vector<host::Answer> answers;
        std::vector<std::optional<QString>> saveAs;  // relative to the test's folder
        bool closes;
        int questions;
    } cases[] = {
        {"menu, Cancel", true, false, {host::Answer::Cancel}, {}, false, 1},
        {"menu, No", true, false, {host::Answer::No}, {}, true, 1},
        {"menu, Yes, dialog cancelled", true, true, {host::Answer::Yes}, {std::nullopt}, false, 1},
        {"menu, Yes, saved", true, true, {host::Answer::Yes}, {u"a.docx"_s}, true, 1},
        {"menu, Yes, save failed", true, true, {host::Answer::Yes, host::Answer::Ok}, {u"no/a.docx"_s}, false, 2},
        {"close box, unchanged", false, false, {}, {}, true, 0},
        {"close box, changed, Cancel", false, true, {host::Answer::Cancel}, {}, false, 1},
        {"close box, changed, No", false, true, {host::Answer::No}, {}, true, 1},
        {"close box, changed, Yes, saved", false, true, {host::Answer::Yes}, {u"b.docx"_s}, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        frmWordMode &w = f.w();
        w.show();
        if (c.changed) {
            ASSERT_EQ(w.gobjWordDoc.typeText(0, 0, u"新"_s), wordlayer::PasteStatus::Ok);
        }
        f.prompter.answers.assign(c.answers.begin(), c.answers.end());
        for (const auto &name : c.saveAs)
            f.fileDialog.answers.push_back(name ? std::optional<QString>(f.file(*name)) : std::nullopt);
        if (c.byMenu)
            w.mnuExit->trigger();
        else
            w.close();
        EXPECT_EQ(static_cast<int>(f.prompter.asked.size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
            EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Question);
            EXPECT_TRUE(f.prompter.asked[0].title.isEmpty());
        }
        EXPECT_EQ(f.unloads, c.closes ? 1 : 0);
        EXPECT_EQ(w.isVisible(), !c.closes);
        for (const auto &name : c.saveAs) {
            if (name && c.closes) {
                EXPECT_TRUE(QFileInfo::exists(f.file(*name)));
            }
        }
    }
}

// --- 書式 ---

TEST(WordModeMenus, FormatTogglesActOnTheWholeSelection)
{
    using wordlayer::Tri;
    WindowFixture f;
    wordlayer::Document &doc = f.w().gobjWordDoc;
    WordModeMenus &menus = f.w().menus();
    // Paragraph 1: ダイオード (4..8) is bold.
    doc.range(2, 7).select();  // partly bold
    menus.mnuBold->trigger();
    EXPECT_EQ(doc.range(2, 7).font().bold(), Tri::True);
    doc.range(4, 9).select();  // all bold
    menus.mnuBold->trigger();
    EXPECT_EQ(doc.range(4, 9).font().bold(), Tri::False);
    EXPECT_EQ(doc.range(2, 4).font().bold(), Tri::True);

    menus.mnuItalic->trigger();
    EXPECT_EQ(doc.range(4, 9).font().italic(), Tri::True);
    menus.mnuItalic->trigger();
    EXPECT_EQ(doc.range(4, 9).font().italic(), Tri::False);

    doc.range(4, 9).font().setUnderline(3);  // double
    menus.mnuUnderline->trigger();
    EXPECT_EQ(doc.range(4, 9).font().underline(), 1);
    menus.mnuUnderline->trigger();
    EXPECT_EQ(doc.range(4, 9).font().underline(), 0);
    doc.range(8, 9).font().setUnderline(3);  // mixed: single everywhere
    menus.mnuUnderline->trigger();
    EXPECT_EQ(doc.range(4, 9).font().underline(), 1);
}

TEST(WordModeMenus, ColourDialogAndFormatRemoval)
{
    WindowFixture f;
    wordlayer::Document &doc = f.w().gobjWordDoc;
    WordModeMenus &menus = f.w().menus();
    std::vector<QColor> offered;
    std::optional<QColor> answer = QColor(Qt::red);
    menus.chooseColour = [&](const QColor &initial) {
        offered.push_back(initial);
        return answer;
    };
    doc.range(10, 12).select();  // 接地
    menus.mnuColor->trigger();
    EXPECT_EQ(colourAt(doc, 10), QColor(Qt::red).rgb());
    EXPECT_EQ(colourAt(doc, 11), QColor(Qt::red).rgb());

    // Cancelled: nothing changes, and red is offered again.
    answer = std::nullopt;
    doc.range(0, 3).select();
    menus.mnuColor->trigger();
    EXPECT_NE(colourAt(doc, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(offered, (std::vector<QColor>{QColor(Qt::black), QColor(Qt::red)}));

    doc.range(10, 12).font().setUnderline(11);
    doc.range(10, 12).select();
    menus.mnuDelFont->trigger();
    EXPECT_EQ(colourAt(doc, 10), wordlayer::colorOfIndex(1));
    EXPECT_EQ(doc.range(10, 12).font().underline(), 0);
}

// --- ﾂｰﾙ, ﾍﾙﾌﾟ ---

TEST(WordModeMenus, ToolsHelpAndAboutOpenTheFilesOfTheInstallFolder)
{
    WindowFixture f;
    WordModeMenus &menus = f.w().menus();
    const QString install = f.config.gstrInstDir();
    QDir().mkpath(install + u"help"_s);
    QFile(install + u"help/qv5_ope03.htm"_s).open(QIODevice::WriteOnly);
    QFile(install + u"辞書新規作成.XLS"_s).open(QIODevice::WriteOnly);

    menus.mnuHelp->trigger();
    menus.mnuDicMent[0]->trigger();
    menus.mnuDicMent[3]->trigger();  // DictAdmin is not installed here
    ASSERT_EQ(f.launcher.requests.size(), 2u);
    EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(install + u"help/qv5_ope03.htm"_s));
    EXPECT_EQ(f.launcher.requests[1].url, QUrl::fromLocalFile(install + u"辞書新規作成.XLS"_s));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"プログラムを起動できませんでした。\n"_s + install + u"DictAdmin"_s);
    // The help page opened; nothing takes the template.
    ASSERT_TRUE(f.launcher.finishOpen(true));
    ASSERT_TRUE(f.launcher.finishOpen(false));
    ASSERT_EQ(f.prompter.asked.size(), 2u);
    EXPECT_EQ(f.prompter.asked[1].text, u"ファイルを開けませんでした。\n"_s + install + u"辞書新規作成.XLS"_s);

    QTimer::singleShot(0, [&f] { f.launcher.finish(0); });
    menus.mnuAbout->trigger();
    ASSERT_EQ(f.launcher.requests.size(), 3u);
    EXPECT_EQ(f.launcher.requests[2].program, install + u"AboutQV5"_s);
    EXPECT_EQ(f.launcher.pendingCount(), 0u);
}

}  // namespace
