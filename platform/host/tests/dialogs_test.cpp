/*
 * Tests the dialog seams at two levels: the pure helpers toolkitFilter and nameUnderFilter and the
 * scripted doubles are checked directly, while QtPrompter and QtFileDialog are driven for real.
 * Their boxes are modal and block in an event loop of their own. So each Qt test first queues a
 * zero-delay timer, which finds the active modal widget once the box is shown, reads what it
 * displays, and presses a button or accepts. The timer has to be armed before ask or choose is
 * called, or nothing ever closes the box.
 */
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"
#include "platform/host/qt_dialogs.h"
#include "testsupport/qt_print.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ToolkitFilter, TurnsDescriptionPatternPairsIntoEntries)
{
    struct Case {
        const char *name;
        QString pairs;
        QString expected;
    };
    // Each pair is description|patterns. The entry is the description followed by its patterns in
    // parentheses, with semicolons turned into spaces and *.* shown as *. A description alone gets
    // (*), and an empty filter stays empty.
    const Case cases[] = {
        {"one pair", u"QV5辞書ファイル(*.qv5)|*.qv5"_qs, u"QV5辞書ファイル(*.qv5) (*.qv5)"_qs},
        {"two pairs", u"GIFファイル(*.gif)|*.gif|すべて(*.*)|*.*"_qs,
         u"GIFファイル(*.gif) (*.gif);;すべて(*.*) (*)"_qs},
        {"several patterns of one pair", u"原稿|*.xls;*.txt"_qs, u"原稿 (*.xls *.txt)"_qs},
        {"description without patterns", u"なんでも"_qs, u"なんでも (*)"_qs},
        {"no filter", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::toolkitFilter(c.pairs), c.expected);
    }
}

TEST(ScriptedPrompter, RecordsEveryBoxAndAnswersFromItsScript)
{
    // The script holds one answer, so the second ask has run out and falls back to the box's
    // escape answer, which is No for Yes/No.
    host::ScriptedPrompter prompter({host::Answer::No});
    const host::Message save{u"文書を保存しますか？"_qs, QString(), host::Icon::Question, host::Buttons::YesNoCancel};
    const host::Message stop{u"中止しますか"_qs, u"中止の確認"_qs, host::Icon::None, host::Buttons::YesNo};
    EXPECT_EQ(prompter.ask(save), host::Answer::No);
    EXPECT_EQ(prompter.ask(stop), host::Answer::No) << "out of answers: the box is closed, which says No";
    // asked records every Message, the unscripted one too, so a test can check what the user would
    // have seen.
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0], save);
    EXPECT_EQ(prompter.asked[1], stop);
}

TEST(ScriptedPrompter, ClosingABoxGivesItsEscapeAnswer)
{
    struct Case {
        const char *name;
        host::Buttons buttons;
        host::Answer answer;
    };
    // The escape answer is Cancel where there is a Cancel button, else No, else OK;
    // Abort/Retry/Ignore closes as Abort.
    const Case cases[] = {
        {"OK only", host::Buttons::Ok, host::Answer::Ok},
        {"OK/Cancel", host::Buttons::OkCancel, host::Answer::Cancel},
        {"Yes/No", host::Buttons::YesNo, host::Answer::No},
        {"Yes/No/Cancel", host::Buttons::YesNoCancel, host::Answer::Cancel},
        {"Retry/Cancel", host::Buttons::RetryCancel, host::Answer::Cancel},
        {"Abort/Retry/Ignore", host::Buttons::AbortRetryIgnore, host::Answer::Abort},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host::ScriptedPrompter prompter;
        EXPECT_EQ(prompter.ask({u"x"_qs, {}, host::Icon::None, c.buttons}), c.answer);
    }
}

TEST(ScriptedFileDialog, ReturnsScriptedPathsThenCancels)
{
    // The script gives one path and then an explicit nullopt standing for a cancel; once the
    // script has run out, choose keeps returning nullopt.
    host::ScriptedFileDialog dialog({u"/tmp/a.qv5"_qs, std::nullopt});
    const host::FileRequest request{host::FileRequest::Kind::Open, u"辞書"_qs, u"QV5辞書ファイル(*.qv5)|*.qv5"_qs,
                                    u"/tmp"_qs, QString()};
    EXPECT_EQ(dialog.choose(request), std::optional<QString>(u"/tmp/a.qv5"_qs));
    EXPECT_EQ(dialog.choose(request), std::nullopt);
    EXPECT_EQ(dialog.choose(request), std::nullopt);
    ASSERT_EQ(dialog.requested.size(), 3u);
    EXPECT_EQ(dialog.requested[0], request);
}

// Presses a button of the message box that is about to open, from the event loop it runs.
void pressLater(std::function<void(QMessageBox *)> press, QMessageBox **seen)
{
    // A zero delay runs this only when the modal box's own event loop spins, so the box exists by
    // then. seen stays null when no message box was active.
    QTimer::singleShot(0, [press, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        *seen = box;
        if (box) press(box);
    });
}

TEST(QtPrompter, ShowsTheMessageAndMapsTheAnswer)
{
    // A Message with an empty title shows this display name as its title, as the first case
    // expects.
    QApplication::setApplicationDisplayName(u"テルマＱＶ５"_qs);
    host::QtPrompter prompter;
    struct Case {
        const char *name;
        host::Message message;
        QMessageBox::StandardButton press;
        host::Answer answer;
        QString title;
    };
    const Case cases[] = {
        {"Yes of Yes/No/Cancel",
         {u"文書を保存しますか？"_qs, {}, host::Icon::Question, host::Buttons::YesNoCancel},
         QMessageBox::Yes,
         host::Answer::Yes,
         u"テルマＱＶ５"_qs},
        {"No of Yes/No",
         {u"中止しますか"_qs, u"中止の確認"_qs, host::Icon::None, host::Buttons::YesNo},
         QMessageBox::No,
         host::Answer::No,
         u"中止の確認"_qs},
        {"OK",
         {u"辞書DBエラーが発生しました。[CODE=12]"_qs, u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok},
         QMessageBox::Ok,
         host::Answer::Ok,
         u"メッセージ"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox *seen = nullptr;
        QString text, title;
        // This is armed before ask, because ask does not return until a button is clicked.
        pressLater(
            [&](QMessageBox *box) {
                text = box->text();
                title = box->windowTitle();
                box->button(c.press)->click();
            },
            &seen);
        EXPECT_EQ(prompter.ask(c.message), c.answer);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(text, c.message.text);
        EXPECT_EQ(title, c.title);
    }
}

TEST(QtPrompter, ShowsTheDetailUnderTheText)
{
    host::QtPrompter prompter;
    QMessageBox *seen = nullptr;
    QString detail;
    pressLater(
        [&detail](QMessageBox *box) {
            // The detail field of Message appears as the box's informative text, under the main
            // text.
            detail = box->informativeText();
            box->button(QMessageBox::Ok)->click();
        },
        &seen);
    prompter.ask({u"ファイルを保存できませんでした。"_qs, u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok,
                  u"/home/a/文書.rtf: No space left on device"_qs});
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(detail, u"/home/a/文書.rtf: No space left on device"_qs);
}

TEST(QtPrompter, EscapeGivesTheEscapeAnswer)
{
    host::QtPrompter prompter;
    QMessageBox *seen = nullptr;
    // reject is what Escape or the close button does, and it has to give the same escape answer
    // the scripted prompter gives: No for Yes/No.
    pressLater([](QMessageBox *box) { box->reject(); }, &seen);
    EXPECT_EQ(prompter.ask({u"x"_qs, {}, host::Icon::Question, host::Buttons::YesNo}), host::Answer::No);
    EXPECT_NE(seen, nullptr);
}

TEST(NameUnderFilter, TakesTheSuffixOfTheFiltersFirstPattern)
{
    struct Case {
        const char *name;
        QString file;
        QString entry;
        QString expected;
    };
    // Only the first pattern's plain suffix counts. A different last suffix is swapped, a missing
    // one is added, and a suffix that matches ignoring letter case is kept. A leading dot is no
    // suffix. A pattern such as * or *.qv?, or no pattern at all, leaves the name alone.
    const Case cases[] = {
        {"a text name under RTF", u"sample_ja.txt"_qs, u"リッチテキストファイル(*.rtf) (*.rtf)"_qs,
         u"sample_ja.rtf"_qs},
        {"an RTF name under text", u"sample_ja.rtf"_qs, u"テキストファイル (*.txt) (*.txt)"_qs, u"sample_ja.txt"_qs},
        {"no suffix gets one", u"報告書"_qs, u"RTF (*.rtf)"_qs, u"報告書.rtf"_qs},
        {"only the last suffix changes", u"a.b.txt"_qs, u"RTF (*.rtf)"_qs, u"a.b.rtf"_qs},
        {"a suffix in other letter case stays", u"OLD.RTF"_qs, u"RTF (*.rtf)"_qs, u"OLD.RTF"_qs},
        {"a hidden name keeps its dot", u".notes"_qs, u"RTF (*.rtf)"_qs, u".notes.rtf"_qs},
        {"first of several patterns", u"x.txt"_qs, u"原稿 (*.xls *.txt)"_qs, u"x.xls"_qs},
        {"every file", u"x.txt"_qs, u"すべて(*.*) (*)"_qs, u"x.txt"_qs},
        {"a pattern with a wildcard suffix", u"x.txt"_qs, u"辞書 (*.qv?)"_qs, u"x.txt"_qs},
        {"no patterns at all", u"x.txt"_qs, u"なんでも"_qs, u"x.txt"_qs},
        {"no name", QString(), u"RTF (*.rtf)"_qs, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::nameUnderFilter(c.file, c.entry), c.expected);
    }
}

// What the save dialog showed: its filters as the user reads them, the offered name and the filter it
// stood under, and the name after the user picked the other filter with the arrow keys.
struct SaveDialogSeen {
    QStringList filters;
    QString offered;
    QString filter;
    QString afterOtherFilter;
};

TEST(QtFileDialog, OffersTheNameAsItIsUnderItsOwnFilter)
{
    const QString text = u"リッチテキストファイル(*.rtf)|*.rtf|テキストファイル (*.txt)|*.txt"_qs;
    const QString word = u"Word文章(*.docx)|*.docx|Word文章(*.doc)|*.doc"_qs;
    struct Case {
        const char *name;
        QString filter;
        QString fileName;
        QString shownFilter;
        QString afterOtherFilter;
    };
    // The dialog opens under the filter whose pattern matches fileName's suffix, ignoring case, or
    // under the first filter when none matches. Switching filters then renames the offered name to
    // the other filter's suffix.
    const Case cases[] = {
        {"a text under the second filter", text, u"manual.txt"_qs, u"テキストファイル (*.txt)"_qs, u"manual.rtf"_qs},
        {"an RTF in capitals under the first", text, u"OLD.RTF"_qs, u"リッチテキストファイル(*.rtf)"_qs,
         u"OLD.txt"_qs},
        {"a .doc under the .doc filter", word, u"man.doc"_qs, u"Word文章(*.doc)"_qs, u"man.docx"_qs},
        {"a name no filter takes stays under the first", text, u"notes"_qs, u"リッチテキストファイル(*.rtf)"_qs,
         u"notes.txt"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        SaveDialogSeen seen;
        QTimer::singleShot(0, [&seen] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            // When either widget is missing, the dialog is rejected, so choose returns instead of
            // blocking and the expectations below do not hold.
            auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_qs);
            auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs);
            if (!types || !name) {
                dialog->reject();
                return;
            }
            for (int i = 0; i < types->count(); ++i) seen.filters << types->itemText(i);
            seen.offered = name->text();
            seen.filter = types->currentText();
            // The user picks the other filter with the keyboard.
            QTest::keyClick(types, types->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
            // This is read at once: the test relies on the filter change having renamed the field
            // by the time the key click returns.
            seen.afterOtherFilter = name->text();
            // Accepting takes the name the field now shows, so chosen is the renamed file inside
            // the folder.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        host::QtFileDialog files;
        // folder is new and empty for each case, so the chosen save name never names an existing
        // file.
        const std::optional<QString> chosen =
            files.choose({host::FileRequest::Kind::Save, QString(), c.filter, folder.path(), c.fileName});
        EXPECT_EQ(seen.filters.size(), 2);
        EXPECT_EQ(seen.offered, c.fileName);
        EXPECT_EQ(seen.filter, c.shownFilter);
        EXPECT_EQ(seen.afterOtherFilter, c.afterOtherFilter);
        EXPECT_EQ(chosen, std::optional<QString>(QDir(folder.path()).filePath(c.afterOtherFilter)));
    }
}

}  // namespace
