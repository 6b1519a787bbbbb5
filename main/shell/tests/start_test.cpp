/*
 * Tests of the start window, each building frmMode over a Program fixture (temporary configuration
 * and data folder, scripted prompter and file dialog, recording launcher) and driving it through
 * its buttons, keys and close. They check what loading writes to the configuration and the engine,
 * and that ｽﾀｰﾄ opens the text or Word window chosen by Option1. They also check that the start
 * window stays hidden until that window closes and is deleted. Closing the start window closes its
 * document window first, and the program ends only if that window lets itself close.
 */
#include "main/shell/frmMode.h"
#include "main/textwin/frmRichMode.h"
#include "main/wordwin/frmWordMode.h"
#include "testsupport/program.h"
#include "testsupport/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::Program;

struct StartFixture : Program {
    int ended = 0;
    std::unique_ptr<frmMode> start;
    // The install folder is the temporary folder's "install" subfolder and load does not create
    // it; tests that need files there make it themselves.
    void load()
    {
        start = std::make_unique<frmMode>(services, folder.filePath(u"install"_s));
        // endProgram is replaced so the test process keeps running; ended counts each time the
        // window would end the program.
        start->endProgram = [this] { ++ended; };
    }
};

TEST(FrmModeLoad, StartsUpTheProgram)
{
    StartFixture f;
    f.load();
    frmMode &w = *f.start;
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５"_s);
    EXPECT_EQ(w.Frame1->title(), u" 処理ﾓｰﾄﾞ "_s);
    EXPECT_EQ(w.Option1[0]->text(), u"表がない(txt/rtf)"_s);
    EXPECT_EQ(w.Option1[1]->text(), u"表がある(doc)"_s);
    EXPECT_EQ(w.cmdAbout->text(), u"About        Terma-QV5"_s);
    EXPECT_EQ(w.cmdJob[0]->text(), u"ｽﾀｰﾄ"_s);
    EXPECT_EQ(w.cmdJob[1]->text(), u"閉じる"_s);
    EXPECT_EQ(w.cmdJob[2]->text(), u"ﾍﾙﾌﾟ"_s);
    EXPECT_TRUE(w.cmdJob[0]->isDefault());
    EXPECT_TRUE(w.Option1[0]->isChecked());

    EXPECT_EQ(f.config.gstrInstDir(), f.folder.filePath(u"install/"_s));
    EXPECT_EQ(f.config.gstrResultExe(), f.folder.filePath(u"install/Kd4Result"_s));
    EXPECT_EQ(f.ini("FLG", "DOCFLG"), u"表がない"_s);
    EXPECT_EQ(f.ini("FLG", "CLR_IROWAKE3"), u"赤"_s);
    EXPECT_EQ(f.config.gintClrIrowake()[3], 12);
    EXPECT_EQ(f.engine.gcolParticles.size(), 40);
    // The document windows' keys are read when they open, not at start-up.
    EXPECT_EQ(f.ini("FLG", "YAKUGOFLG"), u"<missing>"_s);
}

TEST(FrmModeLoad, AnUnknownDocumentKindSelectsTheTables)
{
    StartFixture f;
    // A DOCFLG value that is neither known kind selects Option1[1], the tables, as checked below.
    f.setIni("FLG", "DOCFLG", u"xyz"_s);
    f.load();
    EXPECT_TRUE(f.start->Option1[1]->isChecked());
}

TEST(FrmModeStart, OpensTheTextWindowAndComesBackWhenItCloses)
{
    StartFixture f;
    // DOCFLG starts as an unknown value and Option1[0] is then chosen by hand, so the 表がない read
    // back below can only come from the click writing it.
    f.setIni("FLG", "DOCFLG", u"xyz"_s);
    f.load();
    f.start->show();
    f.start->Option1[0]->setChecked(true);
    f.start->cmdJob[0]->click();
    EXPECT_EQ(f.ini("FLG", "DOCFLG"), u"表がない"_s);
    ASSERT_NE(f.start->richMode(), nullptr);
    EXPECT_TRUE(f.start->richMode()->isVisible());
    EXPECT_TRUE(f.start->isHidden());
    EXPECT_TRUE(f.start->Option1[0]->isChecked());

    EXPECT_TRUE(f.start->richMode()->close());
    EXPECT_FALSE(f.start->isHidden());
    // The closed window is deleted later, so richMode() becomes null only once the posted
    // DeferredDelete events have been delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.start->richMode(), nullptr);
    EXPECT_EQ(f.ended, 0);

    // A later start makes a new window.
    f.start->cmdJob[0]->click();
    ASSERT_NE(f.start->richMode(), nullptr);
    f.start->richMode()->close();
}

TEST(FrmModeStart, OpensTheWordWindowOnTheBlankDocumentAndComesBackWhenItCloses)
{
    StartFixture f;
    f.load();
    // The install folder holds the blank document the build puts beside the programs.
    QDir().mkpath(f.installFolder());
    const QString blank = f.installFolder() + u"/新規文書.docx"_s;
    // The copy fails if the target already exists or TERMA_BIN_DIR lacks the document, so the
    // assertion guards both.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TERMA_BIN_DIR") + u"/新規文書.docx"_s, blank));
    f.start->show();
    f.start->Option1[1]->setChecked(true);
    f.start->cmdJob[0]->click();

    EXPECT_EQ(f.ini("FLG", "DOCFLG"), u"表がある"_s);
    EXPECT_EQ(f.config.gstrDocFlg(), u"表がある"_s);
    EXPECT_EQ(f.services.gstrWordDoc, blank);
    ASSERT_NE(f.start->wordMode(), nullptr);
    EXPECT_EQ(f.start->richMode(), nullptr);
    frmWordMode &w = *f.start->wordMode();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMaximized() || w.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(f.start->isHidden());
    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + blank + u')');
    EXPECT_TRUE(w.gobjWordDoc.isOpen());
    // The attach finds the document open: no message.
    QApplication::processEvents();
    EXPECT_TRUE(f.prompter.asked.empty());

    EXPECT_TRUE(w.close());
    EXPECT_FALSE(f.start->isHidden());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.start->wordMode(), nullptr);
    EXPECT_TRUE(f.start->Option1[1]->isChecked());
    EXPECT_EQ(f.ended, 0);
}

TEST(FrmModeStart, TheWordWindowSaysWhenTheBlankDocumentIsMissing)
{
    StartFixture f;
    f.load();
    // No blank document is copied into the install folder here, so the Word window opens on
    // nothing and reports it once the event loop runs.
    f.start->Option1[1]->setChecked(true);
    f.start->cmdJob[0]->click();
    ASSERT_NE(f.start->wordMode(), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"Wordの起動に失敗しました。"_s);
    EXPECT_EQ(f.prompter.asked[0].title, u"メッセージ"_s);
    // The window stays usable.
    EXPECT_TRUE(f.start->wordMode()->isVisible());
    f.start->wordMode()->close();
}

TEST(FrmModeClose, ClosesTheWordWindowFirstAndKeepsRunningWhenItsSaveIsCancelled)
{
    StartFixture f;
    f.load();
    QDir().mkpath(f.installFolder());
    QFile::copy(qEnvironmentVariable("TERMA_BIN_DIR") + u"/新規文書.docx"_s, f.installFolder() + u"/新規文書.docx"_s);
    f.start->Option1[1]->setChecked(true);
    f.start->cmdJob[0]->click();
    frmWordMode *w = f.start->wordMode();
    ASSERT_NE(w, nullptr);
    // Typing marks the document changed, so closing asks the save question answered below.
    ASSERT_EQ(w->gobjWordDoc.typeText(0, 0, u"変更"_s), wordlayer::PasteStatus::Ok);

    // Cancel keeps the Word window open, and with it the program: ended stays 0.
    f.prompter.answers.push_back(host::Answer::Cancel);
    f.start->close();
    EXPECT_EQ(f.ended, 0);
    EXPECT_TRUE(w->isVisible());

    // No closes the Word window without saving, and only then does the start window end the
    // program.
    f.prompter.answers.push_back(host::Answer::No);
    f.start->close();
    EXPECT_EQ(f.ended, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST(FrmModeButtons, CloseEscapeHelpAndAbout)
{
    StartFixture f;
    f.load();
    f.start->cmdJob[1]->click();
    EXPECT_EQ(f.ended, 1);
    // Esc sent straight to the start window ends the program as 閉じる does, so ended rises to 2.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.start.get(), &esc);
    EXPECT_EQ(f.ended, 2);

    f.start->cmdJob[2]->click();
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_EQ(f.launcher.requests[0].kind, host::RecordingLauncher::Kind::OpenUrl);
    EXPECT_EQ(f.launcher.requests[0].url.toLocalFile(), f.folder.filePath(u"install/help/qv5_ope02.htm"_s));
    EXPECT_TRUE(f.prompter.asked.empty());
    // Nothing takes the page: its opener ends with an error.
    ASSERT_TRUE(f.launcher.finishOpen(false));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text,
              u"ファイルを開けませんでした。\n"_s + f.folder.filePath(u"install/help/qv5_ope02.htm"_s));
    f.prompter.asked.clear();

    // With failStarts the launcher refuses the start at once, so About reports its failure before
    // click() returns.
    f.launcher.failStarts = true;
    f.start->cmdAbout->click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_TRUE(f.prompter.asked[0].text.startsWith(u"プログラムを起動できませんでした。"_s));
}

TEST(FrmModeClose, ClosesTheDocumentWindowAndEnds)
{
    StartFixture f;
    f.load();
    f.start->cmdJob[0]->click();
    ASSERT_NE(f.start->richMode(), nullptr);
    // The engine's particle collection is filled here so that its being empty afterwards shows
    // closing cleared it.
    f.engine.hitBuff();
    EXPECT_TRUE(f.start->close());
    EXPECT_EQ(f.ended, 1);
    EXPECT_TRUE(f.engine.gcolParticles.isEmpty());
}

TEST(FrmModeClose, AWindowThatKeepsItsDocumentKeepsTheProgram)
{
    StartFixture f;
    f.load();
    f.start->cmdJob[0]->click();
    frmRichMode *text = f.start->richMode();
    ASSERT_NE(text, nullptr);
    text->RichTextBox1.setText(u"changed"_s);
    // The changed text window asks the save question; Cancel keeps it, so the start window's close
    // returns false and the program keeps running.
    f.prompter.answers = {host::Answer::Cancel};
    EXPECT_FALSE(f.start->close());
    EXPECT_EQ(f.ended, 0);
    f.prompter.answers = {host::Answer::No};
    EXPECT_TRUE(f.start->close());
    EXPECT_EQ(f.ended, 1);
}

}  // namespace
