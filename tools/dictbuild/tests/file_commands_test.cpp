// The list file commands (新規作成, ﾌｧｲﾙを開く, 名前を付けてﾌｧｲﾙの保存) and the printout of the list.

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/tests/window_fixture.h"

#include "common/frmPreview.h"
#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridprint.h"
#include "testsupport/file_size_limit.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

using namespace buildlist;

namespace {

// The INI file where the list folder is remembered, under section CRTDIC and key SS_FILEPATH.
const QString kIni = QStringLiteral("TERMAQV5.INI");

host::Message error(const char *text)
{
    // Builds the expected error box: the given text, title メッセージ, an error icon and an OK button
    // only.
    return {QString::fromUtf8(text), QStringLiteral("メッセージ"), host::Icon::Error, host::Buttons::Ok};
}

// Reads the remembered list folder, with an empty default when the key is unset.
QString listFolderKey() { return Api_GetIni(QStringLiteral("CRTDIC"), QStringLiteral("SS_FILEPATH"), QString(), kIni); }

void addRow(frmCrtDic &w, const QString &source)
{
    // The row's dictionary path is derived from the source by DictionaryOfSource.
    BuildList_AppendSource(w.vaSpread1, source, DictionaryOfSource(source));
}

QString cell(frmCrtDic &w, const QString &caption, int row)
{
    return Spr_GetValue(w.vaSpread1, Spr_FindCol(w.vaSpread1, caption), row);
}

TEST(DictBuildFiles, NewEmptiesTheListAndKeepsTheWorker)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRow(w, QStringLiteral("/a.xls"));
    w.setListCaption(QStringLiteral("/lists/old.ss0"));
    w.txtWorker->setText(QStringLiteral("山田"));
    // Column 4 is widened so the reset to its start width is visible.
    w.vaSpread1.setColumnWidth(4, 40);
    // New empties the rows, restores 12 columns, the start widths and the (新規) caption, keeps the
    // worker field, and asks nothing.
    w.mnuNew->trigger();
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.vaSpread1.maxCols(), 12);
    EXPECT_DOUBLE_EQ(w.vaSpread1.columnWidth(4), 26.62) << "the formatting of the start comes back";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(新規)"));
    EXPECT_EQ(w.txtWorker->text(), QStringLiteral("山田"));
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(DictBuildFiles, SaveAndOpenRoundTrip)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRow(w, QStringLiteral("/a.xls"));
    addRow(w, QStringLiteral("/b.txt"));
    w.txtWorker->setText(QStringLiteral("山田"));
    const QString list = f.data.filePath(QStringLiteral("lists/build list.ss0"));
    QDir().mkpath(f.data.filePath(QStringLiteral("lists")));
    // Two answers, first for the save dialog and then for the open dialog. Both give the same
    // path, which has a space in its name.
    f.fileDialog.answers = {list, list};
    w.mnuSaveAs->trigger();
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(") + list + u')');
    // A save remembers the list's folder, with a trailing slash.
    EXPECT_EQ(listFolderKey(), f.data.filePath(QStringLiteral("lists/")));
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].filter, QStringLiteral("QV5辞書作成ファイル (*.ss0 )|*.ss0"));
    EXPECT_EQ(f.fileDialog.requested[0].kind, host::FileRequest::Kind::Save);

    w.mnuNew->trigger();
    w.txtWorker->setText(QStringLiteral("other"));
    w.mnuOpen->trigger();
    EXPECT_TRUE(f.prompter.asked.empty()) << "version 1.0: no warning";
    // Open starts its dialog in the folder remembered by the save.
    EXPECT_EQ(f.fileDialog.requested[1].folder, f.data.filePath(QStringLiteral("lists/")));
    ASSERT_EQ(w.vaSpread1.maxRows(), 2);
    EXPECT_EQ(cell(w, kExcel辞書名, 2), QStringLiteral("/b.txt"));
    // Save copied the worker field into every row. On open, the worker field is filled from row 1.
    EXPECT_EQ(cell(w, k作業者, 2), QStringLiteral("山田"));
    EXPECT_EQ(cell(w, kﾊﾞｰｼﾞｮﾝ情報, 2), kVersion);
    EXPECT_EQ(w.txtWorker->text(), QStringLiteral("山田")) << "the worker of row 1";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(") + list + u')');
}

TEST(DictBuildFiles, CancelledDialogsEndWithTheCommandsMessage)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    // The remembered folder is seeded so the test can show that cancelled dialogs leave it alone.
    Api_WriteIni(QStringLiteral("CRTDIC"), QStringLiteral("SS_FILEPATH"), QStringLiteral("/before/"), kIni);
    addRow(w, QStringLiteral("/a.xls"));
    addRow(w, QStringLiteral("/b.xls"));
    w.txtWorker->setText(QStringLiteral("佐藤"));
    // With no queued answers the dialog returns nothing, which the command treats as a cancel. The
    // list, caption and worker stay as they were.
    w.mnuOpen->trigger();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0], error("ファイルを開けませんでした。"));
    EXPECT_EQ(w.vaSpread1.maxRows(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(新規)"));
    EXPECT_EQ(w.txtWorker->text(), QStringLiteral("佐藤"));
    EXPECT_EQ(listFolderKey(), QStringLiteral("/before/"));

    w.mnuSaveAs->trigger();
    ASSERT_EQ(f.prompter.asked.size(), 2u);
    EXPECT_EQ(f.prompter.asked[1], error("ファイルを保存できませんでした。"));
    // Even when the save is cancelled, the worker field has already been copied into every row.
    EXPECT_EQ(cell(w, k作業者, 1), QStringLiteral("佐藤")) << "the worker was copied before the dialog";
    EXPECT_EQ(cell(w, k作業者, 2), QStringLiteral("佐藤"));
    EXPECT_EQ(listFolderKey(), QStringLiteral("/before/"));
}

// A list opened when the configuration folder takes no more: its folder cannot be remembered, which is
// told with the file and the reason, and the list opens all the same.
TEST(DictBuildFiles, AListFolderThatCannotBeRememberedIsToldAndTheListOpens)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRow(w, QStringLiteral("/a.xls"));
    const QString list = f.data.filePath(QStringLiteral("lists/作業.ss0"));
    QDir().mkpath(f.data.filePath(QStringLiteral("lists")));
    f.fileDialog.answers = {list};
    w.mnuSaveAs->trigger();
    ASSERT_TRUE(f.prompter.asked.empty());
    w.mnuNew_Click();
    Api_WriteIni(QStringLiteral("CRTDIC"), QStringLiteral("SS_FILEPATH"), QStringLiteral("/before/"), kIni);
    f.fileDialog.answers = {list};
    {
        // A small file size limit for this scope makes writing the INI fail with EFBIG, while the
        // list itself is only read.
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        w.mnuOpen->trigger();
    }
    // The only message is the INI failure message, built from the INI name and the EFBIG reason
    // text.
    EXPECT_EQ(f.prompter.asked, std::vector<host::Message>{Api_IniFailureMessage(
                                    kIni, QString::fromLocal8Bit(std::strerror(EFBIG)))});
    EXPECT_EQ(listFolderKey(), QStringLiteral("/before/"));
    EXPECT_EQ(w.vaSpread1.maxRows(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(") + list + u')');
}

TEST(DictBuildFiles, RefusedAndWarnedLists)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    const QString merge = f.data.filePath(QStringLiteral("merge.ss1"));
    const QString empty = f.data.filePath(QStringLiteral("empty.ss0"));
    const QString junk = f.data.filePath(QStringLiteral("junk.ss0"));
    {
        grid::GridModel other;
        BuildList_SetUp(other);
        BuildList_AppendSource(other, QStringLiteral("/m.qv5"), QStringLiteral("/n.qv5"));
        // Saved with the same version but the merge-list kind, so only its kind is wrong.
        ASSERT_TRUE(Spr_SaveFile(other, merge, kVersion, SprKindMergeList));
        // A file with the list extension whose contents are not a list.
        dictbuildtest::writeFile(junk, "{\"not\": \"a list\"}");
    }
    addRow(w, QStringLiteral("/mine.xls"));
    w.txtWorker->setText(QStringLiteral("佐藤"));
    const QString warning = QStringLiteral("選択されたファイルのバーション情報は正しくありません。");
    struct Case {
        const char *name;
        QString file;
        host::Message message;
    };
    const Case cases[] = {
        {"a merge list", merge, {warning, QStringLiteral("メッセージ"), host::Icon::Warning, host::Buttons::Ok}},
        {"a foreign file", junk, error("ファイルを開けませんでした。")},
    };
    // A merge list warns and a foreign file errors. In both cases the current row, caption and
    // worker stay.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.prompter.asked.clear();
        f.fileDialog.answers = {c.file};
        w.mnuOpen->trigger();
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0], c.message);
        EXPECT_EQ(w.vaSpread1.maxRows(), 1);
        EXPECT_EQ(cell(w, kExcel辞書名, 1), QStringLiteral("/mine.xls"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(新規)"));
        EXPECT_EQ(w.txtWorker->text(), QStringLiteral("佐藤"));
    }

    // An empty list has no row 1 for the version: it loads, warns, and the caption names it.
    w.mnuNew->trigger();
    // The emptied list is saved and then opened again with the same path.
    f.fileDialog.answers = {empty, empty};
    w.mnuSaveAs->trigger();
    f.prompter.asked.clear();
    w.mnuOpen->trigger();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    // Only the text is compared, and it is the same version warning a merge list gets.
    EXPECT_EQ(f.prompter.asked[0].text, warning);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(") + empty + u')');
    EXPECT_EQ(w.txtWorker->text(), QStringLiteral("佐藤")) << "no row 1: the worker stays";
}

TEST(DictBuildFiles, ANameWithoutExtensionGetsTheListExtension)
{
    WindowFixture f;
    // The name is given with no extension. Saving appends .ss0, and the caption shows the extended
    // name.
    f.fileDialog.answers = {f.data.filePath(QStringLiteral("mylist"))};
    f.w().mnuSaveAs->trigger();
    EXPECT_TRUE(QFileInfo::exists(f.data.filePath(QStringLiteral("mylist.ss0"))));
    EXPECT_EQ(f.w().windowTitle(),
              QStringLiteral("QV5辞書作成(") + f.data.filePath(QStringLiteral("mylist.ss0")) + u')');
}

TEST(DictBuildFiles, ASaveThatFailsIsReportedAndKeepsTheCaption)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    // The folder "missing" does not exist, so the save fails.
    f.fileDialog.answers = {f.data.filePath(QStringLiteral("missing/list.ss0"))};
    w.mnuSaveAs->trigger();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0], error("ファイルを保存できませんでした。"));
    // After a failed save, the caption still shows (新規).
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(新規)"));
}

// The text of a PDF; empty when pdftotext is missing.
QString pdfText(const QString &pdf)
{
    // Runs pdftotext with UTF-8 output and its layout mode, writing the text to standard output
    // ("-"). It waits up to 60 seconds, and the output is also empty if the run fails.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QProcess process;
    process.start(
        tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(DictBuildFiles, PrintHeaderNamesListDateWorkerAndTime)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRow(w, QStringLiteral("/data/用語.xls"));
    // A path and a worker that hold header codes and marks print as they stand.
    const QString list = QStringLiteral("/home/a/n/fb1?.ss0");
    w.setListCaption(list);
    w.txtWorker->setText(QStringLiteral("鈴木/r?"));
    const QString pdf = f.data.filePath(QStringLiteral("print.pdf"));
    grid::PrintSettings seen;
    f.services.showPreview = [&](frmPreview &preview) {
        ASSERT_EQ(preview.gobjCurPrnSpr, &w.vaSpread1);
        seen = preview.gobjCurPrnSpr->printSettings();
        // Renders the grid to an A4 PDF with the captured settings applied, so the printed text
        // can be checked as well as the header string.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        grid::applyPrintSettings(*preview.gobjCurPrnSpr, printer);
        EXPECT_GE(grid::printGrid(*preview.gobjCurPrnSpr, printer), 1);
    };
    w.mnuPrint->trigger();
    // Every slash from the list path and the worker is doubled in the header, while the header's
    // own codes stay single.
    EXPECT_EQ(seen.header,
              QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書作成/fz\"9\"/n/n"
                             "/lQV5辞書作成ファイル名：  //home//a//n//fb1?.ss0    /r作成日付：  2024//03//05/n"
                             "/l作業者：  鈴木//r?    /r作成時間：  09:07:05  /n"));
    EXPECT_EQ(seen.footer, QStringLiteral("/n/c/p"));
    // The list prints in landscape, unlike the portrait report print.
    EXPECT_EQ(seen.orientation, grid::PageOrientation::Landscape);
    EXPECT_EQ(seen.jobName, QStringLiteral("印刷ジョブ"));
    // The layout of pdftotext spaces words by their place on the page: compare with blanks folded.
    const QString text = pdfText(pdf).simplified();
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // In the printed text the doubled slashes appear single, so the escaping is undone when
    // printing.
    for (const QString &expected : {QStringLiteral("QV5辞書作成ファイル名：  /home/a/n/fb1?.ss0"),
                                    QStringLiteral("作成日付：  2024/03/05"), QStringLiteral("作業者：  鈴木/r?"),
                                    QStringLiteral("作成時間：  09:07:05"), QStringLiteral("/data/用語.xls")}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(text.contains(expected.simplified())) << text.toStdString();
    }
}

TEST(DictBuildFiles, PrintRightAfterStartNamesTheBlankList)
{
    WindowFixture f;
    QString header;
    f.services.showPreview = [&](frmPreview &preview) { header = preview.gobjCurPrnSpr->printSettings().header; };
    f.w().mnuPrint->trigger();
    // With no list file yet, the header gives 新規 as the file name.
    EXPECT_TRUE(header.contains(QStringLiteral("ファイル名：  新規    /r"))) << header.toStdString();
}

}  // namespace
