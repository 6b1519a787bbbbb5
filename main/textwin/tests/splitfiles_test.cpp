// The part files of the work folder: names, the input count, the later run's renaming and the lists.
#include "main/textwin/tests/split_fixture.h"

#include "platform/grid/gridmodel.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"

namespace {

using namespace split_test;

// Saves text as an RTF file through a rich text box, so that LoadFile in the tests reads back
// exactly this text; a failed save ends this helper with a fatal assertion.
void writeText(const QString &path, const QString &text)
{
    richtext::RichTextBox box;
    box.setText(text);
    ASSERT_TRUE(box.SaveFile(path));
}

TEST(SplitFiles, NamePartsByNumberWithoutLeadingZeros)
{
    // A folder with or without a trailing slash gives one separator, and part 10 is t10, not t010.
    EXPECT_EQ(Split_InputFile(u"/w"_s, 1), u"/w/d1.rtf"_s);
    EXPECT_EQ(Split_OutputFile(u"/w/"_s, 10), u"/w/t10.rtf"_s);
    EXPECT_EQ(Split_HitsFile(u"/w"_s, 2), u"/w/s2.sp1"_s);
    EXPECT_EQ(Split_TermsFile(u"/w"_s, 2), u"/w/s2.sp2"_s);
    EXPECT_EQ(Split_WorkFile(u"/w"_s), u"/w/Work.rtf"_s);
    EXPECT_EQ(Split_MergeFile(u"/w"_s), u"/w/Merge.rtf"_s);
}

TEST(SplitFiles, PromoteOutputsMakesTheLastRunsOutputsTheInputs)
{
    // Inputs d1 to d<parts> always exist; outputs exist only up to the number given.
    const struct {
        const char *name;
        int parts;
        int outputs;  // t1 .. t<outputs> exist
    } cases[] = {
        {"stopped after part 3 of 12", 12, 3},
        {"all 12 parts finished: t10 becomes d10", 12, 12},
        {"no outputs: the inputs stay", 4, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (int k = 1; k <= c.parts; ++k) writeText(Split_InputFile(dir.path(), k), u"input %1"_s.arg(k));
        for (int k = 1; k <= c.outputs; ++k) writeText(Split_OutputFile(dir.path(), k), u"output %1"_s.arg(k));
        // A file in the folder whose name matches no part pattern, which promotion must leave
        // alone.
        writeText(QDir(dir.path()).filePath(u"tools.rtf"_s), u"not a part"_s);

        // In the first case, d1 to d3 take the texts of t1 to t3 and d4 to d12 keep their own,
        // after which no t file remains.
        EXPECT_TRUE(Split_PromoteOutputs(dir.path()));
        for (int k = 1; k <= c.parts; ++k) {
            richtext::RichTextBox box;
            ASSERT_TRUE(box.LoadFile(Split_InputFile(dir.path(), k)));
            EXPECT_EQ(box.Text(), (k <= c.outputs ? u"output %1"_s : u"input %1"_s).arg(k)) << "part " << k;
            EXPECT_FALSE(QFile::exists(Split_OutputFile(dir.path(), k)));
        }
        EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(u"tools.rtf"_s)));
        // Promotion renames files but never adds or drops an input, so the count stays at parts.
        EXPECT_EQ(Split_CountInputs(dir.path()), c.parts);
    }
}

TEST(SplitFiles, PartTextPrefersTheOutput)
{
    QTemporaryDir dir;
    writeText(Split_InputFile(dir.path(), 1), u"in"_s);
    writeText(Split_InputFile(dir.path(), 2), u"in"_s);
    writeText(Split_OutputFile(dir.path(), 2), u"out"_s);
    // Part 1 has no output, so its input is used; part 2 has both, and the output wins.
    EXPECT_EQ(Split_PartText(dir.path(), 1), Split_InputFile(dir.path(), 1));
    EXPECT_EQ(Split_PartText(dir.path(), 2), Split_OutputFile(dir.path(), 2));
}

TEST(SplitFiles, CountInputsOfAMissingFolderIsZero)
{
    QTemporaryDir dir;
    EXPECT_EQ(Split_CountInputs(dir.filePath(u"none"_s)), 0);
    // A folder that does not exist has nothing to promote, and this still counts as success.
    EXPECT_TRUE(Split_PromoteOutputs(dir.filePath(u"none"_s)));
}

TEST(SplitFiles, WriteRtfReplacesTheTargetOrKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"d1.rtf"_s);
    richtext::RichTextBox box;
    box.setText(u"first"_s);
    ASSERT_TRUE(Split_WriteRtf(path, box));
    box.setText(u"second"_s);
    int turns = 0;
    // The callback runs at least once while the part is written.
    ASSERT_TRUE(Split_WriteRtf(path, box, [&turns] { ++turns; }));
    EXPECT_GT(turns, 0);
    // The file holds the box's RTF followed by CRLF, replacing the first text.
    EXPECT_EQ(testsupport::fileBytes(path), box.TextRTF() + "\r\n");
    EXPECT_FALSE(Split_WriteRtf(dir.filePath(u"none/d1.rtf"_s), box));
    // Only d1.rtf remains, hidden files included, so no partial or temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"d1.rtf"_s});
}

TEST(SplitFiles, APartTheDiskTakesOnlyInPartFailsAndKeepsTheOldPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"d1.rtf"_s);
    ASSERT_TRUE(testsupport::writeFile(path, "first"));
    richtext::RichTextBox part;
    // 12 KiB of text cannot fit under the 8 KiB limit, so the disk accepts only part of it.
    part.setText(QString(12 * 1024, u'x'));
    EXPECT_EQ(testsupport::runUnderFileSizeLimit(8 * 1024, [&] { return Split_WriteRtf(path, part) ? 1 : 0; }), 0)
        << "a cut-off part was reported as written";
    EXPECT_EQ(testsupport::fileBytes(path), "first");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"d1.rtf"_s});
}

TEST(SplitFiles, ListsComeBackFromTheirFilesAndADamagedFileChangesNothing)
{
    QTemporaryDir dir;
    grid::GridModel hits;
    HitListRow_SetUp(hits, DocWindow::Text);
    hits.setMaxRows(2);
    const ListCols c(hits);
    // Row 1 carries a term and row 2 a start position, so each column's value comes back in its
    // own row.
    hits.setValue(c[ListColumn::HitYougo], 1, u"電圧"_s);
    hits.setValue(c[ListColumn::KaishiIchi], 2, u"17"_s);
    ASSERT_TRUE(Split_SaveHits(hits, dir.path(), 3));

    grid::GridModel back;
    HitListRow_SetUp(back, DocWindow::Text);
    ASSERT_TRUE(Split_LoadHits(back, dir.path(), 3));
    EXPECT_EQ(back.maxRows(), 2);
    EXPECT_EQ(back.value(c[ListColumn::HitYougo], 1), u"電圧"_s);
    EXPECT_EQ(back.value(c[ListColumn::KaishiIchi], 2), u"17"_s);

    // The used-term list's file is no occurrence list.
    grid::GridModel terms;
    TermListRow_SetUp(terms);
    ASSERT_TRUE(Split_SaveTerms(terms, dir.path(), 3));
    QFile::remove(Split_HitsFile(dir.path(), 3));
    // Under the hits name there now sits a used-term file; loading must reject it and leave back
    // at its two rows.
    QFile::copy(Split_TermsFile(dir.path(), 3), Split_HitsFile(dir.path(), 3));
    EXPECT_FALSE(Split_LoadHits(back, dir.path(), 3));
    EXPECT_EQ(back.maxRows(), 2);
}

}  // namespace
