// Printing: pages laid out from the print settings, text drawn as text (checked through pdftotext).

#include "platform/grid/gridprint.h"
#include "platform/grid/tests/test_support.h"
#include "platform/host/prompter.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <deque>
#include <iostream>
#include <vector>

using grid::CellType;
using grid::GridModel;

namespace {

// Each test gets its own temporary folder for its PDFs. The folder is removed when the test ends
// unless GRID_TEST_KEEP_PDF is set.
class GridPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GRID_TEST_KEEP_PDF keeps the printed files for a look by eye.
        if (qEnvironmentVariableIsSet("GRID_TEST_KEEP_PDF")) {
            dir.setAutoRemove(false);
            std::cout << "printouts in " << dir.path().toStdString() << '\n';
        }
    }

    // The printer of a test: A4, a PDF file in the test's folder, the grid's settings applied.
    std::unique_ptr<QPrinter> pdfPrinter(const GridModel &g, const QString &name)
    {
        // The output format, file and A4 size are set first, and the grid's print settings are
        // applied on top of them.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath(name));
        printer->setPageSize(QPageSize(QPageSize::A4));
        grid::applyPrintSettings(g, *printer);
        return printer;
    }

    // The text of a PDF, pages separated by form feeds; empty when pdftotext is missing.
    static QString pdfText(const QString &pdf)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty()) return {};
        QProcess process;
        // The arguments -enc UTF-8 and "-" make pdftotext write the text as UTF-8 to standard
        // output.
        process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        // The wait is at most 60 seconds. Whatever the tool has written by then is returned.
        process.waitForFinished(60'000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Tests that read PDF text skip when this is false, rather than failing on the empty text
    // pdfText would return.
    static bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

    QTemporaryDir dir;
};

// A build list with the settings its print command makes.
void buildList(GridModel &g, const QString &listPath)
{
    // The list has two rows under five captions: check box, button, path, integer count, and a
    // column hidden below.
    gridtest::fill(
        g,
        {QStringLiteral("作業対象"), QStringLiteral("起動"), QStringLiteral("Excel辞書名"), QStringLiteral("日英件数"),
         QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")},
        {{QStringLiteral("1"), QString(), QStringLiteral("/home/利用者/電子用語.xls"), QStringLiteral("1234")},
         {QStringLiteral("0"), QString(), QStringLiteral("/data/機械.txt"), QStringLiteral("77")}});
    grid::CellFormat check, button, number;
    check.type = CellType::CheckBox;
    button.type = CellType::Button;
    button.buttonCaption = QStringLiteral("起動");
    number.type = CellType::Integer;
    g.setColumnFormat(1, check);
    g.setColumnFormat(2, button);
    g.setColumnFormat(4, number);
    g.setColumnWidth(3, 30);
    g.setColumnHidden(5, true);
    // The hidden column 5 gets a value, so the tests can check that it never reaches the page.
    g.setValue(5, 1, QStringLiteral("秘密の版"));
    grid::PrintSettings &s = g.printSettings();
    // The list path goes through escapeHeaderText. The page test then expects the whole path on
    // the page, including the /n and /p inside it.
    s.header = QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書作成/fz\"9\"/n/n/lQV5辞書作成ファイル名：  ") +
               grid::escapeHeaderText(listPath) + QStringLiteral("    /r作成日付：  2024/03/05/n");
    s.footer = QStringLiteral("/n/c/p");
    s.jobName = QStringLiteral("印刷ジョブ");
    // These are the list's own settings. The page-count test switches to portrait, and to the used
    // area for some of its cases.
    s.orientation = grid::PageOrientation::Landscape;
    s.extent = grid::PrintExtent::WholeGrid;
}

TEST_F(GridPrintTest, PageHoldsHeaderCaptionsCellsAndFooterAsText)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    GridModel g;
    const QString listPath = QStringLiteral("/home/利用者/リスト/n/p.ss0");
    buildList(g, listPath);
    auto printer = pdfPrinter(g, QStringLiteral("list.pdf"));
    // printGrid returns the number of pages printed. Two rows fit on one page.
    ASSERT_EQ(grid::printGrid(g, *printer), 1);
    // Destroying the printer finishes the PDF file before pdftotext reads it.
    printer.reset();
    const QString text = pdfText(dir.filePath(QStringLiteral("list.pdf")));
    for (const QString &expected :
         {QStringLiteral("QV5辞書作成"), listPath, QStringLiteral("作成日付："), QStringLiteral("2024/03/05"),
          QStringLiteral("Excel辞書名"), QStringLiteral("/home/利用者/電子用語.xls"), QStringLiteral("1234"),
          QStringLiteral("起動"), QStringLiteral("作業対象")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing from:\n" << text.toStdString();
    }
    // Neither the hidden column's value nor its caption may appear.
    EXPECT_FALSE(text.contains(QStringLiteral("秘密の版"))) << "hidden columns are not printed";
    EXPECT_FALSE(text.contains(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")));
}

TEST_F(GridPrintTest, RowsFlowOverPagesWithNumberedFooters)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    GridModel g;
    buildList(g, QStringLiteral("新規"));
    // With WholeGrid, all 300 rows print, empty ones included, so the list runs over several
    // pages. The value placed in row 300 must show up on the last page.
    g.setMaxRows(300);
    g.setValue(3, 300, QStringLiteral("最終行の辞書"));
    auto printer = pdfPrinter(g, QStringLiteral("long.pdf"));
    const int pages = grid::pageCount(g, *printer);
    ASSERT_GT(pages, 2);
    ASSERT_EQ(grid::printGrid(g, *printer), pages);
    printer.reset();
    const QStringList pageTexts =
        pdfText(dir.filePath(QStringLiteral("long.pdf"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("QV5辞書作成"))) << "the header repeats";
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("Excel辞書名"))) << "the captions repeat";
        // The page number from the footer is looked for as a line of its own in that page's text.
        EXPECT_TRUE(pageTexts[page - 1].split(QLatin1Char('\n')).contains(QString::number(page)) ||
                    pageTexts[page - 1].contains(QStringLiteral("\n%1\n").arg(page)));
    }
    EXPECT_TRUE(pageTexts.last().contains(QStringLiteral("最終行の辞書")));
}

TEST_F(GridPrintTest, PageRangeOfTheSettings)
{
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    GridModel g;
    buildList(g, QStringLiteral("新規"));
    g.setMaxRows(300);
    // pageFrom and pageTo are both 2, so only page 2 is printed: one form feed and the footer
    // number 2.
    g.printSettings().pageFrom = 2;
    g.printSettings().pageTo = 2;
    auto printer = pdfPrinter(g, QStringLiteral("range.pdf"));
    ASSERT_EQ(grid::printGrid(g, *printer), 1);
    printer.reset();
    const QString text = pdfText(dir.filePath(QStringLiteral("range.pdf")));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("\n2\n")));
}

TEST_F(GridPrintTest, ExtentOrientationAndColumnsDecideThePageCount)
{
    struct Case {
        const char *name;
        std::function<void(GridModel &)> setUp;
        int pages;
    };
    // Traced counts in portrait: with the used area, the filled rows fit one page. The whole grid
    // of 200 rows at about fifty a page gives four pages. A grid with no rows still gives one page
    // for the header. Four columns of width 60 need four pages side by side.
    const Case cases[] = {
        {"used area: three rows of two hundred fit one page",
         [](GridModel &g) { g.printSettings().extent = grid::PrintExtent::UsedArea; }, 1},
        {"whole grid: two hundred rows at about fifty a page", [](GridModel &) {}, 4},
        {"an empty grid still prints its header", [](GridModel &g) { g.setMaxRows(0); }, 1},
        {"wide columns go on to pages of their own",
         [](GridModel &g) {
             g.printSettings().extent = grid::PrintExtent::UsedArea;
             for (int c = 1; c <= 4; ++c) g.setColumnWidth(c, 60);
         },
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        buildList(g, QStringLiteral("新規"));
        // Every case starts from portrait and 200 rows. Its setUp then changes only what the case
        // is about.
        g.printSettings().orientation = grid::PageOrientation::Portrait;
        g.setMaxRows(200);
        c.setUp(g);
        auto printer = pdfPrinter(g, QStringLiteral("count.pdf"));
        EXPECT_EQ(grid::pageCount(g, *printer), c.pages);
    }
}

}  // namespace

// Stopping a print run: the user's stop request at page 2 of a long list, and the settings' question.
struct StopCase {
    const char *name;
    QString abortPrompt;
    // The scripted prompter gives these answers in order. An empty queue stands for the question
    // box being closed.
    std::deque<host::Answer> answers;
    bool printedWhole;     // the run's answer
    bool asked;            // whether the question was shown
    bool reachedLastPage;  // whether the run went on past the request
};

TEST_F(GridPrintTest, StoppingARunAsksTheAbortPromptAndStopsOnYes)
{
    const QString prompt = QStringLiteral("印刷を中止しますか?");
    const StopCase cases[] = {
        {"Yes to the question stops the run", prompt, {host::Answer::Yes}, false, true, false},
        {"No to the question goes on to the last page", prompt, {host::Answer::No}, true, true, true},
        {"closing the question box goes on", prompt, {}, true, true, true},
        {"without a question the request stops at once", QString(), {}, false, false, false},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        buildList(g, QStringLiteral("新規"));
        g.setMaxRows(300);
        // An empty abortPrompt means no question is asked, so a stop request ends the run at once.
        g.printSettings().abortPrompt = c.abortPrompt;
        auto printer = pdfPrinter(g, QStringLiteral("stopped.pdf"));
        const int pages = grid::pageCount(g, *printer);
        ASSERT_GT(pages, 2);
        host::ScriptedPrompter prompter(c.answers);
        std::vector<int> requests;
        // The callback is called with each page number, and returning true at page 2 asks for a
        // stop. The vector records every page the callback saw, so its last entry shows where the
        // run ended.
        const bool whole = grid::printGridStoppable(g, *printer, prompter, [&](int page, int) {
            requests.push_back(page);
            return page == 2;
        });
        EXPECT_EQ(whole, c.printedWhole);
        if (c.asked) {
            ASSERT_EQ(prompter.asked.size(), 1u);
            // The question carries the abort prompt, the print job name, a question icon and
            // Yes/No buttons.
            EXPECT_EQ(prompter.asked[0], (host::Message{prompt, QStringLiteral("印刷ジョブ"), host::Icon::Question,
                                                        host::Buttons::YesNo}));
        } else {
            EXPECT_TRUE(prompter.asked.empty());
        }
        // A run that stops ends right after page 2. A run that goes on calls the callback up to
        // the last page.
        EXPECT_EQ(requests.back(), c.reachedLastPage ? pages : 2);
    }
}
