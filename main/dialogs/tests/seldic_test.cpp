/*
 * Tests the dictionary selection dialog, frmSelDic, using a Program harness whose config, prompter
 * and file dialog are scripted. Each test builds a DialogFixture, which writes a one-byte
 * dictionary file and sets an old dictionary name. It then clicks the dialog's buttons and checks
 * three things: the name box, the DIC entries read back from the ini, and what the prompter was
 * asked. Together the tests show that choosing a file stores only its folder. They also show that
 * only applying the exact name of an existing file changes the dictionary name.
 */
#include "main/dialogs/frmSelDic.h"
#include "testsupport/program.h"
#include "testsupport/qt_print.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::Program;

// The one error expected whenever 適用 is refused: an empty caption, an error icon and only an OK
// button.
const host::Message kNotChosen{u"辞書が選択されていません。"_s, QString(), host::Icon::Error, host::Buttons::Ok};

// file() resolves a name inside the fixture's folder, so each fixture's dictionary lives in its
// own tree.
struct DialogFixture : Program {
    QString dictionary = file(u"dic/用語.qv5"_s);
    // Writes one byte so the dictionary is an existing regular file. The old name points to a path
    // that is never created, so any later change to the name shows in the checks.
    DialogFixture()
    {
        QDir().mkpath(file(u"dic"_s));
        QFile f(dictionary);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        config.setDicName(u"/old/辞書.qv5"_s);
    }
};

TEST(FrmSelDic, LoadsTheDictionaryInUseAndWritesAMissingFolder)
{
    DialogFixture f;
    frmSelDic dialog(f.config, f.prompter, f.fileDialog);
    EXPECT_EQ(dialog.windowTitle(), u"辞書選択"_s);
    EXPECT_EQ(dialog.Label1->text(), u"使用中辞書名："_s);
    EXPECT_EQ(dialog.txtDicName->toPlainText(), u"/old/辞書.qv5"_s);
    // No DICPATH was set before the dialog opened, and the entry still reads back as an empty
    // string afterwards.
    EXPECT_EQ(f.ini("DIC", "DICPATH"), u""_s);
    EXPECT_TRUE(dialog.cmdOk->isDefault());
}

TEST(FrmSelDic, ChoosingAFileRemembersItsFolderOnly)
{
    DialogFixture f;
    f.setIni("DIC", "DICPATH", u"/dics/"_s);
    frmSelDic dialog(f.config, f.prompter, f.fileDialog);
    // The answer is queued before the click, because the click reads it. requested records each
    // call with the filter and starting folder it was given.
    f.fileDialog.answers = {f.dictionary};
    dialog.cmdSelDic->click();
    ASSERT_EQ(f.fileDialog.requested.size(), 1u);
    EXPECT_EQ(f.fileDialog.requested[0].filter, u"QV5辞書ファイル(*.qv5)|*.qv5"_s);
    EXPECT_EQ(f.fileDialog.requested[0].folder, u"/dics/"_s);
    EXPECT_EQ(dialog.txtDicName->toPlainText(), f.dictionary);
    // Only the chosen file's folder, with a trailing slash, is stored. For example, choosing
    // <fixture>/dic/用語.qv5 stores <fixture>/dic/.
    EXPECT_EQ(f.ini("DIC", "DICPATH"), f.file(u"dic/"_s));

    // Choosing a file only fills the box. Cancelling afterwards leaves both DICNAME and the
    // config's name at the old value.
    dialog.cmdCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(f.ini("DIC", "DICNAME"), u"/old/辞書.qv5"_s);
    EXPECT_EQ(f.config.gstrDicName(), u"/old/辞書.qv5"_s);
}

TEST(FrmSelDic, ACancelledFileDialogChangesNothing)
{
    DialogFixture f;
    f.setIni("DIC", "DICPATH", u"/dics/"_s);
    frmSelDic dialog(f.config, f.prompter, f.fileDialog);
    // No answer is queued here, so the file dialog returns nothing. Neither the box nor DICPATH
    // changes.
    dialog.cmdSelDic->click();
    EXPECT_EQ(dialog.txtDicName->toPlainText(), u"/old/辞書.qv5"_s);
    EXPECT_EQ(f.ini("DIC", "DICPATH"), u"/dics/"_s);
}

// One row of the table in the next test: a label for SCOPED_TRACE, the text typed into the box,
// and whether 適用 should accept it.
struct ApplyCase {
    const char *name;
    QString path;  // relative to the fixture's folder when it does not start with "/"
    bool accepted;
};

TEST(FrmSelDic, AppliesOnlyAnExistingFileOfExactlyThatName)
{
    DialogFixture probe;
    const ApplyCase cases[] = {
        {"an existing dictionary", u"dic/用語.qv5"_s, true},
        {"an existing file of another extension (the run refuses it later)", u"notes.txt"_s, true},
        {"an empty box", u""_s, false},
        {"a missing file", u"dic/none.qv5"_s, false},
        {"a folder", u"dic"_s, false},
        {"a pattern is no name", u"dic/*.qv5"_s, false},
        {"a line break after the name", u"dic/用語.qv5\n"_s, false},
    };
    for (const ApplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so a name accepted in one case cannot leak into the next
        // case's old-name check.
        DialogFixture f;
        // An empty notes.txt is created in every fixture, so the other-extension case points to a
        // file that exists.
        QFile notes(f.file(u"notes.txt"_s));
        notes.open(QIODevice::WriteOnly);
        notes.close();
        // An empty path stays empty. Resolving it through file() would give the fixture folder and
        // test the folder case instead.
        const QString path = c.path.isEmpty() ? QString() : f.file(c.path);
        frmSelDic dialog(f.config, f.prompter, f.fileDialog);
        dialog.txtDicName->setPlainText(path);
        dialog.cmdOk->click();
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(f.prompter.asked.empty());
            EXPECT_EQ(f.config.gstrDicName(), path);
            EXPECT_EQ(f.ini("DIC", "DICNAME"), path);
        } else {
            // A refused path never accepts the dialog, so result() stays Rejected. Exactly one
            // message is shown and the old name survives in both places.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            ASSERT_EQ(f.prompter.asked.size(), 1u);
            EXPECT_EQ(f.prompter.asked[0], kNotChosen);
            EXPECT_EQ(f.config.gstrDicName(), u"/old/辞書.qv5"_s);
            EXPECT_EQ(f.ini("DIC", "DICNAME"), u"/old/辞書.qv5"_s);
        }
    }
}

// 適用 with the name already in use still writes DICNAME. This overwrites an ini value that was
// changed after the config read it.
TEST(FrmSelDic, ReapplyingTheCurrentDictionaryRewritesIt)
{
    DialogFixture f;
    f.config.setDicName(f.dictionary);
    f.setIni("DIC", "DICNAME", u"changed elsewhere"_s);
    frmSelDic dialog(f.config, f.prompter, f.fileDialog);
    dialog.cmdOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.ini("DIC", "DICNAME"), f.dictionary);
}

}  // namespace
