// DictAdmin's entry list and record editor: the rows of an entry, paging, the refused delete, and the
// records the editor writes, read back through the library.
#include "tools/dictadmin/tests/admin_fixture.h"

#include "tools/dictadmin/frmDicDetail.h"
#include "tools/dictadmin/frmDicMent.h"
#include "tools/dictadmin/frmKaisetuTool.h"

#include "testsupport/file_size_limit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

using namespace admin_test;

// The captions whose cells rows() joins for each row of the entry list.
const QStringList kListCells = {u"番号"_qs,     u"見出し語"_qs, u"日英"_qs, u"標準表記番号"_qs,
                                u"表記種別"_qs, u"表示ﾌﾗｸﾞ"_qs, u"品詞"_qs, u"書式ﾌﾗｸﾞ"_qs};

// Each test opens the entry list of entry 2 (入力) from a fresh dictionary and drives the record
// editor through services.showModal.
class EntryListTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The launcher only records its requests, so nothing is started from this folder.
        window = std::make_unique<frmKaisetuTool>(services, u"/opt/termaqv5"_qs);
        window->txtDicName->setText(dicPath);
        window->txtFindStr->setText(u"入力"_qs);
        // A search for 入力 finds exactly one row, entry 2, whose 詳細 button then opens the entry
        // list.
        window->search();
        ASSERT_EQ(window->vaSpread1.maxRows(), 1);
        window->gridButtonClicked(Spr_FindCol(window->vaSpread1, u"詳細"_qs), 1);
        list = window->entryList();
        ASSERT_NE(list, nullptr);
        list->loadList();
        // The editor loads its record and records whether OK is enabled before the fill runs. OK
        // is then clicked only if it is enabled and clickOk allows it.
        services.showModal = [this](QDialog &dialog) {
            auto &editor = static_cast<frmDicMent &>(dialog);
            editor.loadRecord();
            okEnabled = editor.cmdAction->isEnabled();
            if (edit) edit(editor);
            if (okEnabled && clickOk) editor.cmdAction->click();
        };
    }
    // Resetting the window also deletes the entry list and releases the code tables.
    void TearDown() override { window.reset(); }

    // Selects a row of the list and runs an edit command with the editor driven by fill.
    void runEditor(int command, int32_t row, std::function<void(frmDicMent &)> fill = {})
    {
        list->vaSpread1.selectRows(row, row);
        edit = std::move(fill);
        // Command 0 adds, 1 updates and 2 deletes, matching the cases named 追加, 更新 and 削除 below.
        list->editRecord(command);
        // The list is read again, so its rows show what the editor wrote.
        list->loadList();
    }

    // Every record of an entry straight from the library.
    std::vector<DicFields> records(const QString &no)
    {
        std::vector<DicFields> out;
        PosBlock pos;
        EXPECT_EQ(Btr_Open(dicPath, pos), 0);
        DicFields fields;
        int16_t length = 0;
        // Reads every record of the entry in key order. lengths is never cleared, so
        // lengths.back() is the length of the last record of the latest call.
        int16_t status = Btr_FindByNo(pos, fields, length, no);
        while (status == 0) {
            out.push_back(fields);
            lengths.push_back(length);
            status = Btr_FindByNoNext(pos, fields, length, no);
        }
        Btr_Close(pos);
        return out;
    }

    std::unique_ptr<frmKaisetuTool> window;
    frmDicDetail *list = nullptr;
    std::function<void(frmDicMent &)> edit;
    bool okEnabled = false;
    bool clickOk = true;  // false when the test clicks OK itself
    std::vector<int16_t> lengths;
};

TEST_F(EntryListTest, ListsTheEntrysRecordsWithLabels)
{
    EXPECT_EQ(list->windowTitle(), u"見出し語詳細一覧"_qs);
    EXPECT_EQ(rows(list->vaSpread1, kListCells),
              (QStringList{u"1|入力|日本語|0000002|標準表記(日／英１)|表示|[10]名詞|なし"_qs,
                           u"2|ｲﾝﾌﾟｯﾄ|日本語|0000002|同義語(日／英)|表示|[10]名詞|なし"_qs,
                           u"3|input|英語|0000002|標準表記(日／英１)|表示|[1]普通名詞|なし"_qs}));
}

TEST_F(EntryListTest, PagesStayOnTheirEntryWhereNoNumberFollows)
{
    // From entry 2; entry 5 goes missing on the way back, leaving a gap in the numbering.
    struct Step {
        const char *name;
        int button;
        QString to;
        bool makeGap = false;
    };
    // Button 0 goes back and 1 goes forward. From 2, going back twice stays at 1, and going
    // forward runs up to 7 and stays there. Once entry 5 is gone, going back from 7 reaches 6, and
    // going back again stays at 6 because no number 5 remains.
    const Step steps[] = {
        {"previous page", 0, u"0000001"_qs},
        {"before the first entry", 0, u"0000001"_qs},
        {"next page", 1, u"0000002"_qs},
        {"next page", 1, u"0000003"_qs},
        {"next page", 1, u"0000004"_qs},
        {"next page", 1, u"0000005"_qs},
        {"next page", 1, u"0000006"_qs},
        {"next page", 1, u"0000007"_qs},
        {"after the last entry", 1, u"0000007"_qs},
        {"previous page", 0, u"0000006"_qs, true},
        {"across the gap", 0, u"0000006"_qs},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.makeGap) {
            // Entry 5 has only two records, Japanese and English, both of kind 0, so the number
            // disappears completely.
            deleteRecord(u"0000005"_qs, u"0"_qs, u"0"_qs);
            deleteRecord(u"0000005"_qs, u"1"_qs, u"0"_qs);
        }
        list->movePage(step.button);
        list->loadList();
        EXPECT_EQ(list->currentNo(), step.to);
        // Row 1 must exist before its number is read.
        ASSERT_GT(list->vaSpread1.maxRows(), 0);
        EXPECT_EQ(Spr_GetValue(list->vaSpread1, Spr_FindCol(list->vaSpread1, u"標準表記番号"_qs), 1), step.to);
    }
}

TEST_F(EntryListTest, AStandardNotationIsNeverDeleted)
{
    // Rows 1 and 3 hold the two standard notations. Deleting either one is refused with a warning
    // before the editor opens, and all three records remain.
    for (int32_t row : {1, 3}) {
        SCOPED_TRACE(row);
        prompter.asked.clear();
        bool opened = false;
        runEditor(2, row, [&](frmDicMent &) { opened = true; });
        EXPECT_FALSE(opened);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0], (host::Message{u"標準表記を削除することができません。"_qs, u"メッセージ"_qs,
                                                    host::Icon::Warning, host::Buttons::Ok}));
    }
    EXPECT_EQ(records(u"0000002"_qs).size(), 3u);
}

TEST_F(EntryListTest, AddStoresTheSevenFieldsAndNothingOfTheLoadedRecord)
{
    // Adding from row 3, the English record, still opens with the entry's number, Japanese chosen,
    // both kinds set to synonym, 表示 and an empty headword.
    runEditor(0, 3, [](frmDicMent &editor) {
        EXPECT_EQ(editor.txtNo->text(), u"0000002"_qs);
        EXPECT_TRUE(editor.optJE[0]->isChecked());
        EXPECT_EQ(editor.cmbTyp[0]->currentText(), u"同義語(日／英)"_qs);
        EXPECT_EQ(editor.cmbTyp[1]->currentText(), u"同義語(日／英)"_qs);
        EXPECT_EQ(editor.cmbHideFlg->currentText(), u"表示"_qs);
        EXPECT_TRUE(editor.txtMidashi->text().isEmpty());
        editor.txtMidashi->setText(u"ﾆｭｳﾘｮｸﾁ"_qs);
        editor.cmbHinshi[0]->setCurrentIndex(2);
        editor.txtTagMidashi->setText(u"入力値"_qs);
        editor.txtYomi->setText(u"にゅうりょくち"_qs);  // not stored when adding
        editor.txtBunya->setText(u"情報"_qs);
    });
    ASSERT_TRUE(okEnabled);
    const std::vector<DicFields> entry = records(u"0000002"_qs);
    ASSERT_EQ(entry.size(), 4u);
    DicFields expected;
    expected.Midashi = u"ﾆｭｳﾘｮｸﾁ"_qs;
    expected.JE = u"0"_qs;
    expected.No = u"0000002"_qs;
    expected.Typ = u"1"_qs;
    expected.HideFlg = u"0"_qs;
    // Index 2 of the Japanese parts of speech is stored as "12", and the synonym kind as "1".
    expected.Hinshi = u"12"_qs;
    expected.TagMidashiFlg = u"0"_qs;
    expected.TagMidashi = u"入力値"_qs;
    EXPECT_EQ(entry.back(), expected) << "added last, with an empty reading, figures, field and explanation";
    // 入力値 has three characters and adds six bytes to the fixed part.
    EXPECT_EQ(lengths.back(), DicFixedPartSize + 6) << "the fixed part and the bytes of the tagged notation";
    // The list, read again, shows the added record as row 4.
    EXPECT_EQ(rows(list->vaSpread1, {u"番号"_qs, u"見出し語"_qs}).back(), u"4|ﾆｭｳﾘｮｸﾁ"_qs);

    // English chosen: the kind and part of speech come from the English lists.
    runEditor(0, 1, [](frmDicMent &editor) {
        editor.optJE[1]->click();
        editor.txtMidashi->setText(u"entry"_qs);
        editor.cmbTyp[1]->setCurrentIndex(2);
        editor.cmbHinshi[1]->setCurrentIndex(9);
    });
    const DicFields english = records(u"0000002"_qs).back();
    // The four fields are checked as one joined string.
    EXPECT_EQ(english.Midashi + english.JE + english.Typ + english.Hinshi, u"entry120"_qs);
    // Without a tagged notation, the record is the fixed part alone.
    EXPECT_EQ(lengths.back(), DicFixedPartSize);
}

// Typed by the user into the boxes of the reading, the figures, the field and the explanation: an added
// record takes none of them, so while adding the boxes take no typing; an update stores what was typed.
TEST_F(EntryListTest, WhileAddingTheFourBoxesAnAddedRecordLacksTakeNoTyping)
{
    struct Case {
        const char *name;
        int command;
        bool takesTyping;
    };
    // 追加 must ignore typing in the four boxes, and 更新 must keep it.
    const Case cases[] = {{"追加", 0, false}, {"更新", 1, true}};
    // Letters, then Japanese text as a keyboard sends it.
    const QString typed = u"abcあい"_qs;
    const auto type = [](QWidget *box) {
        QTest::keyClicks(box, u"abc"_qs);
        // Sends "あい" as text with no key code, the way a keyboard's composed input arrives.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, u"あい"_qs, Qt::NoModifier);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        runEditor(c.command, 2, [&](frmDicMent &editor) {
            editor.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
            for (QLineEdit *box : {editor.txtYomi, editor.txtImgage, editor.txtBunya}) {
                QTest::mouseClick(box, Qt::LeftButton);
                // End moves the cursor there, so typed text is appended after any loaded value.
                QTest::keyClick(box, Qt::Key_End);
                type(box);
                shown << box->text();
            }
            QTest::mouseClick(editor.txtComment->viewport(), Qt::LeftButton);
            QTest::keyClick(editor.txtComment, Qt::Key_End, Qt::ControlModifier);
            type(editor.txtComment);
            shown << editor.txtComment->toPlainText();
        });
        // An update rewrites row 2's record at index 1, while an added record comes last, at index
        // 3.
        const DicFields written = records(u"0000002"_qs)[c.takesTyping ? 1 : 3];
        const QStringList stored = {written.Yomi, written.ImgFiles, written.Bunya, written.Kaisetu};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].endsWith(typed), c.takesTyping) << shown[i].toStdString();
            EXPECT_EQ(stored[i], shown[i]) << "what the box shows is what the record holds";
        }
    }
}

TEST_F(EntryListTest, UpdateWritesElevenFieldsAndDeleteRemovesTheRow)
{
    // Row 2 is the Japanese synonym, so only the Japanese kind list can be changed.
    runEditor(1, 2, [](frmDicMent &editor) {
        EXPECT_EQ(editor.txtMidashi->text(), u"ｲﾝﾌﾟｯﾄ"_qs);
        EXPECT_EQ(editor.cmbTyp[0]->currentText(), u"同義語(日／英)"_qs);
        EXPECT_TRUE(editor.cmbTyp[0]->isEnabled());
        EXPECT_FALSE(editor.cmbTyp[1]->isEnabled());
        // Index 1 of the display flags is stored as "1".
        editor.cmbHideFlg->setCurrentIndex(1);
        editor.txtYomi->setText(u"いんぷっと"_qs);
        editor.txtComment->setPlainText(u"入力の言い換え"_qs);
    });
    ASSERT_TRUE(okEnabled);
    std::vector<DicFields> entry = records(u"0000002"_qs);
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry[1].Midashi, u"ｲﾝﾌﾟｯﾄ"_qs);
    EXPECT_EQ(entry[1].HideFlg, u"1"_qs);
    EXPECT_EQ(entry[1].Yomi, u"いんぷっと"_qs);
    EXPECT_EQ(entry[1].Kaisetu, u"入力の言い換え"_qs);
    EXPECT_EQ(entry[1].No, u"0000002"_qs);

    // Deleting the synonym needs no fill; the list renumbers its two remaining rows.
    runEditor(2, 2);
    ASSERT_TRUE(okEnabled);
    EXPECT_EQ(records(u"0000002"_qs).size(), 2u);
    EXPECT_EQ(rows(list->vaSpread1, {u"番号"_qs, u"見出し語"_qs}), (QStringList{u"1|入力"_qs, u"2|input"_qs}));
}

TEST_F(EntryListTest, ACodeWithoutALabelSurvivesAnUpdate)
{
    // A synonym whose part of speech has no label: "17" is no Japanese code.
    DicFields odd;
    odd.Midashi = u"ﾆｭｳﾘｮｸ"_qs;
    odd.JE = u"0"_qs;
    odd.No = u"0000002"_qs;
    odd.Typ = u"1"_qs;
    odd.HideFlg = u"0"_qs;
    odd.Hinshi = u"17"_qs;
    odd.TagMidashiFlg = u"0"_qs;
    PosBlock pos;
    ASSERT_EQ(Btr_Open(dicPath, pos), 0);
    // Inserted straight through the library with no tagged notation, this record becomes the
    // entry's fourth.
    ASSERT_EQ(Btr_Insert(pos, odd, DicFixedPartSize), 0);
    ASSERT_EQ(Btr_Close(pos), 0);
    // Another record met earlier entered "18" with an empty label first.
    window->shared.gdicHinshi[0]->label(u"18"_qs);
    list->loadList();
    ASSERT_EQ(list->vaSpread1.maxRows(), 4);
    EXPECT_EQ(Spr_GetValue(list->vaSpread1, Spr_FindCol(list->vaSpread1, u"品詞"_qs), 4), QString());

    runEditor(1, 4, [](frmDicMent &editor) {
        EXPECT_EQ(editor.cmbHinshi[0]->currentText(), QString());
        editor.txtYomi->setText(u"にゅうりょく"_qs);
    });
    ASSERT_TRUE(okEnabled);
    const DicFields updated = records(u"0000002"_qs).back();
    EXPECT_EQ(updated.Hinshi, u"17"_qs) << "the empty label maps back to the record's own code";
    EXPECT_EQ(updated.Yomi, u"にゅうりょく"_qs);
}

TEST_F(EntryListTest, TheEditorFindsTheRowsRecordAfterASort)
{
    // The first click sorts ascending, moving the synonym from row 2 to row 3; the editor must
    // load the row's own record, not the record at that position.
    list->headerClicked(Spr_FindCol(list->vaSpread1, u"見出し語"_qs));  // input, 入力, ｲﾝﾌﾟｯﾄ
    ASSERT_EQ(Spr_GetValue(list->vaSpread1, Spr_FindCol(list->vaSpread1, u"見出し語"_qs), 3), u"ｲﾝﾌﾟｯﾄ"_qs);
    runEditor(1, 3, [](frmDicMent &editor) { EXPECT_EQ(editor.txtMidashi->text(), u"ｲﾝﾌﾟｯﾄ"_qs); });
    EXPECT_TRUE(okEnabled);
}

TEST_F(EntryListTest, NothingIsWrittenOverARecordThatChangedUnderneath)
{
    // Another program deletes the synonym after the list was read: row 2 now reaches the English record.
    deleteRecord(u"0000002"_qs, u"0"_qs, u"1"_qs);
    list->vaSpread1.selectRows(2, 2);
    // An empty fill keeps the previous test step's fill from running.
    edit = {};
    list->editRecord(1);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(records(u"0000002"_qs).size(), 2u);
    list->loadList();
    EXPECT_EQ(list->vaSpread1.maxRows(), 2) << "the list was read again";
}

TEST_F(EntryListTest, TheExplanationButtonAnswersTheUsersPress)
{
    // The view is shown so the presses below reach real cells.
    list->show();
    const int32_t explainCol = Spr_FindCol(list->vaSpread1, u"解説"_qs);
    for (const GridPress &p : kGridPresses) {
        // Row 2, Japanese, passes language "0" and row 3, English, passes "1"; both pass the
        // dictionary and the entry's number.
        for (const auto &[row, language] : {std::pair{int32_t(2), u"0"_qs}, std::pair{int32_t(3), u"1"_qs}}) {
            SCOPED_TRACE(testing::Message() << p.name << " on row " << row);
            launcher.requests.clear();
            p.press(*list->gridView, explainCol, row);
            ASSERT_EQ(launcher.requests.size(), 1u);
            EXPECT_EQ(launcher.requests[0].arguments, (QStringList{dicPath, u"0000002"_qs, language}));
        }
    }
}

// 追加, 更新 and 削除 on a full disk: the failing status is shown, the editor stays open with what was
// typed, and a second OK once there is room writes the record.
TEST_F(EntryListTest, AWriteTheDiskRefusesIsShownAndTheEditorKeepsItsValues)
{
    struct Case {
        const char *name;
        int command;
        int32_t row;
        size_t recordsAfter;
    };
    // The records expected at the end are 4 after an add, 3 after an update and 2 after a delete,
    // counting the second OK.
    const Case cases[] = {{"追加", 0, 1, 4}, {"更新", 1, 2, 3}, {"削除", 2, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for each case, so every case starts from a fresh dictionary, window and
        // list.
        SetUp();
        prompter.asked.clear();
        bool stayedOpen = false, valuesKept = false;
        runEditor(c.command, c.row, [&](frmDicMent &editor) {
            editor.txtMidashi->setText(u"ﾆｭｳﾘｮｸ"_qs);
            {
                // The editor lives in the test program: the limit is set here, around the one click.
                testsupport::ScopedFileSizeLimit full(0);
                ASSERT_TRUE(full.active());
                QTest::mouseClick(editor.cmdAction, Qt::LeftButton);
            }
            stayedOpen = editor.result() != QDialog::Accepted;
            valuesKept = editor.txtMidashi->text() == u"ﾆｭｳﾘｮｸ"_qs && editor.cmdAction->isEnabled();
        });
        ASSERT_TRUE(okEnabled);
        ASSERT_GE(prompter.asked.size(), 1u);
        EXPECT_TRUE(prompter.asked[0].text.startsWith(u"辞書DBエラーが発生しました。"_qs))
            << prompter.asked[0].text.toStdString();
        EXPECT_EQ(prompter.asked[0].icon, host::Icon::Error);
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(valuesKept);
        EXPECT_EQ(records(u"0000002"_qs).size(), c.recordsAfter) << "the second OK, with room again, wrote it";
        window.reset();
    }
}

// Another program writes the record between the editor's load and OK: the write is refused with a
// message, and the record stays as the other program left it.
TEST_F(EntryListTest, ARecordChangedByAnotherProgramBeforeOkIsNotWrittenOver)
{
    struct Case {
        const char *name;
        int command;
    };
    const Case cases[] = {{"更新", 1}, {"削除", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        prompter.asked.clear();
        // OK is clicked inside the fill, after the other program's write, so showModal must not
        // click it a second time.
        clickOk = false;
        runEditor(c.command, 2, [&](frmDicMent &editor) {
            editor.txtYomi->setText(u"にゅうりょく"_qs);
            QProcess writer;
            // The helper program writes a new explanation into entry 2's Japanese record of kind
            // 1, the synonym that row 2 shows.
            writer.start(QStringLiteral(DICTADMIN_TEST_WRITER),
                         {dicPath, u"0000002"_qs, u"0"_qs, u"1"_qs, u"他のプログラムの解説"_qs});
            ASSERT_TRUE(writer.waitForFinished(20000));
            ASSERT_EQ(writer.exitCode(), 0);
            QTest::mouseClick(editor.cmdAction, Qt::LeftButton);
            // After refusing the write, the editor disables OK.
            EXPECT_FALSE(editor.cmdAction->isEnabled());
        });
        ASSERT_TRUE(okEnabled);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text,
                  u"この見出し語は他のプログラムで変更されました。一覧を読み直してから操作して下さい。"_qs);
        const std::vector<DicFields> entry = records(u"0000002"_qs);
        // Even for 削除, all three records remain.
        ASSERT_EQ(entry.size(), 3u);
        EXPECT_EQ(entry[1].Kaisetu, u"他のプログラムの解説"_qs);
        // The reading typed in the editor was never stored.
        EXPECT_EQ(entry[1].Yomi, QString());
        window.reset();
    }
}

}  // namespace
