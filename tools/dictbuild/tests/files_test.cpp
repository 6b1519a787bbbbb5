// The command line's source, the work folder and its emptying.

#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/tests/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// CmdLineSource is expected to return a source only when an argument starts with /fn: in any case
// and names an existing .xls or .txt file, matched letter for letter, with the path returned as
// the arguments wrote it.
TEST(CmdLine, TakesAnExistingSourceAfterFn)
{
    QTemporaryDir dir;
    // The trailing slash lets each file name be appended directly.
    const QString folder = dir.path() + u'/';
    // The name Words.XLS is written in capitals so that the words.xls case below names a file that
    // is not there.
    for (const char *name : {"Words.XLS", "my words.txt", "notes.doc"})
        dictbuildtest::writeFile(folder + QString::fromUtf8(name), "x");
    struct Case {
        const char *name;
        QStringList arguments;
        // std::nullopt in a case means no source is expected.
        std::optional<QString> source;
    };
    // In the blanks case, the arguments "/fn:<folder>my" and "words.txt" are expected to come back
    // joined by one space as "<folder>my words.txt".
    const Case cases[] = {
        {"no /fn:", {folder + QStringLiteral("Words.XLS")}, std::nullopt},
        {"an existing book, path kept as given",
         {QStringLiteral("/fn:") + folder + QStringLiteral("Words.XLS")},
         folder + QStringLiteral("Words.XLS")},
        {"/FN: in capitals",
         {QStringLiteral("/FN:") + folder + QStringLiteral("Words.XLS")},
         folder + QStringLiteral("Words.XLS")},
        {"blanks in the path, split into two arguments",
         {QStringLiteral("/fn:") + folder + QStringLiteral("my"), QStringLiteral("words.txt")},
         folder + QStringLiteral("my words.txt")},
        {"other arguments before /fn:",
         {QStringLiteral("-x"), QStringLiteral("/fn:") + folder + QStringLiteral("Words.XLS")},
         folder + QStringLiteral("Words.XLS")},
        {"a .doc", {QStringLiteral("/fn:") + folder + QStringLiteral("notes.doc")}, std::nullopt},
        {"a missing book", {QStringLiteral("/fn:") + folder + QStringLiteral("none.xls")}, std::nullopt},
        {"the lower-cased name is another file",
         {QStringLiteral("/fn:") + folder + QStringLiteral("words.xls")},
         std::nullopt},
        {"nothing after /fn:", {QStringLiteral("/fn:")}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CmdLineSource(c.arguments), c.source);
    }
    // Only the extension changes to .qv5, in any case of the old one: "/a/Words.XLS" gives
    // "/a/Words.qv5", keeping the folder and the stem's capitals.
    EXPECT_EQ(DictionaryOfSource(QStringLiteral("/a/Words.XLS")), QStringLiteral("/a/Words.qv5"));
    EXPECT_EQ(DictionaryOfSource(QStringLiteral("/a/b.txt")), QStringLiteral("/a/b.qv5"));
}

TEST(WorkFolder, EmptyingDeletesFilesKeepsFoldersAndFollowsNoLink)
{
    QTemporaryDir dir;
    // The temp folder does not exist yet, so the first PrepareWorkFolder creates it and the second
    // finds it.
    const QString work = dir.path() + QStringLiteral("/temp/");
    ASSERT_TRUE(PrepareWorkFolder(work));
    EXPECT_TRUE(PrepareWorkFolder(work)) << "an existing folder stays";
    // The outside folder is the target of both links, and keep.txt's bytes show whether emptying
    // reached through a link.
    const QString outside = dir.path() + QStringLiteral("/outside/");
    QDir().mkpath(outside);
    dictbuildtest::writeFile(outside + QStringLiteral("keep.txt"), "keep");
    dictbuildtest::writeFile(work + QStringLiteral("_a.txt"), "a");
    dictbuildtest::writeFile(work + QStringLiteral(".hidden"), "h");
    dictbuildtest::writeFile(work + QStringLiteral("readonly.qv5"), "r");
    // A read-only file is expected to be deleted all the same.
    QFile::setPermissions(work + QStringLiteral("readonly.qv5"), QFile::ReadOwner);
    QDir().mkpath(work + QStringLiteral("sub"));
    dictbuildtest::writeFile(work + QStringLiteral("sub/inner.txt"), "i");
    ASSERT_TRUE(QFile::link(outside, work + QStringLiteral("linked-folder")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("keep.txt"), work + QStringLiteral("linked-file")));

    // A result of 0 is expected, with every file, hidden file and link gone and only the subfolder
    // left, since the listing asks for hidden and system entries as well.
    EXPECT_EQ(EmptyWorkFolder(work), 0);
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("sub/inner.txt"))) << "subfolders are not entered";
    EXPECT_EQ(dictbuildtest::fileBytes(outside + QStringLiteral("keep.txt")), QByteArray("keep"))
        << "links are removed, never followed";

    // A work folder that is itself a link is left alone.
    const QString linkedWork = dir.path() + QStringLiteral("/linked-temp");
    // The work folder here is a link to the outside folder: emptying returns 0, yet keep.txt must
    // still be there.
    ASSERT_TRUE(QFile::link(outside, linkedWork));
    EXPECT_EQ(EmptyWorkFolder(linkedWork + u'/'), 0);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("keep.txt")));
}

}  // namespace
