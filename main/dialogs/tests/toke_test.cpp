// The term-check statistics window: which figures it shows, and its printout read back from a PDF.

#include "main/dialogs/frmToke.h"
#include "main/dialogs/tests/windows_fixture.h"

#include "platform/host/prompter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The run counters and the split sums use different numbers, so the shown figures reveal which set
// the window picked.
const TermCheckFigures kRun{1200, 40, 25, 5, 6, 4};
const TermCheckFigures kSplit{90000, 3000, 2000, 500, 300, 200};

// Reads every Label2 in order, one entry per figure.
QStringList shown(const frmToke &form)
{
    QStringList texts;
    for (const QLabel *figure : form.Label2) texts << figure->text();
    return texts;
}

// The text without any blank, so that the spacing pdftotext chooses does not matter.
QString squeezed(QString text)
{
    text.removeIf([](QChar ch) { return ch.isSpace(); });
    return text;
}

// The confirmation expected before any print. A No answer stops the print.
const host::Message kPrintQuestion{u"印刷処理を行います。よろしいですか？"_qs, u"メッセージ"_qs, host::Icon::Question,
                                   host::Buttons::YesNo};

class TermCheckStatistics : public ShellWindows {
protected:
    // A print on 5 March 2024 at 9:07 in the morning, into a PDF of the test's folder.
    void printSetUp(frmToke &form, const QString &name = u"toke.pdf"_qs)
    {
        pdf = root.filePath(name);
        choices = 0;
        // Seconds are dropped in the printout: 9:07:41 prints as 9:07AM.
        form.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 41)); };
        // choices counts the printer choices made, so a test can tell that No never reached that
        // step.
        form.choosePrinter = pdfChoice(pdf, &choices);
        // The form is shown, so a test can later check whether printing hid it.
        form.show();
    }

    host::ScriptedPrompter prompter;
    QString pdf;
    int choices = 0;
};

TEST_F(TermCheckStatistics, ShowsTheFiguresOfTheDocumentKind)
{
    struct Case {
        const char *name;
        QString docFlg;
        QString devStrLen;
        TermCheckFigures split;
        QStringList figures;
    };
    // Both text-window cases with splitting on (6000 and 12000) show the split sums. Splitting off
    // (1) and the Word window show the run counters, even when split sums are given.
    const Case cases[] = {
        {"the text window with splitting on shows the split sums",
         u"表がない"_qs,
         u"6000"_qs,
         kSplit,
         {u"90000"_qs, u"3000"_qs, u"2000"_qs, u"500"_qs, u"300"_qs, u"200"_qs}},
        {"sums without value show as nothing",
         u"表がない"_qs,
         u"12000"_qs,
         TermCheckFigures{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
         {QString(), QString(), QString(), QString(), QString(), u"0"_qs}},
        {"the text window without splitting shows the run counters",
         u"表がない"_qs,
         u"1"_qs,
         kSplit,
         {u"1200"_qs, u"40"_qs, u"25"_qs, u"5"_qs, u"6"_qs, u"4"_qs}},
        {"a Word document shows the run counters with splitting on",
         u"表がある"_qs,
         u"6000"_qs,
         kSplit,
         {u"1200"_qs, u"40"_qs, u"25"_qs, u"5"_qs, u"6"_qs, u"4"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        setIni("FLG", "DOCFLG", c.docFlg);
        setIni("BUNKATU", "DEVSTRLEN", c.devStrLen);
        setIni("DIC", "DICNAME", u"/辞書/電気.qv5"_qs);
        MainConfig fresh;
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        frmToke form(fresh, {u"/文書/仕様書.rtf"_qs, kRun, c.split}, prompter);
        EXPECT_EQ(shown(form), c.figures);
        EXPECT_EQ(form.Text1[0]->toPlainText(), u"/文書/仕様書.rtf"_qs);
        EXPECT_EQ(form.Text1[1]->toPlainText(), u"/辞書/電気.qv5"_qs);
    }
    // Showing the figures never asks the user anything.
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(TermCheckStatistics, CaptionsAndButtons)
{
    startProgram();
    frmToke form(config, {}, prompter);
    EXPECT_EQ(form.windowTitle(), u"用語確認統計表示"_qs);
    const QString captions[8] = {u"文書ﾌｧｲﾙ："_qs,
                                 u"辞書ﾌｧｲﾙ："_qs,
                                 u"総文字数："_qs,
                                 u"専門用語数："_qs,
                                 u"標準表記と完全一致用語数："_qs,
                                 u"標準表記と不完全一致用語数："_qs,
                                 u"異表記と完全一致用語数："_qs,
                                 u"異表記と不完全一致用語数："_qs};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(form.Label1[i]->text(), captions[i]) << i;
    EXPECT_EQ(form.cmdPrint->text(), u"印刷"_qs);
    EXPECT_EQ(form.Command2->text(), u"閉じる"_qs);
    form.show();
    // 閉じる hides the window without asking the print question.
    form.Command2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(prompter.asked.empty()) << "閉じる prints nothing";
}

TEST_F(TermCheckStatistics, NoKeepsTheWindowOpenWithoutPrinting)
{
    startProgram();
    frmToke form(config, {u"/a.rtf"_qs, kRun, kSplit}, prompter);
    printSetUp(form);
    // No ends the print after the question, before any printer choice.
    prompter.answers = {host::Answer::No};
    form.cmdPrint->click();
    EXPECT_EQ(prompter.asked, (std::vector<host::Message>{kPrintQuestion}));
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(TermCheckStatistics, PrintsTheHeaderWithTheFiguresAndCloses)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char *name;
        QString je;
        QString title;
        QString mode;
    };
    const Case cases[] = {
        {"Japanese", u"日本語"_qs, u"QV5日本語専門用語使用結果"_qs, u"日本語半角"_qs},
        {"English", u"英語"_qs, u"QV5英語専門用語使用結果"_qs, u"英語Ａ方式"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        setIni("FLG", "JE", c.je);
        setIni("BUNKATU", "DEVSTRLEN", u"1"_qs);
        setIni("DIC", "DICNAME", u"/辞書/電気.qv5"_qs);
        MainConfig fresh;
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        // A "?" and header codes in the document's path print as they stand.
        frmToke form(fresh, {u"/文書/第1版?/n仕様.rtf"_qs, kRun, kSplit}, prompter);
        // Each language writes a PDF of its own name, so the two cases never read each other's
        // file.
        printSetUp(form, c.je + u".pdf"_qs);
        prompter.answers = {host::Answer::Yes};
        form.cmdPrint->click();
        EXPECT_EQ(choices, 1);
        EXPECT_FALSE(form.isVisible()) << "the window closes after the print";

        const QString text = squeezed(pdfText(pdf));
        // The title and the use mode follow JE. Every figure prints with its letter, and the note
        // prints both seal boxes.
        for (const QString &line :
             {c.title, u"チェック日時：2024年03月05日9:07AM"_qs, u"使用モード："_qs + c.mode,
              u"ファイル名：/文書/第1版?/n仕様.rtf"_qs, u"使用辞書：/辞書/電気.qv5"_qs, u"Ａ総文字数1200"_qs,
              u"Ｂ専門用語数40"_qs, u"Ｃ標準表記と完全一致用語数25"_qs, u"Ｄ標準表記と不完全一致用語数5"_qs,
              u"Ｅ異表記と完全一致用語数6"_qs, u"Ｆ異表記と不完全一致用語数4"_qs,
              u"注）Ａは参考数値、Ｂ＝Ｃ＋Ｄ＋Ｅ＋Ｆ"_qs, u"検収印２"_qs, u"検収印１"_qs}) {
            // The expected line is squeezed too, so blanks written in it cannot break the match.
            EXPECT_TRUE(text.contains(squeezed(line))) << line.toStdString() << " missing from:\n"
                                                       << text.toStdString();
        }
    }
}

TEST_F(TermCheckStatistics, PrintsTheEditedNameBoxes)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    startProgram();
    frmToke form(config, {u"/a.rtf"_qs, kRun, kSplit}, prompter);
    printSetUp(form);
    // The print takes the current texts of the name boxes, not the path given to the constructor.
    form.Text1[0]->setPlainText(u"改訂?版.rtf"_qs);
    form.Text1[1]->setPlainText(u"別の辞書.qv5"_qs);
    prompter.answers = {host::Answer::Yes};
    form.cmdPrint->click();
    const QString text = squeezed(pdfText(pdf));
    EXPECT_TRUE(text.contains(u"ファイル名：改訂?版.rtf"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"使用辞書：別の辞書.qv5"_qs)) << "the last figure keeps its own slot";
    EXPECT_TRUE(text.contains(u"Ａ総文字数90000"_qs)) << "splitting is on: the sums print";
}

TEST_F(TermCheckStatistics, AnotherLanguagePrintsWithoutHeader)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    // With a JE value other than 日本語 or 英語, the header is left out but the seal box still prints.
    setIni("FLG", "JE", u"ドイツ語"_qs);
    startProgram();
    frmToke form(config, {u"/a.rtf"_qs, kRun, kSplit}, prompter);
    printSetUp(form);
    prompter.answers = {host::Answer::Yes};
    form.cmdPrint->click();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"検収印１"_qs));
    EXPECT_FALSE(text.contains(u"チェック日時"_qs));
}

TEST_F(TermCheckStatistics, ACancelledPrinterChoiceKeepsTheWindowAFailedPrintClosesIt)
{
    startProgram();
    frmToke form(config, {u"/a.rtf"_qs, kRun, kSplit}, prompter);
    form.show();
    // Two Yes answers are queued, one for each click of 印刷.
    prompter.answers = {host::Answer::Yes, host::Answer::Yes};
    // Returning false stands for a cancelled print dialog.
    form.choosePrinter = [](QPrinter &) { return false; };
    form.cmdPrint->click();
    EXPECT_TRUE(form.isVisible()) << "the user cancelled the print dialog";

    // The target folder does not exist, so the print fails.
    form.choosePrinter = pdfChoice(root.filePath(u"無いフォルダ/x.pdf"_qs));
    form.cmdPrint->click();
    EXPECT_FALSE(form.isVisible()) << "a failed print shows nothing and closes the window";
    // Only the two confirmation questions were asked: the failed print added no message of its
    // own.
    EXPECT_EQ(prompter.asked.size(), 2u);
}

}  // namespace
