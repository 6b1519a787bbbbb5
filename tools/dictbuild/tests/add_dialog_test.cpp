// The add dialog: its controls, the warnings of 追加, the source-change rule, patterns of sources and
// the two browse buttons.

#include "tools/dictbuild/tests/run_fixture.h"

#include "tools/dictbuild/frmAddExcelFile.h"

#include "common/mdlApi.h"
#include "platform/host/prompter.h"
#include "testsupport/file_size_limit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <cstring>

using namespace buildlist;
using runtest::RunFixture;

namespace {

// The settings file given to the dialog; the source browse remembers its folder there under CRTDIC
// / SRC_FILEPATH.
const QString kIni = QStringLiteral("TERMAQV5.INI");
// The two warnings 追加 shows, one for a bad source and one for a bad dictionary name.
const QString kBadSource = QStringLiteral("正しいExcel辞書名を入力してください。");
const QString kBadDictionary = QStringLiteral("正しいQV5辞書名を入力してください。");

struct AddFixture : RunFixture {
    // The dialog adds to the window's own list, vaSpread1, so every accepted press shows up there
    // as rows.
    AddFixture() : dialog(services, w().vaSpread1, kIni) {}
    // Fills both boxes (the source first, as a user does, then the dictionary) and presses 追加.
    void add(const QString &source, const QString &dictionary)
    {
        dialog.txtSrcName->setText(source);
        dialog.txtDicName->setText(dictionary);
        dialog.cmdStart->click();
    }
    // The cells of one column from row 1 to the last row.
    QStringList column(const QString &caption)
    {
        QStringList out;
        for (int32_t r = 1; r <= w().vaSpread1.maxRows(); ++r) out << cell(caption, r);
        return out;
    }
    // Creates a small file in the sources folder; the name checks look only at its name and
    // existence.
    void touch(const QString &name) { dictbuildtest::writeFile(sources + name, "x"); }

    frmAddExcelFile dialog;
};

TEST(AddDialog, ItsControls)
{
    AddFixture f;
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("QV5辞書追加"));
    EXPECT_EQ(f.dialog.Label1[0]->text(), QStringLiteral("Excel辞書名(.xls)："));
    EXPECT_EQ(f.dialog.Label1[1]->text(), QStringLiteral("QV5辞書名(.qv5)："));
    EXPECT_EQ(f.dialog.Command1[0]->text(), QStringLiteral("変更"));
    EXPECT_EQ(f.dialog.Command1[1]->text(), QStringLiteral("変更"));
    EXPECT_EQ(f.dialog.cmdStart->text(), QStringLiteral("追加"));
    EXPECT_EQ(f.dialog.cmdExit->text(), QStringLiteral("閉じる"));
    EXPECT_TRUE(f.dialog.txtSrcName->text().isEmpty());
    EXPECT_TRUE(f.dialog.txtDicName->text().isEmpty());
}

TEST(AddDialog, NamesThatAreRefusedOrTaken)
{
    struct Case {
        const char *name;
        QString source, dictionary, warning;
        int rows;
    };
    AddFixture f;
    f.touch(QStringLiteral("words.doc"));
    f.touch(QStringLiteral("WORDS.XLS"));
    f.touch(QStringLiteral("words.txt"));
    const QString s = f.sources;
    // All cases run in turn on one fixture, so rows build up. rows is the number of rows one press
    // adds: 1 when accepted, 0 when refused.
    const Case cases[] = {
        {"both boxes blank: one blank row", QStringLiteral(" "), QString(), QString(), 1},
        {"a source without a folder", QStringLiteral("words.txt"), s + QStringLiteral("w.qv5"), kBadSource, 0},
        {"a source ending in .doc", s + QStringLiteral("words.doc"), s + QStringLiteral("w.qv5"), kBadSource, 0},
        {"a pattern that matches nothing", s + QStringLiteral("*z.txt"), s + QStringLiteral("w.qv5"), kBadSource, 0},
        {"a source that does not exist", s + QStringLiteral("none.txt"), s + QStringLiteral("w.qv5"), kBadSource, 0},
        {"a source in capitals", s + QStringLiteral("WORDS.XLS"), s + QStringLiteral("w.qv5"), QString(), 1},
        {"a dictionary without a folder", s + QStringLiteral("words.txt"), QStringLiteral("w.qv5"), kBadDictionary, 0},
        {"a dictionary of another kind", s + QStringLiteral("words.txt"), s + QStringLiteral("w.dic"), kBadDictionary,
         0},
        {"a dictionary in a missing folder", s + QStringLiteral("words.txt"), s + QStringLiteral("no/w.qv5"),
         kBadDictionary, 0},
        {"a dictionary in capitals", s + QStringLiteral("words.txt"), s + QStringLiteral("W.QV5"), QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter's record is cleared for each case, so each case checks only the warning of
        // its own press.
        f.prompter.asked.clear();
        const int32_t before = f.w().vaSpread1.maxRows();
        f.add(c.source, c.dictionary);
        EXPECT_EQ(f.w().vaSpread1.maxRows() - before, c.rows);
        if (c.warning.isNull()) {
            EXPECT_TRUE(f.prompter.asked.empty());
        } else {
            ASSERT_EQ(f.prompter.asked.size(), 1u);
            EXPECT_EQ(f.prompter.asked[0],
                      (host::Message{c.warning, QStringLiteral("メッセージ"), host::Icon::Warning, host::Buttons::Ok}));
            EXPECT_EQ(f.dialog.txtSrcName->text(), c.source) << "the boxes keep their text for correction";
        }
    }
    // The blank row: both statuses, nothing else, not ticked.
    EXPECT_EQ(f.cells(1), (QStringList{"", "未処理", "未処理", "", "", "", ""}));
    EXPECT_TRUE(f.cell(kExcel辞書名, 1).isEmpty());
    // mid(1) skips that blank row. Only the two accepted named cases remain, in the order they
    // were pressed.
    EXPECT_EQ(f.column(kExcel辞書名).mid(1),
              (QStringList{s + QStringLiteral("WORDS.XLS"), s + QStringLiteral("words.txt")}));
    EXPECT_EQ(f.column(kQV5辞書名).mid(1), (QStringList{s + QStringLiteral("w.qv5"), s + QStringLiteral("W.QV5")}))
        << "a single source takes the dictionary box as it stands";
    EXPECT_EQ(f.column(k作業対象).mid(1), (QStringList{"1", "1"}));
}

TEST(AddDialog, TheSourceSuggestsTheDictionary)
{
    struct Case {
        const char *name;
        QString dictionaryBefore, source, dictionaryAfter;
    };
    // Each case sets the dictionary box first and the source box second; setting the source is
    // what triggers the suggestion.
    const Case cases[] = {
        {"an empty box takes the source's path", QString(), QStringLiteral("/d/a/用語.txt"),
         QStringLiteral("/d/a/用語.qv5")},
        {"a blank box too", QStringLiteral("  "), QStringLiteral("/d/a/用語.XLS"), QStringLiteral("/d/a/用語.qv5")},
        {"a dictionary keeps its folder and takes the name", QStringLiteral("/out/old.qv5"),
         QStringLiteral("/d/a/new.xls"), QStringLiteral("/out/new.qv5")},
        {"a source of another kind changes nothing", QStringLiteral("/out/old.qv5"), QStringLiteral("/d/a/new.doc"),
         QStringLiteral("/out/old.qv5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AddFixture f;
        f.dialog.txtDicName->setText(c.dictionaryBefore);
        f.dialog.txtSrcName->setText(c.source);
        EXPECT_EQ(f.dialog.txtDicName->text(), c.dictionaryAfter);
    }
}

TEST(AddDialog, APatternAddsEveryMatchingSourceInNameOrder)
{
    AddFixture f;
    // ab.xlsx, d.txt and the folder folder.xls must not match *.XLS. The match ignores letter case
    // and sorts by name, so A.XLS comes first.
    for (const char *name : {"b.xls", "A.XLS", "c.xls", "d.txt", "ab.xlsx"}) f.touch(QString::fromLatin1(name));
    QDir().mkpath(f.sources + QStringLiteral("folder.xls"));
    QDir().mkpath(f.sources + QStringLiteral("out"));
    const QString out = f.sources + QStringLiteral("out/");
    f.add(f.sources + QStringLiteral("*.XLS"), out + QStringLiteral("any.qv5"));
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_TRUE(f.dialog.wildcardMode);
    EXPECT_EQ(f.column(kExcel辞書名),
              (QStringList{f.sources + QStringLiteral("A.XLS"), f.sources + QStringLiteral("b.xls"),
                           f.sources + QStringLiteral("c.xls")}));
    // Each match gets a dictionary named after its own file, placed in the dictionary box's
    // folder.
    EXPECT_EQ(f.column(kQV5辞書名), (QStringList{out + QStringLiteral("A.qv5"), out + QStringLiteral("b.qv5"),
                                                 out + QStringLiteral("c.qv5")}));
    EXPECT_EQ(f.column(k作業対象), (QStringList{"1", "1", "1"}));
    // After a pattern, the dictionary box itself shows the pattern form "*.qv5".
    EXPECT_EQ(f.dialog.txtDicName->text(), out + QStringLiteral("*.qv5"));
    // No test against rows already listed: the same press adds them again.
    f.dialog.cmdStart->click();
    // The three matches are added a second time: 3 + 3 rows.
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 6);
}

TEST(AddDialog, AFileWhoseNameHoldsAWildcardIsOneSource)
{
    AddFixture f;
    // A file literally named we*rd.xls exists, so the text names that one file and weXYrd.xls is
    // not added.
    f.touch(QStringLiteral("we*rd.xls"));
    f.touch(QStringLiteral("weXYrd.xls"));
    f.add(f.sources + QStringLiteral("we*rd.xls"), f.sources + QStringLiteral("dic.qv5"));
    EXPECT_FALSE(f.dialog.wildcardMode);
    EXPECT_EQ(f.column(kExcel辞書名), QStringList{f.sources + QStringLiteral("we*rd.xls")});
    EXPECT_EQ(f.column(kQV5辞書名), QStringList{f.sources + QStringLiteral("dic.qv5")});
}

TEST(AddDialog, TheSourceBrowseStartsInTheLastFolderAndRemembersIt)
{
    AddFixture f;
    Api_WriteIni(QStringLiteral("CRTDIC"), QStringLiteral("SRC_FILEPATH"), QStringLiteral("/earlier/"), kIni);
    f.dialog.txtDicName->setText(QStringLiteral("/out/old.qv5"));
    // The file dialog's answers are used in order; the first, nullopt, stands for a cancelled
    // dialog.
    f.fileDialog.answers = {std::nullopt, QStringLiteral("/d/src/用語.xls")};
    // Cancelled: nothing changes, nothing is said.
    f.dialog.Command1[0]->click();
    EXPECT_TRUE(f.dialog.txtSrcName->text().isEmpty());
    EXPECT_EQ(Api_GetIni(QStringLiteral("CRTDIC"), QStringLiteral("SRC_FILEPATH"), QString(), kIni),
              QStringLiteral("/earlier/"));
    f.dialog.Command1[0]->click();
    // Both presses opened the dialog; the second request starts in the remembered folder with the
    // book and text filters.
    ASSERT_EQ(f.fileDialog.requested.size(), 2u);
    host::FileRequest expected;
    expected.kind = host::FileRequest::Kind::Open;
    expected.filter = QStringLiteral("Microsoft Excelブック (*.xls)|*.xls|テキスト(タブﾞ区切り) (*.txt)|*.txt");
    expected.folder = QStringLiteral("/earlier/");
    EXPECT_EQ(f.fileDialog.requested[1], expected);
    EXPECT_EQ(f.dialog.txtSrcName->text(), QStringLiteral("/d/src/用語.xls"));
    // The dictionary keeps its folder /out/ and takes the chosen source's name.
    EXPECT_EQ(f.dialog.txtDicName->text(), QStringLiteral("/out/用語.qv5"));
    // The chosen source's folder is remembered, ending in "/".
    EXPECT_EQ(Api_GetIni(QStringLiteral("CRTDIC"), QStringLiteral("SRC_FILEPATH"), QString(), kIni),
              QStringLiteral("/d/src/"));
    EXPECT_TRUE(f.prompter.asked.empty());
}

// The source folder cannot be remembered when the configuration folder takes no more: told with the
// file and the reason, and the source chosen is taken.
TEST(AddDialog, ASourceFolderThatCannotBeRememberedIsToldAndTheSourceTaken)
{
    AddFixture f;
    Api_WriteIni(QStringLiteral("CRTDIC"), QStringLiteral("SRC_FILEPATH"), QStringLiteral("/earlier/"), kIni);
    f.fileDialog.answers = {QStringLiteral("/d/src/用語.xls")};
    {
        // A file size limit of 16 bytes makes writing the settings file fail with EFBIG; the limit
        // ends with this scope.
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        f.dialog.Command1[0]->click();
    }
    // A single message is shown, naming the settings file and the system's text for EFBIG.
    EXPECT_EQ(f.prompter.asked, std::vector<host::Message>{Api_IniFailureMessage(
                                    kIni, QString::fromLocal8Bit(std::strerror(EFBIG)))});
    EXPECT_EQ(f.dialog.txtSrcName->text(), QStringLiteral("/d/src/用語.xls"));
    // The failed write leaves the remembered folder as it was.
    EXPECT_EQ(Api_GetIni(QStringLiteral("CRTDIC"), QStringLiteral("SRC_FILEPATH"), QString(), kIni),
              QStringLiteral("/earlier/"));
}

TEST(AddDialog, TheDictionaryBrowseKeepsAPatternOfSources)
{
    AddFixture f;
    // The source box holds a pattern, so a chosen dictionary contributes only its folder, and the
    // box becomes "<folder>*.qv5".
    f.dialog.txtSrcName->setText(QStringLiteral("/d/src/*.xls"));
    f.dialog.txtDicName->setText(QStringLiteral("/out/old.qv5"));
    f.fileDialog.answers = {std::nullopt, QStringLiteral("/new/chosen.qv5")};
    f.dialog.Command1[1]->click();
    // The cancelled first request leaves the box unchanged.
    EXPECT_EQ(f.dialog.txtDicName->text(), QStringLiteral("/out/old.qv5"));
    f.dialog.Command1[1]->click();
    ASSERT_EQ(f.fileDialog.requested.size(), 2u);
    host::FileRequest expected;
    expected.kind = host::FileRequest::Kind::Save;
    expected.filter = QStringLiteral("QV5辞書ファイル(*.qv5)|*.qv5");
    // The save request starts from the dictionary box's current name.
    expected.fileName = QStringLiteral("/out/old.qv5");
    EXPECT_EQ(f.fileDialog.requested[1], expected);
    EXPECT_EQ(f.dialog.txtDicName->text(), QStringLiteral("/new/*.qv5"));
    // A single source takes the chosen name as it is.
    f.dialog.txtSrcName->setText(QStringLiteral("/d/src/one.xls"));
    f.fileDialog.answers = {QStringLiteral("/new/chosen.qv5")};
    f.dialog.Command1[1]->click();
    EXPECT_EQ(f.dialog.txtDicName->text(), QStringLiteral("/new/chosen.qv5"));
}

TEST(AddDialog, TheWindowsAddButtonShowsItOverTheList)
{
    RunFixture f;
    const QString source = f.text(QStringLiteral("words.txt"), runtest::cleanLines());
    int shown = 0;
    // The hook stands in for showing the dialog; it checks that the dialog's parent is the window,
    // then fills in a source and presses 追加.
    f.services.showAddDialog = [&](frmAddExcelFile &dialog) {
        ++shown;
        EXPECT_EQ(dialog.parentWidget(), &f.w());
        dialog.txtSrcName->setText(source);
        dialog.cmdStart->click();
        // The row appears while the dialog is still open, not only after it closes.
        EXPECT_EQ(f.w().vaSpread1.maxRows(), 1) << "the row is in the list at once";
    };
    f.w().cmdAdd->trigger();
    EXPECT_EQ(shown, 1);
    // The dictionary name comes from the source path with its last four characters replaced by
    // ".qv5".
    EXPECT_EQ(f.cell(kQV5辞書名, 1), source.chopped(4) + QStringLiteral(".qv5"));
}

}  // namespace
