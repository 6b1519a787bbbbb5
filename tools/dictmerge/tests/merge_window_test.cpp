// DictMerge's window: start-up and one copy, adding sources and the target, the list files with the
// worker and the target, the printout, sorting, help, and the merge with its lock on the window.

#include "tools/dictmerge/frmDuzoVed.h"
#include "tools/dictmerge/tests/merge_fixture.h"
#include "tools/listwindow/tests/list_window_fixture.h"

#include "common/frmPreview.h"
#include "common/mdlApi.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridview.h"
#include "platform/host/file_dialog.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <cerrno>
#include <cstring>

using namespace mergelist;

namespace {

const QString kIni = QStringLiteral("TERMAQV5.INI");

host::Message error(const QString &text) { return {text, u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok}; }

QString key(const char *name) { return Api_GetIni(u"DUZOVED"_qs, QString::fromLatin1(name), QString(), kIni); }

struct MergeWindow : ListWindowFixture<> {
    // boxes: the message boxes of the window; the scripted prompter when none are given.
    explicit MergeWindow(host::Prompter *boxes = nullptr) : ListWindowFixture(boxes)
    {
        window = frmDuzoVed::start(services, instDir, dataDir);
    }
    frmDuzoVed &w() { return *window; }
    QString cell(const QString &caption, int32_t row)
    {
        return Spr_GetValue(w().vaSpread1, Spr_FindCol(w().vaSpread1, caption), row);
    }
    void add(const QString &path)
    {
        fileDialog.answers.push_back(path);
        w().cmdAdd->trigger();
    }
    // The window shown with two listed sources of one entry each, the target t.qv5 and Yes to the
    // run's question.
    void readyToMerge()
    {
        w().show();
        const QString a = data.filePath(u"a.qv5"_qs), b = data.filePath(u"b.qv5"_qs);
        mergetest::buildDictionary(a, {{"電子", "electron"}});
        mergetest::buildDictionary(b, {{"出力", "output"}});
        add(a);
        add(b);
        w().txtDicName->setText(data.filePath(u"t.qv5"_qs));
        prompter.answers = {host::Answer::Yes};
    }

    std::unique_ptr<frmDuzoVed> window;
};

TEST(DictMergeWindow, StartsWithTheBlankListAndOnlyOnce)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    EXPECT_EQ(w.windowTitle(), u"QV5辞書統合(新規)"_qs);
    ASSERT_EQ(w.vaSpread1.maxCols(), 7);
    const QStringList captions = {k作業対象, k処理状況,   k統合元QV5辞書名, kｴﾗｰﾒｯｾｰｼﾞ,
                                  k作業者,   k統合先DB名, kﾊﾞｰｼﾞｮﾝ情報};
    for (int32_t col = 1; col <= 7; ++col) {
        EXPECT_EQ(w.vaSpread1.caption(col), captions[col - 1]);
        EXPECT_EQ(w.vaSpread1.isColumnHidden(col), col >= 5);
    }
    EXPECT_EQ(w.cmdAdd->toolTip(), u"統合元QV5辞書名追加"_qs);
    EXPECT_EQ(w.cmdStart->toolTip(), u"QV5辞書統合"_qs);
    const QString blank = f.data.filePath(u"新規.ss1"_qs);
    grid::GridModel loaded;
    ASSERT_TRUE(grid::loadListFile(loaded, blank, SprKindMergeList));
    EXPECT_EQ(loaded.maxRows(), 0);
    EXPECT_EQ(loaded.maxCols(), 7);

    // A second copy touches nothing.
    QFile::remove(blank);
    MergeWindow second;
    EXPECT_EQ(second.window, nullptr);
}

// The folders of a source added and of the target chosen when the configuration folder takes no more:
// each is told with the file and the reason, and the choice is taken for the run.
TEST(DictMergeWindow, AFolderThatCannotBeRememberedIsToldAndTheChoiceTaken)
{
    for (const char *name : {"SRC_FILEPATH", "DES_FILEPATH"})
        Api_WriteIni(u"DUZOVED"_qs, QString::fromLatin1(name), u"/before/"_qs, kIni);
    MergeWindow f;
    frmDuzoVed &w = f.w();
    const host::Message unsaved = Api_IniFailureMessage(kIni, QString::fromLocal8Bit(std::strerror(EFBIG)));
    f.fileDialog.answers = {u"/dic/a.qv5"_qs, u"/out/統合.qv5"_qs};
    {
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        w.cmdAdd->trigger();
        w.cmdChange->trigger();
    }
    EXPECT_EQ(f.prompter.asked, std::vector<host::Message>(2, unsaved));
    EXPECT_EQ(w.vaSpread1.maxRows(), 1);
    EXPECT_EQ(w.txtDicName->text(), u"/out/統合.qv5"_qs);
    EXPECT_EQ(key("SRC_FILEPATH"), u"/before/"_qs);
    EXPECT_EQ(key("DES_FILEPATH"), u"/before/"_qs);
}

TEST(DictMergeWindow, AddRefusesAListedSourceAndTheTargetIsChosen)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    f.add(u"/dic/a.qv5"_qs);
    f.add(u"/dic/b.qv5"_qs);
    EXPECT_EQ(key("SRC_FILEPATH"), u"/dic/"_qs);
    ASSERT_EQ(w.vaSpread1.maxRows(), 2);
    EXPECT_EQ(f.cell(k作業対象, 2), u"1"_qs);
    EXPECT_EQ(f.cell(k処理状況, 2), u"未処理"_qs);
    Spr_SetValue(w.vaSpread1, Spr_FindCol(w.vaSpread1, k統合元QV5辞書名), 1, u"  /dic/a.qv5 "_qs);
    f.add(u"/dic/a.qv5"_qs);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0], error(u"既に同じﾌｧｲﾙ名の辞書ｿｰｽが指定されています。"_qs));
    EXPECT_EQ(w.vaSpread1.selBlockRow(), 1);
    EXPECT_EQ(w.vaSpread1.maxRows(), 2);
    f.add(u"/dic/A.qv5"_qs);  // another file on this system
    EXPECT_EQ(w.vaSpread1.maxRows(), 3);
    w.cmdAdd->trigger();  // cancelled
    EXPECT_EQ(w.vaSpread1.maxRows(), 3);

    w.txtDicName->setText(u"/old/t.qv5"_qs);
    f.fileDialog.answers.push_back(u"/out/統合.qv5"_qs);
    w.cmdChange->trigger();
    EXPECT_EQ(f.fileDialog.requested.back().fileName, u"/old/t.qv5"_qs);
    EXPECT_EQ(f.fileDialog.requested.back().filter, u"QV5辞書ファイル(*.qv5)|*.qv5"_qs);
    EXPECT_EQ(w.txtDicName->text(), u"/out/統合.qv5"_qs);
    EXPECT_EQ(key("DES_FILEPATH"), u"/out/"_qs);
    w.cmdChange->trigger();  // cancelled
    EXPECT_EQ(w.txtDicName->text(), u"/out/統合.qv5"_qs);
    // A name typed without the extension gets it; one in other letters keeps its own.
    for (const auto &[typed, kept] :
         {std::pair{u"/out/統合2"_qs, u"/out/統合2.qv5"_qs}, std::pair{u"/out/v1.2"_qs, u"/out/v1.2.qv5"_qs},
          std::pair{u"/out/BIG.QV5"_qs, u"/out/BIG.QV5"_qs}}) {
        f.fileDialog.answers.push_back(typed);
        QTest::mouseClick(w.Toolbar1->widgetForAction(w.cmdChange), Qt::LeftButton);
        EXPECT_EQ(w.txtDicName->text(), kept);
    }
}

TEST(DictMergeWindow, ListFilesCarryWorkerAndTargetAndRefuseABuildList)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    f.add(u"/dic/a.qv5"_qs);
    f.add(u"/dic/b.qv5"_qs);
    w.txtWorker->setText(u"山田"_qs);
    w.txtDicName->setText(u"/out/t.qv5"_qs);
    const QString list = f.data.filePath(u"merge list"_qs);
    f.fileDialog.answers = {list};
    w.mnuSaveAs->trigger();
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(w.windowTitle(), u"QV5辞書統合("_qs + list + u".ss1)"_qs);
    EXPECT_EQ(f.fileDialog.requested.back().filter, u"QV5辞書統合ファイル (*.ss1)|*.ss1"_qs);

    w.mnuNew->trigger();
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.windowTitle(), u"QV5辞書統合(新規)"_qs);
    w.txtWorker->setText(u"other"_qs);
    w.txtDicName->setText(u"/other.qv5"_qs);
    f.fileDialog.answers = {list + u".ss1"_qs};
    w.mnuOpen->trigger();
    EXPECT_TRUE(f.prompter.asked.empty());
    ASSERT_EQ(w.vaSpread1.maxRows(), 2);
    EXPECT_EQ(f.cell(k統合元QV5辞書名, 2), u"/dic/b.qv5"_qs);
    EXPECT_EQ(f.cell(kﾊﾞｰｼﾞｮﾝ情報, 1), u"1.0"_qs);
    EXPECT_EQ(w.txtWorker->text(), u"山田"_qs);
    EXPECT_EQ(w.txtDicName->text(), u"/out/t.qv5"_qs);

    // DictBuild's list is not a merge list: refused, and the list and boxes stay.
    grid::GridModel build;
    build.setMaxCols(1);
    build.setMaxRows(1);
    const QString buildList = f.data.filePath(u"b.ss0"_qs);
    ASSERT_TRUE(grid::saveListFile(build, buildList, SprKindBuildList));
    f.fileDialog.answers = {buildList};
    w.mnuOpen->trigger();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"選択されたファイルのバーション情報は正しくありません。"_qs);
    EXPECT_EQ(w.vaSpread1.maxRows(), 2);
    EXPECT_EQ(w.windowTitle(), u"QV5辞書統合("_qs + list + u".ss1)"_qs);

    // Cancelled dialogs end with the commands' messages.
    w.mnuOpen->trigger();
    w.mnuSaveAs->trigger();
    ASSERT_EQ(f.prompter.asked.size(), 3u);
    EXPECT_EQ(f.prompter.asked[1], error(u"ファイルを開けませんでした。"_qs));
    EXPECT_EQ(f.prompter.asked[2], error(u"ファイルを保存できませんでした。"_qs));
}

TEST(DictMergeWindow, PrintHeaderFillsTheFiveMarksLiterally)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    w.setListCaption(u"/l/a?.ss1"_qs);
    w.txtDicName->setText(u"/t/x.qv5"_qs);
    w.txtWorker->setText(u"鈴木"_qs);
    grid::PrintSettings seen;
    f.services.showPreview = [&](frmPreview &preview) { seen = preview.gobjCurPrnSpr->printSettings(); };
    w.mnuPrint->trigger();
    EXPECT_EQ(seen.header, u"/fn\"標準明朝\"/fz\"16\"/cQV5辞書統合/fz\"9\"/n/n"
                           "/lQV5辞書統合ファイル名：  //l//a?.ss1    /r作成日付：  2024//03//05/n"
                           "/l統合先QV5辞書名：  //t//x.qv5    /r作成時間：  09:07:05  /n/l作業者：  鈴木  /n"_qs);
    EXPECT_EQ(seen.footer, u"/n/c/p"_qs);
    EXPECT_EQ(seen.orientation, grid::PageOrientation::Portrait);
}

TEST(DictMergeWindow, HeaderClicksSortAlternatelyAndHelpOpensItsPage)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    for (const QString &s : {u"/b.qv5"_qs, u"/a.qv5"_qs, u"/c.qv5"_qs}) f.add(s);
    const int32_t col = Spr_FindCol(w.vaSpread1, k統合元QV5辞書名);
    w.vaSpread1_Click(col, 0);
    EXPECT_EQ(f.cell(k統合元QV5辞書名, 1), u"/c.qv5"_qs);
    w.vaSpread1_Click(col, 0);
    EXPECT_EQ(f.cell(k統合元QV5辞書名, 1), u"/a.qv5"_qs);
    w.mnuHelp->trigger();
    EXPECT_TRUE(f.launcher.requests.empty());  // no page in the program folder
    QDir().mkpath(f.inst.filePath(u"help"_qs));
    QFile(f.inst.filePath(u"help/dictmerge.html"_qs)).open(QIODevice::WriteOnly);
    w.mnuHelp->trigger();
    ASSERT_EQ(f.launcher.requests.size(), 1u);
}

TEST(DictMergeWindow, AMergeLocksTheWindowAndClosingStopsItFirst)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    f.readyToMerge();
    int pumps = 0;
    f.services.processEvents = [&] {
        if (++pumps != 2) return;
        EXPECT_TRUE(w.isRunning());
        // Typing into the list is refused while the merge works; closing asks it to stop.
        const QString before = f.cell(k統合元QV5辞書名, 2);
        w.vaSpread1View->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_qs);
        QApplication::sendEvent(w.vaSpread1View->viewport(), &key);
        EXPECT_EQ(f.cell(k統合元QV5辞書名, 2), before);
        // Esc anywhere in the window presses 中止.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.txtWorker, &esc);
        EXPECT_TRUE(w.gblnAbort);
        w.gblnAbort = false;
        EXPECT_FALSE(w.close());
    };
    w.cmdStart->trigger();
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(f.cell(k処理状況, 1), u"OK"_qs);
    EXPECT_EQ(f.cell(k処理状況, 2), u"未処理"_qs) << "stopped before the second row";
    EXPECT_EQ(mergetest::readStored(f.data.filePath(u"t.qv5"_qs)).size(), 2u);
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible()) << "closed once the run ended";
}

// The window with the toolkit's own message boxes, shown and active as the user has it.
struct RealBoxMergeWindow {
    testsupport::RealBoxes boxes;
    MergeWindow f{&boxes};

    RealBoxMergeWindow()
    {
        boxes.owner = &f.w();
        f.w().show();
        f.w().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f.w()));
    }
};

// The question of 統合 and the messages of the target check open under the run's lock: each hears the
// first real key or click.
TEST(DictMergeWindow, TheQuestionsOfAMergeHearARealKeyAndARealClick)
{
    using testsupport::BoxInput;
    const QString question = u"QV5辞書統合処理を行います｡よろしいですか｡"_qs;
    const QString noTarget = u"統合先QV5辞書名を入力して下さい。"_qs;
    struct Case {
        const char *name;
        bool withTarget;
        std::vector<BoxInput> inputs;
        QStringList boxes;  // the boxes that open, in order
        bool merged;
    };
    const Case cases[] = {
        {"Enter says はい: the merge runs", true, {BoxInput::press(Qt::Key_Return)}, {question}, true},
        {"a click on はい: the merge runs", true, {BoxInput::click(QMessageBox::Yes)}, {question}, true},
        {"Esc says いいえ: nothing runs", true, {BoxInput::press(Qt::Key_Escape)}, {question}, false},
        {"a click on いいえ: nothing runs", true, {BoxInput::click(QMessageBox::No)}, {question}, false},
        {"Enter answers the target check too", false, {BoxInput::press(Qt::Key_Return)}, {question, noTarget}, false},
        {"a click answers the target check too",
         false,
         {BoxInput::click(QMessageBox::Yes), BoxInput::click(QMessageBox::Ok)},
         {question, noTarget},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RealBoxMergeWindow r;
        frmDuzoVed &w = r.f.w();
        const QString a = r.f.data.filePath(u"a.qv5"_qs), target = r.f.data.filePath(u"t.qv5"_qs);
        mergetest::buildDictionary(a, {{"電子", "electron"}});
        r.f.add(a);
        if (c.withTarget) w.txtDicName->setText(target);
        testsupport::BoxAnswerer answerer(c.inputs);
        QTest::mouseClick(w.Toolbar1->widgetForAction(w.cmdStart), Qt::LeftButton);

        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, c.boxes);
        EXPECT_EQ(r.boxes.asked, c.boxes);
        EXPECT_FALSE(w.gblnAbort) << "no key of a box reaches 中止";
        EXPECT_EQ(r.f.cell(k処理状況, 1), c.merged ? u"OK"_qs : u"未処理"_qs);
        EXPECT_EQ(QFileInfo::exists(target), c.merged);
    }
}

// 統合 on a disk with a few kilobytes left for the new target: the box, answered with a real key, says
// the target was kept, the old target stays byte for byte, and once the box is closed no row shows
// 処理中.
TEST(DictMergeWindow, AMergeTheDiskCannotStartLeavesTheRowsAndTheTargetAsTheyWere)
{
    using testsupport::BoxInput;
    RealBoxMergeWindow r;
    frmDuzoVed &w = r.f.w();
    const QString a = r.f.data.filePath(u"a.qv5"_qs), b = r.f.data.filePath(u"b.qv5"_qs);
    const QString target = r.f.data.filePath(u"t.qv5"_qs);
    mergetest::buildDictionary(a, {{"電子", "electron"}});
    mergetest::buildDictionary(b, {{"出力", "output"}});
    mergetest::buildDictionary(target, {{"入力", "input"}});
    const QByteArray old = testsupport::fileBytes(target);
    r.f.add(a);
    r.f.add(b);
    w.txtDicName->setText(target);
    testsupport::BoxAnswerer answerer(BoxInput::press(Qt::Key_Return));
    {
        // The window lives in the test program: the limit is set here, around the one click.
        testsupport::ScopedFileSizeLimit fewKilobytes(8 * 1024);
        ASSERT_TRUE(fewKilobytes.active());
        QTest::mouseClick(w.Toolbar1->widgetForAction(w.cmdStart), Qt::LeftButton);
    }
    EXPECT_EQ(answerer.deaf, 0);
    ASSERT_EQ(r.boxes.asked.size(), 2);
    EXPECT_TRUE(r.boxes.asked[1].startsWith(u"統合先QV5辞書の作成に失敗しました。辞書名 ["_qs + target + u"]\n"_qs))
        << r.boxes.asked[1].toStdString();
    EXPECT_TRUE(r.boxes.asked[1].endsWith(u"\n統合先QV5辞書は元のままです。"_qs)) << r.boxes.asked[1].toStdString();
    EXPECT_FALSE(w.isRunning());
    for (int32_t row : {1, 2}) {
        EXPECT_EQ(r.f.cell(k処理状況, row), u"未処理"_qs) << row;
        EXPECT_EQ(r.f.cell(k作業対象, row), u"1"_qs) << row;
    }
    EXPECT_EQ(testsupport::fileBytes(target), old);
    EXPECT_EQ(QDir(r.f.dataDir).entryList(QDir::Files | QDir::Hidden).filter(u".tmp"_qs), QStringList());
}

TEST(DictMergeWindow, ARowShowsItsWorkWhileItsSourceIsCopied)
{
    MergeWindow f;
    frmDuzoVed &w = f.w();
    f.readyToMerge();
    // The states of the two rows each time the list is painted during the run.
    struct PaintWatch : QObject {
        MergeWindow &f;
        QStringList painted;
        explicit PaintWatch(MergeWindow &fixture) : f(fixture) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && f.w().isRunning())
                painted << f.cell(k処理状況, 1) + u'/' + f.cell(k処理状況, 2);
            return false;
        }
    } watch(f);
    w.vaSpread1View->viewport()->installEventFilter(&watch);
    QTest::mouseClick(w.Toolbar1->widgetForAction(w.cmdStart), Qt::LeftButton);
    w.vaSpread1View->viewport()->removeEventFilter(&watch);
    EXPECT_TRUE(watch.painted.contains(u"処理中/未処理"_qs)) << watch.painted.join(u' ').toStdString();
    EXPECT_TRUE(watch.painted.contains(u"OK/処理中"_qs)) << watch.painted.join(u' ').toStdString();
    EXPECT_EQ(f.cell(k処理状況, 2), u"OK"_qs);
}

}  // namespace
