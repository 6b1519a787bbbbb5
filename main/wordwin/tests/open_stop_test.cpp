// 中止 and Esc during ﾌｧｲﾙを開く: the open unpacks the package, parses its main part, makes the
// paragraphs and has the pane lay them out, all in steps with the window's pump between them, and says
// meanwhile that it loads; a stop at any of those steps ends it with the window as it was, and the keys
// go to the document pane again.
#include "main/wordwin/tests/wordwin_window_fixture.h"

#include "main/dialogs/documentLoading.h"
#include "platform/grid/gridview.h"
#include "platform/wordlayer/converter.h"
#include "platform/wordlayer/opening.h"
#include "platform/wordlayer/view/documentview.h"
#include "testsupport/heavy_docx.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <vector>

namespace {

using namespace wordwin_test;
using FileStep = frmWordMode::FileStep;
using wordlayer::OpenStage;

// In place of the office suite: the "converted" file is a copy under the other extension.
class CopyConverter final : public wordlayer::DocConverter {
public:
    bool available() const override { return true; }
    wordlayer::Conversion convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                                  const wordlayer::ConversionWait &) override
    {
        const QString target = outputFolder + u'/' + QFileInfo(source).completeBaseName() + u'.' + toExtension;
        return {QFile::copy(source, target) ? target : QString(), QString()};
    }
};

// Where the open is at a call of the window's pump: a step of the layer's read, or of the pane's layout.
enum class Moment { Unpacking, Parsing, Paragraphs, Layout };

// The calls of the pump that an open of path makes, in order: the read's steps, then the pane's.
std::vector<Moment> momentsOfAnOpen(const QString &path, QSize paneSize)
{
    std::vector<Moment> moments;
    wordlayer::Document doc;
    wordlayer::DocumentView view(&doc);
    view.resize(paneSize);
    wordlayer::DocumentOpening opening(doc);
    EXPECT_EQ(opening.convert(path), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(opening.read([&] {
        const OpenStage stage = opening.stage();
        moments.push_back(stage == OpenStage::Unpacking ? Moment::Unpacking
                          : stage == OpenStage::Parsing ? Moment::Parsing
                                                        : Moment::Paragraphs);
        return true;
    }),
              wordlayer::OpenStatus::Ok);
    EXPECT_TRUE(view.showOpened(opening, [&] {
        moments.push_back(Moment::Layout);
        return true;
    }));
    return moments;
}

// What the window shows of its document and its lists, to be compared before and after.
struct WindowState {
    QString text;
    int selStart = 0, selEnd = 0;
    bool changed = false;
    QString path;
    int32_t rows1 = 0, rows2 = 0, hits = 0;
    bool listShown = false;
    QString caption, docFile, docPath, wordDoc;
    int scrolled = 0;
    QImage pane;

    bool operator==(const WindowState &) const = default;
};

struct OpenFixture : WindowFixture {
    OpenFixture()
    {
        setIni("DOC", "DOCPATH", file(QString()));  // the folder the last dialog started in
        w().resize(900, 600);
        w().show();
        w().cmdIroWake->click();  // lists and colours
        w().gobjWordDoc.typeText(0, 0, u"新"_s);
        w().gobjWordDoc.range(3, 7).select();
        QApplication::processEvents();
    }

    WindowState state()
    {
        frmWordMode &win = w();
        return {win.gobjWordDoc.range().text(),
                win.gobjWordDoc.selection().start(),
                win.gobjWordDoc.selection().end(),
                win.isDocumentChanged(),
                win.gobjWordDoc.path(),
                win.vaSpread1.maxRows(),
                win.vaSpread2.maxRows(),
                engine.glngHitCount,
                win.vaSpread2View->isVisible(),
                win.windowTitle(),
                win.gstrDocFile,
                ini("DOC", "DOCPATH"),
                services.gstrWordDoc,
                win.WebBrowser1->verticalScrollBar()->value(),
                win.WebBrowser1->grab().toImage()};
    }
};

bool showsItIsLoading(frmWordMode &w)
{
    bool line = false;
    for (QLabel *label : w.Picture2->findChildren<QLabel *>())
        line = line || (label->isVisible() && label->text() == DocumentLoading::statusText());
    return line && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

enum class Press { Click, Esc };

// A stop pressed at any step of the open, by a real click on 中止 or Esc in the document pane, ends it:
// the window keeps its document as it was (text, selection, the typed change, the pane's picture), its
// lists, caption and names, says nothing more than the save question it asked first, and gives the keys
// to the document pane.
TEST(WordOpenStop, AStopAtAnyStepOfTheOpenKeepsTheWindowAsItWas)
{
    const struct {
        const char *name;
        Moment moment;
        int nth;  // the press comes at the nth pump of that moment
        Press press;
        bool doc;  // a .doc, converted first
    } cases[] = {
        {"中止 clicked as the package is unpacked", Moment::Unpacking, 2, Press::Click, false},
        {"Esc as the main part is parsed", Moment::Parsing, 4, Press::Esc, false},
        {"中止 clicked as the paragraphs are made", Moment::Paragraphs, 5, Press::Click, false},
        {"Esc as the pane lays the document out", Moment::Layout, 3, Press::Esc, false},
        {"中止 clicked as the pane lays the document out", Moment::Layout, 1, Press::Click, false},
        {"Esc as the paragraphs of a converted .doc are made", Moment::Paragraphs, 2, Press::Esc, true},
    };
    OpenFixture probe;
    const QString manual = probe.file(u"manual.docx"_s);
    ASSERT_TRUE(testsupport::writeManualDocx(manual, 1));  // 254 tables, 4.7 MB of XML
    const std::vector<Moment> moments = momentsOfAnOpen(manual, probe.w().WebBrowser1->size());

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenFixture f;
        frmWordMode &w = f.w();
        const WindowState before = f.state();
        ASSERT_TRUE(before.changed);
        ASSERT_GT(before.rows1, 0);
        QString path = manual;
        if (c.doc) {
            w.gobjWordDoc.setConverter(std::make_shared<CopyConverter>());
            path = f.file(u"manual.doc"_s);
            ASSERT_TRUE(QFile::copy(manual, path));
        }
        f.prompter.answers.push_back(host::Answer::No);  // the changed document is not saved

        int pumps = 0, ofMoment = 0;
        bool pressed = false, loading = false;
        w.pump = [&] {
            const size_t at = static_cast<size_t>(pumps++);
            if (pressed || at >= moments.size() || moments[at] != c.moment || ++ofMoment < c.nth) return;
            pressed = true;
            loading = showsItIsLoading(w);
            if (c.press == Press::Click)
                QTest::mouseClick(w.Command1, Qt::LeftButton);
            else
                QTest::keyClick(w.WebBrowser1, Qt::Key_Escape);
        };
        f.fileDialog.answers.push_back(path);
        EXPECT_EQ(w.mnuOpen_Click(), FileStep::Cancelled);

        if (!pressed) {
            ADD_FAILURE() << "the open took input " << pumps << " times";
            continue;
        }
        EXPECT_TRUE(loading) << "the window did not say that it was loading";
        EXPECT_TRUE(f.state() == before);
        EXPECT_EQ(w.gobjWordDoc.range().text(), before.text);
        EXPECT_EQ(w.windowTitle(), before.caption);
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_FALSE(showsItIsLoading(w));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(w.focusWidget(), w.WebBrowser1);
    }
}

// Closing the window while the open reads stops the read, and the window closes once it has ended,
// without taking the document.
TEST(WordOpenStop, ClosingTheWindowDuringTheOpenStopsItAndClosesTheWindow)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();
    const QString manual = f.file(u"manual.docx"_s);
    ASSERT_TRUE(testsupport::writeManualDocx(manual, 1));
    int pumps = 0;
    w.pump = [&] {
        if (++pumps == 10) w.close();
    };
    f.fileDialog.answers.push_back(manual);
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Cancelled);
    EXPECT_LT(pumps, 15);
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.gobjWordDoc.path(), f.document);
    EXPECT_TRUE(f.prompter.asked.empty());
}

// Until the open has read and laid out the whole document the window shows the one it had, saying that it
// loads; then it shows the new one whole, with empty lists, and the keys go to the document pane.
TEST(WordOpenStop, AnOpenShowsTheNewDocumentOnlyWhenAllOfItIsRead)
{
    OpenFixture f;
    frmWordMode &w = f.w();
    const QString manual = f.file(u"manual.docx"_s);
    ASSERT_TRUE(testsupport::writeManualDocx(manual, 1));
    const WindowState before = f.state();
    f.prompter.answers.push_back(host::Answer::No);

    int pumps = 0, shownAsBefore = 0, saidLoading = 0;
    w.pump = [&] {
        ++pumps;
        shownAsBefore += w.gobjWordDoc.range().text() == before.text && w.windowTitle() == before.caption &&
                         w.vaSpread1.maxRows() == before.rows1;
        saidLoading += showsItIsLoading(w);
    };
    f.fileDialog.answers.push_back(manual);
    w.cmdKaisetu->setFocus();  // the keys are on a button when the open starts
    EXPECT_EQ(w.mnuOpen_Click(), FileStep::Done);

    // Every step of the read and of the pane's layout took input, and only they did.
    EXPECT_EQ(static_cast<size_t>(pumps), momentsOfAnOpen(manual, w.WebBrowser1->size()).size());
    EXPECT_GT(pumps, 40);
    EXPECT_EQ(shownAsBefore, pumps);
    EXPECT_EQ(saidLoading, pumps);
    wordlayer::Document opened;
    ASSERT_EQ(opened.open(manual), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(w.gobjWordDoc.range().text(), opened.range().text());
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + manual + u')');
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.vaSpread2.maxRows(), 0);
    EXPECT_FALSE(showsItIsLoading(w));
    EXPECT_EQ(w.focusWidget(), w.WebBrowser1);
}

}  // namespace
