// What both document windows do alike on their frame, tried on the real windows from one table: Esc
// during a run presses 中止, closing during a run stops the run first, and the save question of a
// changed document on closing, answered in real message boxes by a real key or a real click.
#include "main/dialogs/runMessages.h"
#include "main/engine/tests/engine_fixture.h"
#include "main/textwin/frmRichMode.h"
#include "main/wordwin/frmWordMode.h"
#include "testsupport/program.h"
#include "testsupport/qt_print.h"
#include "testsupport/realBoxes.h"
#include "testsupport/unwritable_detail_page.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using testsupport::BoxAnswerer;
using testsupport::BoxInput;

// Twenty sentences of two terms each: a whole term check lists forty occurrences.
constexpr int kHits = 40;
QString documentText() { return u"電圧と電流を測る。"_s.repeated(kHits / 2); }

const engine_test::Dictionary &dictionary()
{
    static const engine_test::Dictionary terms(
        {engine_test::Entry(u"電圧"_s, u"voltage"_s), engine_test::Entry(u"電流"_s, u"current"_s)});
    return terms;
}

// The program started with real message boxes, and one of its document windows holding documentText(),
// changed since it was opened.
struct WindowFixture : testsupport::Program {
    enum class Starts { Recorded, ForReal };
    // ForReal: the windows start programs (解説 runs Kd4Result) instead of recording the starts.
    explicit WindowFixture(Starts starts = Starts::Recorded)
        : boxServices{config, engine, boxes, fileDialog,
                      starts == Starts::ForReal ? static_cast<host::Launcher &>(desktop) : launcher}
    {
    }

    testsupport::RealBoxes boxes;
    // A page that opened would say that nothing opened: the tests would see it.
    host::QtLauncher desktop{u"/bin/false"_s};
    MainServices boxServices;
    std::unique_ptr<DocumentWindow> window;
    int unloaded = 0;

    DocumentWindow &w() { return *window; }
};

struct WindowKind {
    const char *name;
    const char16_t *savedName;  // a name the window saves its document under
    std::function<void(WindowFixture &)> open;
};

const WindowKind kWindows[] = {
    {"text window", u"saved.rtf",
     [](WindowFixture &f) {
         auto window = std::make_unique<frmRichMode>(f.boxServices);
         window->RichTextBox1.setText(documentText());
         f.window = std::move(window);
     }},
    {"Word window", u"saved.docx",
     [](WindowFixture &f) {
         const QString document = f.file(u"document.docx"_s);
         ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TERMA_BIN_DIR") + u"/新規文書.docx"_s, document));
         QFile(document).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
         f.boxServices.gstrWordDoc = document;
         auto window = std::make_unique<frmWordMode>(f.boxServices);
         ASSERT_TRUE(window->gobjWordDoc.isOpen());
         window->gobjWordDoc.typeText(0, 0, documentText());
         f.window = std::move(window);
     }},
};

// Opens the window of kind over the fixture: started up, the dictionary chosen, splitting off, runs
// never waiting.
void openWindow(WindowFixture &f, const WindowKind &kind)
{
    f.startUp();
    f.setIni("DIC", "DICNAME", dictionary().path());
    f.setIni("FLG", "JE", u"日本語"_s);
    f.setIni("BUNKATU", "DEVSTRLEN", u"1"_s);  // the text window checks the whole document at once
    kind.open(f);
    ASSERT_TRUE(f.window);
    f.boxes.owner = f.window.get();
    f.window->pump = [] {};
    QObject::connect(f.window.get(), &DocumentWindow::unloaded, [&f] { ++f.unloaded; });
    f.window->show();
}

TEST(DocumentWindows, EscDuringARunPressesStopAndTheRunEndsEarly)
{
    for (const WindowKind &kind : kWindows) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (escape ? ", Esc pressed" : ", no key"));
            WindowFixture f;
            ASSERT_NO_FATAL_FAILURE(openWindow(f, kind));
            DocumentWindow &w = f.w();
            int stops = 0;
            QObject::connect(w.Command1, &QPushButton::clicked, [&stops] { ++stops; });
            bool pressed = false;
            w.pump = [&] {
                if (!escape || pressed || !w.Command1->isEnabled()) return;
                pressed = true;
                QTest::keyClick(w.documentPane(), Qt::Key_Escape);
            };
            QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

            EXPECT_EQ(stops, escape ? 1 : 0);
            if (escape)
                EXPECT_LT(w.vaSpread1.maxRows(), kHits);
            else
                EXPECT_EQ(w.vaSpread1.maxRows(), kHits);
            EXPECT_FALSE(w.isRunning());
            EXPECT_FALSE(w.Command1->isEnabled());
            EXPECT_TRUE(f.boxes.asked.empty());
            // Outside a run Esc does nothing: 中止 is disabled.
            QTest::keyClick(w.documentPane(), Qt::Key_Escape);
            EXPECT_EQ(stops, escape ? 1 : 0);
        }
    }
}

TEST(DocumentWindows, ClosingDuringARunStopsTheRunFirstThenAsksAndCloses)
{
    for (const WindowKind &kind : kWindows) {
        SCOPED_TRACE(kind.name);
        WindowFixture f;
        ASSERT_NO_FATAL_FAILURE(openWindow(f, kind));
        DocumentWindow &w = f.w();
        std::optional<bool> closedAtOnce;
        w.pump = [&] {
            if (!closedAtOnce && w.Command1->isEnabled()) closedAtOnce = w.close();
        };
        BoxAnswerer answers(BoxInput::click(QMessageBox::No));
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);

        ASSERT_TRUE(closedAtOnce.has_value());
        EXPECT_FALSE(*closedAtOnce);
        EXPECT_LT(w.vaSpread1.maxRows(), kHits);
        EXPECT_EQ(answers.deaf, 0);
        EXPECT_EQ(f.boxes.asked, QStringList{u"文書を保存しますか？"_s});
        EXPECT_EQ(f.unloaded, 1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.isRunning());
    }
}

// A run freezes the document's view and shows the document again at its end. What it asks while it works
// shows over the frozen view, nothing laid out for it (a paragraph dense with hits took seconds to lay
// out before 中止の確認 came); what it reports once it has changed the document for the last time (the
// count of the places a unification left, once asked over the picture from before the run) shows over
// the document as it is, which the view then shows to the run's end.
TEST(DocumentWindows, ABoxOfARunShowsOverTheFrozenViewAndAReportOverTheDocumentAsItIs)
{
    struct Case {
        const char *name;
        host::Prompter &(DocumentWindow::*prompter)();
        bool shown;  // the view repaints under the box and afterwards
    };
    const Case cases[] = {
        {"asked while the run works", &DocumentWindow::runPrompter, false},
        {"the run's report", &DocumentWindow::reportPrompter, true},
    };
    for (const WindowKind &kind : kWindows) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            WindowFixture f;
            ASSERT_NO_FATAL_FAILURE(openWindow(f, kind));
            DocumentWindow &w = f.w();
            QWidget *pane = w.documentPane();
            std::optional<bool> repaintingUnderTheBox;
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || repaintingUnderTheBox || QApplication::activeWindow() != box) return;
                repaintingUnderTheBox = pane->updatesEnabled();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            look.start(10);
            // A box the key did not reach is closed, so that the test fails instead of hanging.
            QTimer::singleShot(3000, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) box->reject();
            });
            {
                DocumentWindow::RunGuard run(w);
                ASSERT_FALSE(pane->updatesEnabled());
                (w.*c.prompter)().ask(Run_SkippedMessage(1));
                EXPECT_EQ(pane->updatesEnabled(), c.shown) << "afterwards, for the rest of the run";
            }
            EXPECT_EQ(repaintingUnderTheBox, std::optional<bool>(c.shown));
            EXPECT_EQ(f.boxes.asked, QStringList{Run_SkippedMessage(1).text});
            EXPECT_TRUE(pane->updatesEnabled());
        }
    }
}

TEST(DocumentWindows, TheSaveQuestionOfAChangedDocumentOnClosing)
{
    struct Answer {
        const char *name;
        BoxInput answer;
        bool closes;
        bool saves;
    };
    const Answer answers[] = {
        {"Esc cancels: the window stays", BoxInput::press(Qt::Key_Escape), false, false},
        {"a click on No closes without saving", BoxInput::click(QMessageBox::No), true, false},
        {"Enter says Yes: saved, then closed", BoxInput::press(Qt::Key_Return), true, true},
    };
    for (const WindowKind &kind : kWindows) {
        for (const Answer &a : answers) {
            SCOPED_TRACE(std::string(kind.name) + ": " + a.name);
            WindowFixture f;
            ASSERT_NO_FATAL_FAILURE(openWindow(f, kind));
            DocumentWindow &w = f.w();
            ASSERT_TRUE(w.isDocumentChanged());
            const QString saved = f.file(QString::fromUtf16(kind.savedName));
            f.fileDialog.answers = {saved};
            BoxAnswerer boxes(a.answer);

            const bool closed = w.close();

            EXPECT_EQ(boxes.deaf, 0);
            EXPECT_EQ(f.boxes.asked, QStringList{u"文書を保存しますか？"_s});
            EXPECT_EQ(closed, a.closes);
            EXPECT_EQ(f.unloaded, a.closes ? 1 : 0);
            EXPECT_EQ(w.isVisible(), !a.closes);
            EXPECT_EQ(QFile::exists(saved), a.saves);
            EXPECT_EQ(f.fileDialog.requested.size(), a.saves ? 1u : 0u);
        }
    }
}

}  // namespace
