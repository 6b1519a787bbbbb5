// DictAdmin's search window: start-up, the search rows and their order, the question and the
// messages, the pickers, the header sort, and the grid buttons.
#include "tools/dictadmin/tests/admin_fixture.h"

#include "tools/dictadmin/frmDicDetail.h"
#include "tools/dictadmin/frmKaisetuTool.h"

#include "testsupport/file_size_limit.h"
#include "testsupport/realBoxes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using namespace admin_test;

// rows() joins these cells of each grid row with "|", in this order, as the expected strings show.
const QStringList kRowCells = {u"見出し語"_qs, u"分野・出典"_qs, u"標準表記番号"_qs};

class SearchWindowTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The program folder has no closing "/", yet gstrResultExe is expected with one.
        window = std::make_unique<frmKaisetuTool>(services, u"/opt/termaqv5"_qs);
    }
    void TearDown() override { window.reset(); }

    // Always searches the test dictionary. language indexes Option1: 0 is the Japanese option and
    // 1 the English one, as the cases use them.
    void searchFor(const QString &text, int language)
    {
        window->txtDicName->setText(dicPath);
        window->txtFindStr->setText(text);
        window->Option1[language]->setChecked(true);
        window->search();
    }

    std::unique_ptr<frmKaisetuTool> window;
};

TEST_F(SearchWindowTest, StartsWithTheSharedSettingsAndTheTables)
{
    EXPECT_EQ(window->windowTitle(), u"QV5辞書管理"_qs);
    EXPECT_TRUE(window->txtDicName->text().isEmpty());
    // Building the window writes any missing keys back to the ini file, empty.
    EXPECT_TRUE(iniText().contains(u"[DICMENTTOOL]"_qs)) << "the missing keys are written back empty";
    EXPECT_TRUE(iniText().contains(u"DIC_FILENAME="_qs));
    EXPECT_TRUE(window->Option1[0]->isChecked());
    ASSERT_TRUE(window->shared.gdicHinshi[1]);
    // The label is the last one in the part-of-speech table at index 1.
    EXPECT_EQ(window->shared.gdicHinshi[1]->labels().back(), u"[0]名＆動＆形＆副"_qs);
    EXPECT_EQ(window->gstrResultExe, u"/opt/termaqv5/Kd4Result.exe"_qs);

    // The dictionary name is still empty, so the search stops with an error box before any listing
    // question.
    window->search();
    ASSERT_EQ(prompter.asked.size(), 1u) << "no listing question without a dictionary";
    EXPECT_EQ(prompter.asked[0], (host::Message{u"正しい辞書を選択してください。"_qs, u"メッセージ"_qs,
                                                host::Icon::Error, host::Buttons::Ok}));
}

TEST_F(SearchWindowTest, SearchRowsAndTheirOrder)
{
    struct Case {
        const char *name;
        QString text;
        int language;
        QStringList rows;
    };
    // Each case gives the text, the language option and the expected rows as
    // headword|field/source|number. An empty list means an empty grid.
    const Case cases[] = {
        {"Japanese prefix, exact beginnings", u"電"_qs, 0, {u"電子|電気|0000001"_qs}},
        {"English prefix ignores letter case, in key order",
         u"Comp"_qs,
         1,
         {u"COMPASS|航海|0000005"_qs, u"computer|機械|0000004"_qs}},
        {"a synonym takes the field/source of its standard record", u"イン"_qs, 0, {u"ｲﾝﾌﾟｯﾄ|情報|0000002"_qs}},
        {"full-width letters are narrowed", u"ＣＡＬ"_qs, 1, {u"calculator|機械|0000004"_qs}},
        {"the tilde stays full width", u"Ａ～"_qs, 0, {u"A～B||0000006"_qs}},
        {"a half-width tilde finds nothing", u"A~"_qs, 0, {}},
        {"麋 is looked up as itself", u"麋"_qs, 0, {u"麋鹿|動物|0000007"_qs}},
        {"a prefix nothing begins with empties the grid", u"zzz"_qs, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows from an earlier search come first, so each case proves that the grid is replaced,
        // also when nothing is found.
        searchFor(u"電子"_qs, 0);  // rows from an earlier search
        searchFor(c.text, c.language);
        EXPECT_EQ(rows(window->vaSpread1, kRowCells), c.rows);
    }
    EXPECT_TRUE(prompter.asked.empty()) << "no search showed a message";
}

TEST_F(SearchWindowTest, ListingAllStandardNotations)
{
    // The two Yes answers cover the first two listing questions. The third search at the end finds
    // none left, and the test treats that as declining.
    prompter.answers = {host::Answer::Yes, host::Answer::Yes};
    // Text of spaces only is cleared to empty, which brings up the listing question.
    searchFor(u"   "_qs, 1);
    EXPECT_TRUE(window->txtFindStr->text().isEmpty()) << "spaces only count as empty";
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              u"全件の標準表記を表示します。表示完了までに時間がかかりますがよろしいですか？"_qs);
    EXPECT_EQ(prompter.asked[0].buttons, host::Buttons::YesNo);
    EXPECT_EQ(rows(window->vaSpread1, kRowCells),
              (QStringList{u"electron|電気|0000001"_qs, u"input|情報|0000002"_qs, u"output||0000003"_qs,
                           u"computer|機械|0000004"_qs, u"COMPASS|航海|0000005"_qs, u"a-b||0000006"_qs,
                           u"elk|動物|0000007"_qs}))
        << "every English row shows the field/source of its entry's Japanese standard record";

    // An entry without a Japanese standard record shows no field/source of another entry.
    deleteRecord(u"0000004"_qs, u"0"_qs, u"0"_qs);
    // The fourth row, computer, shows an empty field/source once its entry has no Japanese
    // standard record.
    searchFor(QString(), 1);
    EXPECT_EQ(rows(window->vaSpread1, kRowCells)[3], u"computer||0000004"_qs);

    // Declining the question leaves the grid alone.
    searchFor(QString(), 0);
    // The 7 rows from the last listing stay, because the third question was not answered Yes.
    EXPECT_EQ(window->vaSpread1.maxRows(), 7);
    EXPECT_EQ(prompter.asked.size(), 3u);
}

TEST_F(SearchWindowTest, AFileThatIsNoDictionaryKeepsTheRows)
{
    searchFor(u"電"_qs, 0);
    const QString text = QDir(configDir.path()).filePath(u"no.qv5"_qs);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a dictionary");
    file.close();
    window->txtDicName->setText(text);
    // The file exists but does not open as a dictionary, and search() reports this as OpenFailed.
    EXPECT_EQ(window->search(), SearchEnd::OpenFailed);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, u"辞書DBを開けませんでした。"_qs);
    // The one row from the 電 search is kept.
    EXPECT_EQ(window->vaSpread1.maxRows(), 1);
    EXPECT_TRUE(window->isEnabled()) << "the window takes input again after the search";
}

// The search takes no input while it works; the message it opens then hears the first real key or click.
TEST_F(SearchWindowTest, TheMessageOfASearchHearsARealKeyAndARealClick)
{
    using testsupport::BoxInput;
    const QString text = QDir(configDir.path()).filePath(u"no.qv5"_qs);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a dictionary");
    file.close();
    const BoxInput inputs[] = {BoxInput::press(Qt::Key_Return), BoxInput::press(Qt::Key_Space),
                               BoxInput::click(QMessageBox::Ok)};
    for (const BoxInput &input : inputs) {
        SCOPED_TRACE(input.button == QMessageBox::NoButton ? QTest::toString(input.key) : "a click on OK");
        testsupport::RealBoxes boxes;
        // Real message boxes, with the fixture's file dialog and launcher and the same ini file.
        AdminServices real{boxes, fileDialog, launcher};
        real.iniFile = services.iniFile;
        frmKaisetuTool w(real, u"/opt/termaqv5"_qs);
        boxes.owner = &w;
        w.show();
        w.activateWindow();
        // The window must be active so the box's key or click reaches it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.txtDicName->setText(text);
        w.txtFindStr->setText(u"電"_qs);

        testsupport::BoxAnswerer answerer(input);
        // The error box opens inside this click. The answerer's input must close it before the
        // click returns.
        QTest::mouseClick(w.cmdSeek, Qt::LeftButton);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(boxes.asked, QStringList{u"辞書DBを開けませんでした。"_qs});
        EXPECT_TRUE(w.isEnabled());
    }
}

TEST_F(SearchWindowTest, HeaderClicksAlternateAndSortByNumberOrHeadword)
{
    // One search gives three rows, which the header clicks then reorder.
    searchFor(u"c"_qs, 1);  // calculator 4, COMPASS 5, computer 4
    const QStringList headwords = {u"見出し語"_qs};
    EXPECT_EQ(rows(window->vaSpread1, headwords), (QStringList{u"calculator"_qs, u"COMPASS"_qs, u"computer"_qs}));
    // The first click sorts by number (order 1), whatever column it is on.
    window->headerClicked(Spr_FindCol(window->vaSpread1, u"分野・出典"_qs));
    EXPECT_EQ(window->shared.gintSortOrder, 1);
    EXPECT_EQ(rows(window->vaSpread1, {u"標準表記番号"_qs}),
              (QStringList{u"0000004"_qs, u"0000004"_qs, u"0000005"_qs}));
    // The second click switches to order 2, which gives computer, calculator, COMPASS.
    window->headerClicked(Spr_FindCol(window->vaSpread1, u"見出し語"_qs));
    EXPECT_EQ(window->shared.gintSortOrder, 2);
    EXPECT_EQ(rows(window->vaSpread1, headwords), (QStringList{u"computer"_qs, u"calculator"_qs, u"COMPASS"_qs}));
}

TEST_F(SearchWindowTest, DictionaryPickerWritesTheSharedSetting)
{
    // The first answer, nullopt, acts as a cancelled picker.
    fileDialog.answers = {std::nullopt, dicPath};
    window->pickDictionary();
    EXPECT_TRUE(window->txtDicName->text().isEmpty()) << "a cancelled picker changes nothing";
    window->pickDictionary();
    EXPECT_EQ(window->txtDicName->text(), dicPath);
    EXPECT_EQ(Api_GetIni(u"DICMENTTOOL"_qs, u"DIC_FILENAME"_qs, QString(), services.iniFile), dicPath);
    ASSERT_EQ(fileDialog.requested.size(), 2u);
    EXPECT_EQ(fileDialog.requested[0].filter, u"QV5辞書ファイル(*.qv5)|*.qv5"_qs);

    fileDialog.answers = {std::nullopt};
    window->pickDictionary();
    // The third pick starts in the stored dictionary's folder, with its file name already filled
    // in.
    EXPECT_EQ(fileDialog.requested[2].folder, QFileInfo(dicPath).absolutePath()) << "the stored dictionary's folder";
    EXPECT_EQ(fileDialog.requested[2].fileName, QFileInfo(dicPath).fileName());

    // The figure folder is kept with its closing "/".
    fileDialog.answers = {u"/media/figures/a.gif"_qs};
    // Picking a file stores only its folder, so a.gif in /media/figures gives /media/figures/.
    window->pickFigureFolder();
    EXPECT_EQ(window->txtSelImg->text(), u"/media/figures/"_qs);
    EXPECT_EQ(Api_GetIni(u"DICMENTTOOL"_qs, u"IMG_FILEPATH"_qs, QString(), services.iniFile), u"/media/figures/"_qs);
}

// A choice the configuration file cannot take (a full disk) is told with the file and the reason; the
// window works with it for the run and the file keeps the old value.
TEST_F(SearchWindowTest, APickedChoiceThatCannotBeSavedIsTold)
{
    struct Case {
        const char *name;
        QString answer;
        std::function<void(frmKaisetuTool &)> pick;
        // A pointer to the member box where the picked value appears.
        QLineEdit *frmKaisetuTool::*box;
        QString shown;
    };
    const Case cases[] = {
        {"dictionary", dicPath, [](frmKaisetuTool &w) { w.pickDictionary(); }, &frmKaisetuTool::txtDicName, dicPath},
        {"figure folder", u"/media/figures/a.gif"_qs, [](frmKaisetuTool &w) { w.pickFigureFolder(); },
         &frmKaisetuTool::txtSelImg, u"/media/figures/"_qs},
    };
    const QString before = iniText();
    // The expected box is built from the ini file name and the system text for EFBIG, the error a
    // write past the file size limit gives.
    const host::Message unsaved =
        Api_IniFailureMessage(services.iniFile, QString::fromLocal8Bit(std::strerror(EFBIG)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.asked.clear();
        fileDialog.answers = {c.answer};
        {
            // While this scope lasts, files may grow to only 16 bytes, so the ini write fails. The
            // limit ends before the checks below.
            const testsupport::ScopedFileSizeLimit fullDisk(16);
            // If the limit could not be set, nothing would fail and the test would prove nothing.
            ASSERT_TRUE(fullDisk.active());
            c.pick(*window);
        }
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{unsaved});
        // The picked value still shows in the window for this run.
        EXPECT_EQ(((*window).*c.box)->text(), c.shown);
        // The ini file is unchanged byte for byte.
        EXPECT_EQ(iniText(), before);
    }
}

TEST_F(SearchWindowTest, ExplanationAndEntryListButtons)
{
    searchFor(u"電子"_qs, 0);
    // The language and dictionary are changed after the search. The launch must use these values
    // as they are at the click.
    window->Option1[1]->setChecked(true);
    window->txtDicName->setText(u"/other/dic.qv5"_qs);
    window->gridButtonClicked(Spr_FindCol(window->vaSpread1, u"解説"_qs), 1);
    ASSERT_EQ(launcher.requests.size(), 1u);
    // The program is launched without the .exe that gstrResultExe carries.
    EXPECT_EQ(launcher.requests[0].program, u"/opt/termaqv5/Kd4Result"_qs);
    EXPECT_EQ(launcher.requests[0].arguments, (QStringList{u"/other/dic.qv5"_qs, u"0000001"_qs, u"1"_qs}))
        << "the dictionary and language shown at the click";

    // 詳細 opens the entry list for the row's number, 0000001.
    window->txtDicName->setText(dicPath);
    const int32_t detailCol = Spr_FindCol(window->vaSpread1, u"詳細"_qs);
    window->gridButtonClicked(detailCol, 1);
    frmDicDetail *list = window->entryList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentNo(), u"0000001"_qs);
    window->gridButtonClicked(detailCol, 1);
    // The second click returns the same list, not a new one.
    EXPECT_EQ(window->entryList(), list) << "a second click only brings the open list forward";
}

TEST_F(SearchWindowTest, TheGridsButtonsAnswerTheUsersPress)
{
    searchFor(u"電"_qs, 0);
    ASSERT_EQ(window->vaSpread1.maxRows(), 1);
    window->show();
    const int32_t explainCol = Spr_FindCol(window->vaSpread1, u"解説"_qs);
    const int32_t detailCol = Spr_FindCol(window->vaSpread1, u"詳細"_qs);
    for (const GridPress &p : kGridPresses) {
        SCOPED_TRACE(p.name);
        launcher.requests.clear();
        p.press(*window->gridView, explainCol, 1);
        ASSERT_EQ(launcher.requests.size(), 1u);
        // "0" is the Japanese option used in the search.
        EXPECT_EQ(launcher.requests[0].arguments, (QStringList{dicPath, u"0000001"_qs, u"0"_qs}));

        // The entry list is deleted so that the press below must open a new one.
        delete window->entryList();
        p.press(*window->gridView, detailCol, 1);
        ASSERT_NE(window->entryList(), nullptr);
        EXPECT_TRUE(window->entryList()->isVisible());
        EXPECT_EQ(window->entryList()->currentNo(), u"0000001"_qs);
        EXPECT_EQ(launcher.requests.size(), 1u) << "詳細 starts no program";
    }
}

TEST_F(SearchWindowTest, TheEntryListOpensWholeOnTheScreenWithItsCaptionsUncut)
{
    searchFor(u"電"_qs, 0);
    window->show();
    kGridPresses[0].press(*window->gridView, Spr_FindCol(window->vaSpread1, u"詳細"_qs), 1);
    frmDicDetail *list = window->entryList();
    ASSERT_NE(list, nullptr);
    // The available geometry leaves out the areas the desktop keeps for itself, such as panels.
    const QRect free = list->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(list->frameGeometry())) << "on a screen of " << free.width() << "x" << free.height();
    const QHeaderView *header = list->gridView->horizontalHeader();
    // Grid columns count from 1 and header sections from 0, hence c - 1.
    for (int32_t c = 1; c <= list->vaSpread1.maxCols(); ++c) {
        if (list->vaSpread1.isColumnHidden(c)) continue;
        const QString caption = list->vaSpread1.caption(c);
        SCOPED_TRACE(caption.toStdString());
        EXPECT_GE(header->sectionSize(c - 1), QFontMetrics(header->font()).horizontalAdvance(caption));
    }
    // Once the entry is read, its kind and part-of-speech labels are shown whole.
    list->loadList();
    ASSERT_GT(list->vaSpread1.maxRows(), 0);
    for (const QString &caption : {u"表記種別"_qs, u"品詞"_qs}) {
        const int32_t c = Spr_FindCol(list->vaSpread1, caption);
        for (int32_t row = 1; row <= list->vaSpread1.maxRows(); ++row) {
            const QString text = Spr_GetValue(list->vaSpread1, c, row);
            SCOPED_TRACE(text.toStdString());
            EXPECT_GE(header->sectionSize(c - 1), list->gridView->fontMetrics().horizontalAdvance(text));
        }
    }
}

}  // namespace
