// kd4's look-up window: its caption and columns, the search label, its picker, and the settings it
// shares with DictAdmin.
#include "tools/dictadmin/tests/admin_fixture.h"

#include "tools/dictadmin/frmKD4.h"
#include "tools/dictadmin/frmKaisetuTool.h"

#include "common/mdlApi.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace admin_test;

// Each test gets a new frmKD4 built on the fixture's services, with the test dictionary already in
// its name box.
class Kd4Test : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The hook goes in before the window is built, so every event pump during a search records
        // whether the 検索中 label is visible at that moment. That is the only way to see a label
        // that is hidden again by the time search() returns. The hook reads window.
        services.processEvents = [this] { labelShownWhileSearching = !window->lblKensaku->isHidden(); };
        // The program folder ends with "/" here; the search test passes it without one.
        window = std::make_unique<frmKD4>(services, u"/opt/termaqv5/"_qs);
        window->txtDicName->setText(dicPath);
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<frmKD4> window;
    // Set only by the processEvents hook, and reset before each case.
    bool labelShownWhileSearching = false;
};

TEST_F(Kd4Test, CaptionColumnsAndSelector)
{
    EXPECT_EQ(window->windowTitle(), frmKD4::glossaryTitle() + u"(第5版)対応CD-ROM辞書引き"_qs);
    // Without this check, an empty glossaryTitle would let the caption test pass on the suffix
    // alone.
    EXPECT_FALSE(frmKD4::glossaryTitle().isEmpty());
    EXPECT_EQ(window->cmdSelDic->text(), u"部門選択"_qs);
    EXPECT_EQ(window->lblKensaku->text(), u"[検索中...]"_qs);
    EXPECT_TRUE(window->lblKensaku->isHidden());
    // The three captions sit in columns 0, 1 and 2, in that order.
    EXPECT_EQ(Spr_FindCol(window->vaSpread1, u"詳細"_qs), 0);
    EXPECT_EQ(Spr_FindCol(window->vaSpread1, u"見出し語"_qs), 1);
    EXPECT_EQ(Spr_FindCol(window->vaSpread1, u"規格番号-用語番号"_qs), 2);
}

TEST_F(Kd4Test, TheLabelShowsOnlyWhileASearchRuns)
{
    struct Case {
        const char *name;
        QString dictionary, text;
        host::Answer answer;
        bool shown;
        QStringList rows;
    };
    // The label shows only when a search really runs. An empty text answered No never gets past
    // the listing question, and a missing dictionary never opens, so in both the label stays
    // hidden.
    const Case cases[] = {
        {"a found term", QString(), u"comp"_qs, host::Answer::Ok, true, {u"COMPASS|航海"_qs, u"computer|機械"_qs}},
        {"nothing found", QString(), u"zzz"_qs, host::Answer::Ok, true, {}},
        {"listing declined", QString(), QString(), host::Answer::No, false, {}},
        {"no dictionary", u"/nowhere/a.qv5"_qs, u"comp"_qs, host::Answer::Ok, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        labelShownWhileSearching = false;
        // The grid is emptied first, so the rows compared come only from this case's search.
        window->vaSpread1.setMaxRows(0);
        // A null dictionary in a case means the test dictionary.
        window->txtDicName->setText(c.dictionary.isNull() ? dicPath : c.dictionary);
        window->txtFindStr->setText(c.text);
        window->Option1[1]->setChecked(true);
        // The one answer is used only when the empty text brings up the listing question.
        prompter.answers = {c.answer};
        window->search();
        EXPECT_EQ(labelShownWhileSearching, c.shown);
        EXPECT_TRUE(window->lblKensaku->isHidden()) << "hidden at the end of every search";
        EXPECT_EQ(rows(window->vaSpread1, {u"見出し語"_qs, u"規格番号-用語番号"_qs}), c.rows);
    }
}

TEST_F(Kd4Test, SortsOnItsOwnAndExplains)
{
    window->txtFindStr->setText(u"c"_qs);
    window->Option1[1]->setChecked(true);
    window->search();
    // Clicking a header orders by number: 4, 4, 5.
    window->headerClicked(Spr_FindCol(window->vaSpread1, u"規格番号-用語番号"_qs));
    EXPECT_EQ(rows(window->vaSpread1, {u"標準表記番号"_qs}),
              (QStringList{u"0000004"_qs, u"0000004"_qs, u"0000005"_qs}));
    // The second click reverses the order even though it is on another column, so 0000005 comes
    // first.
    window->headerClicked(Spr_FindCol(window->vaSpread1, u"解説"_qs));
    EXPECT_EQ(rows(window->vaSpread1, {u"標準表記番号"_qs}).front(), u"0000005"_qs) << "the order is reversed";

    // A column that is not the 解説 button launches nothing.
    window->gridButtonClicked(Spr_FindCol(window->vaSpread1, u"見出し語"_qs), 1);
    EXPECT_TRUE(launcher.requests.empty());
    window->gridButtonClicked(Spr_FindCol(window->vaSpread1, u"解説"_qs), 1);
    ASSERT_EQ(launcher.requests.size(), 1u);
    // The arguments are the dictionary, the row's number and "1", the language option checked
    // above.
    EXPECT_EQ(launcher.requests[0].arguments, (QStringList{dicPath, u"0000005"_qs, u"1"_qs}));
}

TEST_F(Kd4Test, TheExplanationButtonAnswersTheUsersPress)
{
    window->txtFindStr->setText(u"c"_qs);
    window->Option1[1]->setChecked(true);
    window->search();
    ASSERT_EQ(window->vaSpread1.maxRows(), 3);
    window->show();
    const int32_t explainCol = Spr_FindCol(window->vaSpread1, u"解説"_qs);
    const int32_t noCol = Spr_FindCol(window->vaSpread1, u"標準表記番号"_qs);
    for (const GridPress &p : kGridPresses) {
        // Rows 1 and 3 are the first and last of the three found.
        for (const int32_t row : {1, 3}) {
            SCOPED_TRACE(testing::Message() << p.name << " on row " << row);
            launcher.requests.clear();
            p.press(*window->gridView, explainCol, row);
            ASSERT_EQ(launcher.requests.size(), 1u);
            // The expected number is read from the grid itself, so the test holds whatever the row
            // order is.
            EXPECT_EQ(launcher.requests[0].arguments,
                      (QStringList{dicPath, Spr_GetValue(window->vaSpread1, noCol, row), u"1"_qs}));
        }
    }
}

TEST_F(Kd4Test, PickerStartsInTheGlossaryFolderAndTheChoiceIsShared)
{
    // A different DIC_FILENAME is written, so the start folder can only come from KD4DICPATH.
    Api_WriteIni(u"PATH"_qs, u"KD4DICPATH"_qs, u"/media/glossary"_qs, services.iniFile);
    Api_WriteIni(u"DICMENTTOOL"_qs, u"DIC_FILENAME"_qs, u"/elsewhere/other.qv5"_qs, services.iniFile);
    fileDialog.answers = {dicPath};
    window->pickDictionary();
    ASSERT_EQ(fileDialog.requested.size(), 1u);
    EXPECT_EQ(fileDialog.requested[0].folder, u"/media/glossary"_qs);
    EXPECT_EQ(window->txtDicName->text(), dicPath);

    // The DictAdmin window is built after the pick, so its name box can only be filled from the
    // setting kd4 just wrote.
    frmKaisetuTool admin(services, u"/opt/termaqv5"_qs);
    EXPECT_EQ(admin.txtDicName->text(), dicPath) << "DictAdmin starts with the dictionary chosen in kd4";

    // Without a glossary folder, 部門選択 opens the data folder's DIC.
    Api_WriteIni(u"PATH"_qs, u"KD4DICPATH"_qs, QString(), services.iniFile);
    fileDialog.answers = {dicPath};
    // A real click on the button, to prove it reaches the same picker.
    QTest::mouseClick(window->cmdSelDic, Qt::LeftButton);
    ASSERT_EQ(fileDialog.requested.size(), 2u);
    // With KD4DICPATH empty, the picker falls back to the DIC subfolder of the data folder.
    EXPECT_EQ(fileDialog.requested[1].folder, QDir(Api_DataFolder(services.iniFile)).filePath(u"DIC"_qs));
}

}  // namespace
