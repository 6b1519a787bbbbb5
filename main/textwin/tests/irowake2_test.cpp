// The term check over parts: first and later runs, the confirmation, the stop question, the per-part
// statistics, the part chooser, and the part in the box written back and merged back so that no edit
// made in a part is lost.
#include "main/textwin/tests/split_fixture.h"

#include "main/textwin/partFiles.h"
#include "platform/grid/gridmodel.h"
#include "testsupport/qt_files.h"

#include <QRegularExpression>

namespace {

using namespace split_test;
using L = ListColumn;

// Eight lines of 6 characters; with 20 characters a part (62 / 20 gives 3, so 4 parts wanted) they make
// four parts of two lines: hits at 0, 3, 8 | 0, 3 | 0, 3, 8 | none.
const QStringList kLines = {u"電圧と電流。"_s, u"抵抗を測る。"_s, u"電流の電圧。"_s, u"何もない行。"_s,
                            u"抵抗と抵抗。"_s, u"電圧を測る。"_s, u"ただの文章。"_s, u"ただの文章。"_s};
// Eight lines of 6 characters joined by seven two-character breaks give 48 + 14 = 62 characters,
// the sum the run reports in gvarSumChars.
const QString kDocument = kLines.join(u"\r\n"_s);

QString partText(int part)
{
    const qsizetype first = (part - 1) * 2;
    QString text = kLines[first] + u"\r\n"_s + kLines[first + 1];
    // Part 4 gets no trailing break because kDocument does not end with one.
    return part < 4 ? text + u"\r\n"_s : text;
}

// Asked when the abort flag is seen during a run: Yes stops everything, No stops only the current
// part and goes on with the next.
const QString kStopQuestion =
    u"全ての処理を中止しますか(はい)、現在の分割文書の処理を中止して次の分割文書の処理に進みますか(いいえ)?"_s;
// Shown when a run starts over parts already cut from the same text; it says the earlier split is
// kept.
const QString kLaterRun = u"現在処理中の文書に対して再度処理を行います。前回の分割情報がそのまま保持されます。"_s;

struct DocumentFixture : SplitFixture {
    // devStrLen reaches SplitFixture as the characters allowed per part: the default 20 makes four
    // parts of kDocument, while 6000 keeps it in one; the box starts with the whole document.
    explicit DocumentFixture(int devStrLen = 20) : SplitFixture(devStrLen) { box.setText(kDocument); }
    bool exists(const QString &name) const { return QFile::exists(QDir(work()).filePath(name)); }
};

TEST(Irowake2, FirstRunCutsConfirmsAndChecksEveryPart)
{
    DocumentFixture f;
    f.s().Irowake2();

    // Exactly one confirmation, and it reports the four parts that were cut.
    EXPECT_EQ(f.window.confirmations, std::vector<int32_t>{4});
    EXPECT_EQ(f.window.splitWindows, 1);
    EXPECT_TRUE(f.prompter.asked.empty());
    // A full run leaves Work.rtf, two .rtf files per part and two list files (.sp1, .sp2) per
    // part, listed here in sorted order.
    EXPECT_EQ(f.workFiles(),
              (QStringList{u"Work.rtf"_s, u"d1.rtf"_s, u"d2.rtf"_s, u"d3.rtf"_s, u"d4.rtf"_s, u"s1.sp1"_s, u"s1.sp2"_s,
                           u"s2.sp1"_s, u"s2.sp2"_s, u"s3.sp1"_s, u"s3.sp2"_s, u"s4.sp1"_s, u"s4.sp2"_s, u"t1.rtf"_s,
                           u"t2.rtf"_s, u"t3.rtf"_s, u"t4.rtf"_s}));
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        // The check replaces nothing here, so each part's output text equals its input text.
        EXPECT_EQ(f.fileText(Split_InputFile(f.work(), part)), partText(part));
        EXPECT_EQ(f.fileText(Split_OutputFile(f.work(), part)), partText(part));
    }

    // Per-part statistics and their sums.
    EXPECT_EQ(f.s().para.glngPartChars, (std::vector<int32_t>{16, 16, 16, 14}));
    EXPECT_EQ(f.s().para.glngPartHits, (std::vector<int32_t>{3, 2, 3, 0}));
    EXPECT_EQ(f.s().para.glngPartIro0, (std::vector<int32_t>{3, 2, 3, 0}));
    EXPECT_EQ(f.s().para.gvarSumChars, 62);
    EXPECT_EQ(f.s().para.gvarSumHits, 8);
    EXPECT_EQ(f.s().para.gvarSumIro0, 8);
    EXPECT_EQ(f.s().para.glngSumIro3, 0);

    // The chooser lists every part; the box shows part 1 with its lists, positions from the part's start.
    EXPECT_TRUE(f.window.chooserShown);
    EXPECT_EQ(f.window.chooserEntries, 4);
    // The chooser index is zero-based while shownPart() is one-based: index 0 is part 1, and
    // cmbPara_Click(2) below shows part 3.
    EXPECT_EQ(f.window.chooserChosen, 0);
    EXPECT_EQ(f.s().shownPart(), 1);
    EXPECT_EQ(f.box.Text(), partText(1));
    // Positions count from the part's start and include the break: the hit on the second line of
    // part 1 starts at 6 characters + 2 for the break = 8.
    EXPECT_EQ(startsOf(f.vaSpread1), (std::vector<int>{0, 3, 8}));
    EXPECT_EQ(f.vaSpread2.maxRows(), 3);
    EXPECT_TRUE(f.window.termsShown);
    EXPECT_EQ(f.window.progressMaximum, 4);
    EXPECT_EQ(f.window.progressValue, 0);

    // Each part's lists were saved with it.
    f.s().cmbPara_Click(2);
    EXPECT_EQ(f.box.Text(), partText(3));
    EXPECT_EQ(startsOf(f.vaSpread1), (std::vector<int>{0, 3, 8}));
    f.s().cmbPara_Click(3);
    // Part 4 has no hits, so its occurrence list is empty while the term list stays shown.
    EXPECT_EQ(f.vaSpread1.maxRows(), 0);
    EXPECT_TRUE(f.window.termsShown);
}

TEST(Irowake2, OnePartLeavesTheChooserHiddenAndEmpty)
{
    // With 6000 characters a part the 62-character document stays whole, so the single part is
    // confirmed as 1 and the chooser is neither filled nor shown.
    DocumentFixture f(6000);
    f.s().Irowake2();
    EXPECT_EQ(f.window.confirmations, std::vector<int32_t>{1});
    EXPECT_FALSE(f.window.chooserShown);
    EXPECT_EQ(f.window.chooserEntries, 0);
    EXPECT_EQ(f.box.Text(), kDocument);
    EXPECT_EQ(f.s().shownPart(), 1);
    // One part carries all 8 hits of the document.
    EXPECT_EQ(f.vaSpread1.maxRows(), 8);
    EXPECT_EQ(f.s().para.gvarSumChars, 62);
}

TEST(Irowake2, StopQuestionEndsThePartOrEverything)
{
    // Each case pairs an answer to the stop question with the output files, per-part hits and
    // character sum it must leave; with Yes only parts 1 and 2 count, 16 + 16 = 32 characters.
    const struct {
        const char *name;
        host::Answer answer;
        QStringList outputs;
        std::vector<int32_t> hits;
        int64_t sumChars;
    } cases[] = {
        {"No: part 2 ends, parts 3 and 4 are checked",
         host::Answer::No,
         {u"t1.rtf"_s, u"t2.rtf"_s, u"t3.rtf"_s, u"t4.rtf"_s},
         {3, 2, 3, 0},
         62},
        {"Yes: part 2 is saved, parts 3 and 4 keep their inputs only",
         host::Answer::Yes,
         {u"t1.rtf"_s, u"t2.rtf"_s},
         {3, 2, 0, 0},
         32},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture f;
        bool asked = false;
        // 中止 pressed right after the second hit of part 2 was marked.
        f.window.onPump = [&] {
            // The asked flag makes the pump fire once: it raises abort and queues the answer only
            // when part 2 is shown and its second hit has been counted.
            if (!asked && f.s().shownPart() == 2 && f.engine.glngHitCount == 2) {
                asked = true;
                f.window.abort = true;
                f.prompter.answers.push_back(c.answer);
            }
        };
        f.s().Irowake2();

        // Either answer comes after exactly one question with this text, title, no icon and Yes/No
        // buttons.
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0],
                  (host::Message{kStopQuestion, u"中止の確認"_s, host::Icon::None, host::Buttons::YesNo}));
        // mblnStopAll is set only by Yes.
        EXPECT_EQ(f.s().mblnStopAll, c.answer == host::Answer::Yes);
        // The anchored pattern keeps only the names that start with t.
        QStringList outputs = f.workFiles().filter(QRegularExpression(u"^t"_s));
        EXPECT_EQ(outputs, c.outputs);
        EXPECT_EQ(f.s().para.glngPartHits, c.hits);
        EXPECT_EQ(f.s().para.gvarSumChars, c.sumChars);
        // The chooser lists all four parts even after a stop.
        EXPECT_EQ(f.window.chooserEntries, 4);

        // The hit just marked when the user stopped got no row.
        grid::GridModel part2;
        // Part 2's saved list holds just the hit at 0; the second hit, counted when the stop took
        // effect, was not written as a row.
        EXPECT_EQ(f.s().loadPartOccurrences(2, part2), SplitDocument::PartLoad::Loaded);
        EXPECT_EQ(startsOf(part2), std::vector<int>{0});
    }
}

TEST(Irowake2, CancelledConfirmationKeepsThePartsForTheNextRun)
{
    DocumentFixture f;
    // StartCancel declines the confirmation: the box keeps the whole document, no part is shown,
    // only the cut part files remain and the sums stay unset.
    f.window.confirmAnswers = {StartCancel};
    f.s().Irowake2();
    EXPECT_EQ(f.box.Text(), kDocument);
    EXPECT_FALSE(f.s().showsPart());
    EXPECT_EQ(f.workFiles(), (QStringList{u"Work.rtf"_s, u"d1.rtf"_s, u"d2.rtf"_s, u"d3.rtf"_s, u"d4.rtf"_s}));
    EXPECT_FALSE(f.s().para.gvarSumChars.has_value());

    // The text is unchanged, so this run is a later run: the later-run message comes, titled
    // 分割の確認, no second confirmation is asked, and every part is checked.
    f.s().Irowake2();
    EXPECT_EQ(f.messages(), std::vector<QString>{kLaterRun});
    EXPECT_EQ(f.prompter.asked[0].title, u"分割の確認"_s);
    EXPECT_EQ(f.window.confirmations.size(), 1u);
    EXPECT_EQ(f.s().para.glngPartHits, (std::vector<int32_t>{3, 2, 3, 0}));
    EXPECT_EQ(f.window.chooserEntries, 4);
}

TEST(Irowake2, CancelledConfirmationThenAnEditCutsTheEditedText)
{
    DocumentFixture f;
    f.window.confirmAnswers = {StartCancel};
    f.s().Irowake2();
    // Inserting text at the start changes the document, so the next run counts as a first run and
    // cuts again.
    f.box.setSelStart(0);
    f.box.setSelText(u"抵抗"_s);
    f.s().Irowake2();
    EXPECT_TRUE(f.prompter.asked.empty());  // a first run again: no later-run message
    EXPECT_EQ(f.window.confirmations.size(), 2u);
    // Part 1 now starts with the inserted 抵抗 and gains one hit, 3 + 1 = 4.
    EXPECT_EQ(f.s().para.glngPartHits.front(), 4);
    EXPECT_EQ(f.fileText(Split_InputFile(f.work(), 1)), u"抵抗"_s + partText(1));
}

TEST(Irowake2, LaterRunTakesTheOutputsOfTheStoppedRun)
{
    DocumentFixture f;
    bool asked = false;
    f.window.onPump = [&] {
        // Stops at the first hit of part 2 with Yes, so t2.rtf is written and t3.rtf is not.
        if (!asked && f.s().shownPart() == 2 && f.engine.glngHitCount == 1) {
            asked = true;
            f.window.abort = true;
            f.prompter.answers.push_back(host::Answer::Yes);
        }
    };
    f.s().Irowake2();
    ASSERT_TRUE(f.exists(u"t2.rtf"_s));
    ASSERT_FALSE(f.exists(u"t3.rtf"_s));
    // Cleared so that only the questions of the later run are seen afterwards.
    f.prompter.asked.clear();

    // The later run goes on from the stopped one: mblnStopAll is reset, all four parts are checked
    // and the full hit counts and 62-character sum return.
    f.s().Irowake2();
    EXPECT_EQ(f.messages(), std::vector<QString>{kLaterRun});
    EXPECT_EQ(f.window.confirmations.size(), 1u);
    EXPECT_FALSE(f.s().mblnStopAll);
    EXPECT_EQ(f.s().para.glngPartHits, (std::vector<int32_t>{3, 2, 3, 0}));
    EXPECT_EQ(f.s().para.gvarSumChars, 62);
    // The colouring of the last run came along as part of each part's input.
    EXPECT_EQ(f.fileText(Split_InputFile(f.work(), 2)), partText(2));
}

TEST(Irowake2, WrongDictionaryEndsTheRunWithPart1InTheBox)
{
    DocumentFixture f;
    // A label naming a file that does not exist is taken as a wrong dictionary.
    f.window.label = u"/nowhere/glossary.txt"_s;
    f.s().Irowake2();
    EXPECT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0],
              (host::Message{u"辞書の選択が不正です。"_s, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok}));
    // The run ends after cutting: part 1 is in the box, the chooser is empty and no output or list
    // files are written.
    EXPECT_EQ(f.box.Text(), partText(1));
    EXPECT_EQ(f.window.chooserEntries, 0);
    EXPECT_FALSE(f.exists(u"t1.rtf"_s));
    EXPECT_FALSE(f.exists(u"s1.sp1"_s));
    EXPECT_FALSE(f.s().para.gvarSumChars.has_value());

    // A save joins the whole document back.
    EXPECT_TRUE(f.s().mergeBack());
    EXPECT_EQ(f.box.Text(), kDocument);
}

TEST(PartChooser, ShowsAnUnprocessedPartWithoutLists)
{
    DocumentFixture f;
    bool asked = false;
    f.window.onPump = [&] {
        // Stops at the first hit of part 1 with Yes, so parts 2 to 4 are never checked.
        if (!asked && f.s().shownPart() == 1 && f.engine.glngHitCount == 1) {
            asked = true;
            f.window.abort = true;
            f.prompter.answers.push_back(host::Answer::Yes);
        }
    };
    f.s().Irowake2();
    // Index 2 shows part 3, which has no saved lists: both lists are hidden and both grids
    // emptied.
    f.s().cmbPara_Click(2);
    EXPECT_EQ(f.box.Text(), partText(3));
    EXPECT_FALSE(f.window.hitsShown);
    EXPECT_FALSE(f.window.termsShown);
    // Rows of another part are not left behind the hidden lists.
    EXPECT_EQ(f.vaSpread1.maxRows(), 0);
    EXPECT_EQ(f.vaSpread2.maxRows(), 0);
}

TEST(PartChooser, ShowsTheListOfTheLastRunKind)
{
    DocumentFixture f;
    f.s().Irowake2();
    // Both flags are reset so that only what each click turns on is seen; the kind set before a
    // click picks the list it shows.
    f.window.hitsShown = f.window.termsShown = false;
    f.window.kind = 1;  // the translated words: the occurrence list
    f.s().cmbPara_Click(1);
    EXPECT_TRUE(f.window.hitsShown);
    EXPECT_FALSE(f.window.termsShown);
    f.window.hitsShown = false;
    // Kind 0 shows the term list instead.
    f.window.kind = 0;
    f.s().cmbPara_Click(0);
    EXPECT_FALSE(f.window.hitsShown);
    EXPECT_TRUE(f.window.termsShown);
}

TEST(SplitMends, AnEditInAPartSurvivesShowingAnotherPartAndTheMerge)
{
    DocumentFixture f;
    f.s().Irowake2();
    f.s().cmbPara_Click(1);
    f.box.setSelStart(0);
    // Index 1 is part 2, so the edit goes into part 2.
    f.box.setSelText(u"＊"_s);  // edit part 2
    // Showing another part writes the edited part 2 back to its file first; coming back at index 1
    // shows the edit.
    f.s().cmbPara_Click(2);     // show part 3
    EXPECT_EQ(f.box.Text(), partText(3));
    f.s().cmbPara_Click(1);
    EXPECT_EQ(f.box.Text(), u"＊"_s + partText(2));

    // The merge joins the parts in order, the written-back edit included, in one merge window, and
    // removes every part file.
    ASSERT_TRUE(f.s().mergeBack());
    EXPECT_EQ(f.box.Text(), partText(1) + u"＊"_s + partText(2) + partText(3) + partText(4));
    EXPECT_EQ(f.window.mergeWindows, 1);
    // The whole document is back: no part files, no part's lists, no chooser.
    EXPECT_TRUE(f.workFiles().isEmpty());
    EXPECT_FALSE(f.s().showsPart());
    EXPECT_EQ(f.vaSpread1.maxRows(), 0);
    EXPECT_FALSE(f.window.chooserShown);
    EXPECT_EQ(f.window.chooserEntries, 0);
    // The next split run cuts the text now in the box.
    f.s().Irowake2();
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(f.window.confirmations.size(), 2u);
}

// A paste into the part shown is priced with the other parts as their files hold them, an edit of a part
// written back included: together they count at least what the joined document counts saved, and
// hardly more (the formats that every part keeps count once a part).
TEST(SplitMends, TheOtherPartsCountAsTheJoinSavesThem)
{
    DocumentFixture f;
    f.s().Irowake2();
    f.s().cmbPara_Click(1);
    f.box.setSelStart(0);
    // 200 inserted lines make part 2 far larger than the others, so a part not written back would
    // show in the totals.
    f.box.setSelText(u"電圧の測定を追加する。\r\n"_s.repeated(200));  // edit part 2
    f.s().cmbPara_Click(2);                                           // show part 3
    // The cost of the parts not shown, read from their files, part 2's written-back edit included.
    const std::optional<richtext::SavedCost> others = f.s().otherPartsCost();
    ASSERT_TRUE(others);
    richtext::SavedCost priced = richtext::savedCostOf(*f.box.document());
    priced += *others;

    ASSERT_TRUE(f.s().mergeBack());
    // After the merge no parts remain, so there is no cost of other parts.
    EXPECT_FALSE(f.s().otherPartsCost());
    for (const richtext::TextEncoding encoding : {richtext::TextEncoding::Cp932, richtext::TextEncoding::Utf16Le}) {
        const int64_t joined = richtext::savedCostOf(*f.box.document()).memoryBytes(encoding);
        EXPECT_GE(priced.memoryBytes(encoding), joined);
        // The allowance is 2 %: a joined cost of 10000 bytes lets the priced cost reach 10200.
        EXPECT_LE(priced.memoryBytes(encoding), joined + joined / 50);
    }
}

TEST(SplitMends, AnEditInAPartSurvivesALaterRun)
{
    DocumentFixture f;
    f.s().Irowake2();
    // Index 2 is part 3; the edit adds one hit there, so the later run counts 3 + 1 = 4 for it.
    f.s().cmbPara_Click(2);
    f.box.setSelStart(0);
    f.box.setSelText(u"電流"_s);  // part 3 gets one more hit
    f.s().Irowake2();
    EXPECT_EQ(f.s().para.glngPartHits, (std::vector<int32_t>{3, 2, 4, 0}));
    ASSERT_TRUE(f.s().mergeBack());
    EXPECT_EQ(f.box.Text(), partText(1) + partText(2) + u"電流"_s + partText(3) + partText(4));
}

TEST(SplitMends, PartsLeftByAnotherSessionAreCutAnew)
{
    DocumentFixture f;
    // The work directory is made first so that the stale files can be saved into it.
    QDir().mkpath(f.work());
    richtext::RichTextBox old;
    old.setText(u"another document"_s);
    // Files saved from another document: an input of part 1 and an output of a part 7 that this
    // cut never makes.
    ASSERT_TRUE(old.SaveFile(Split_InputFile(f.work(), 1)));
    ASSERT_TRUE(old.SaveFile(Split_OutputFile(f.work(), 7)));
    f.s().Irowake2();
    // The stale files do not make this a later run: no message is asked, four parts are confirmed,
    // the stray part 7 output is removed and the merge gives back kDocument.
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(f.window.confirmations, std::vector<int32_t>{4});
    EXPECT_FALSE(f.exists(u"t7.rtf"_s));
    ASSERT_TRUE(f.s().mergeBack());
    EXPECT_EQ(f.box.Text(), kDocument);
}

TEST(SplitMends, MergeBackWithoutAPartShownChangesNothing)
{
    DocumentFixture f;
    f.window.confirmAnswers = {StartCancel};
    // After a cancelled confirmation no part is shown, so mergeBack succeeds without opening a
    // merge window, and the five cut files stay.
    f.s().Irowake2();
    EXPECT_TRUE(f.s().mergeBack());
    EXPECT_EQ(f.window.mergeWindows, 0);
    EXPECT_EQ(f.box.Text(), kDocument);
    EXPECT_EQ(f.workFiles().size(), 5);
}

TEST(SplitMends, AFailedMergeKeepsThePartAndItsFiles)
{
    DocumentFixture f;
    f.s().Irowake2();
    // Removing both files of part 3 makes the join fail.
    QFile::remove(Split_InputFile(f.work(), 3));
    QFile::remove(Split_OutputFile(f.work(), 3));
    // A failed merge reports its message, keeps part 1 in the box and keeps the part files.
    EXPECT_FALSE(f.s().mergeBack());
    EXPECT_EQ(f.messages(), std::vector<QString>{u"分割した文書を元に戻せませんでした。"_s});
    EXPECT_EQ(f.box.Text(), partText(1));
    EXPECT_TRUE(f.s().showsPart());
    EXPECT_TRUE(f.exists(u"d4.rtf"_s));
    // With false the failure adds no message of its own, so one question is still all that was
    // asked.
    EXPECT_FALSE(f.s().mergeBack(false));
    EXPECT_EQ(f.prompter.asked.size(), 1u);  // the caller says it in its own words
}

TEST(SplitMends, OpeningOrSavingForgetsTheParts)
{
    DocumentFixture f;
    f.s().Irowake2();
    // The part files go as they do when a document is opened or saved; partsRemoved then forgets
    // the part shown.
    Rich_DeleteParts(f.work(), Rich_DocumentPartPatterns());
    f.s().partsRemoved();
    EXPECT_FALSE(f.s().showsPart());
    // With no part shown, merging and writing back have nothing to do and both succeed.
    EXPECT_TRUE(f.s().mergeBack());
    EXPECT_TRUE(f.s().writeBackShownPart());
    EXPECT_TRUE(f.workFiles().isEmpty());
}

TEST(SplitParts, LoadPartOccurrencesTellsMissingFromUnreadable)
{
    DocumentFixture f;
    f.s().Irowake2();
    grid::GridModel into;
    // Each load replaces the grid's rows with the part's saved occurrences.
    EXPECT_EQ(f.s().loadPartOccurrences(3, into), SplitDocument::PartLoad::Loaded);
    EXPECT_EQ(startsOf(into), (std::vector<int>{0, 3, 8}));
    // There is no part 5, so its list is reported missing.
    EXPECT_EQ(f.s().loadPartOccurrences(5, into), SplitDocument::PartLoad::Missing);
    // A list file holding text that is not a list is reported unreadable, unlike a missing one.
    ASSERT_TRUE(testsupport::writeFile(Split_HitsFile(f.work(), 2), "not a list"));
    EXPECT_EQ(f.s().loadPartOccurrences(2, into), SplitDocument::PartLoad::Unreadable);
}

}  // namespace
