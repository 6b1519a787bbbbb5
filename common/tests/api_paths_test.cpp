/*
 * Tests the path and text helpers: filling a '?' mark in a template, taking a file from a window
 * caption, cutting a path to its folder, checking a dictionary path, and finding and preparing the
 * data folder from INSTPATH and TMPPATH. The plain TEST cases need no files. The ApiFolders cases
 * build files, folders and a symbolic link under the fixture's root, then check both each result
 * and that reading the configuration leaves it unchanged.
 */
#include "common/tests/api_fixture.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// Only the first '?' is replaced, and the inserted value is not scanned again, so a value of '?'
// stays as text. A template with no mark gives a null string rather than the template.
TEST(ApiFillMark, ReplacesTheFirstMarkOnly)
{
    struct Case {
        const char *name;
        QString templ;
        QString value;
        QString expected;
    };
    const Case cases[] = {
        {"first of two marks", u"?年?月"_qs, u"2024"_qs, u"2024年?月"_qs},
        {"chained fills", Api_FillMark(u"?年?月"_qs, u"2024"_qs), u"5"_qs, u"2024年5月"_qs},
        {"mark at the end", u"件数：?"_qs, u"12"_qs, u"件数：12"_qs},
        {"value holding a mark", u"a?b"_qs, u"?"_qs, u"a?b"_qs},
        {"no mark gives nothing", u"件数"_qs, u"12"_qs, QString()},
        {"empty value", u"[?]"_qs, QString(), u"[]"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_FillMark(c.templ, c.value), c.expected);
    }
}

// The result starts after the first '(' and drops the final character, whatever it is. So a
// caption without '(' loses its last character, and one ending in '(' gives an empty string.
TEST(ApiCaptionFile, TakesTheTextBetweenTheFirstParenthesisAndTheLastCharacter)
{
    struct Case {
        const char *name;
        QString caption;
        QString file;
    };
    const Case cases[] = {
        {"blank list", u"QV5辞書作成(新規)"_qs, u"新規"_qs},
        {"a path", u"QV5辞書作成(/home/a/list.ss0)"_qs, u"/home/a/list.ss0"_qs},
        {"a path holding parentheses: the first one counts", u"QV5辞書作成(/home/a (2)/l.ss0)"_qs,
         u"/home/a (2)/l.ss0"_qs},
        {"no parenthesis: the caption less its last character", u"QV5辞書作成"_qs, u"QV5辞書作"_qs},
        {"ends in its first parenthesis", u"QV5辞書作成("_qs, QString()},
        {"empty caption", QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_CaptionFile(c.caption), c.file);
    }
}

// Only '/' separates folders, and the result keeps the slash: "/x" gives "/", a path ending in '/'
// is unchanged, and a bare name gives a null string.
TEST(ApiGetFolder, KeepsThePathUpToItsLastSlash)
{
    struct Case {
        const char *name;
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {"file in a folder", u"/opt/termaqv5/Kd4Result"_qs, u"/opt/termaqv5/"_qs},
        {"bare file name", u"Kd4Result"_qs, QString()},
        {"folder with closing slash", u"/a/b/"_qs, u"/a/b/"_qs},
        {"root", u"/x"_qs, u"/"_qs},
        {"Japanese names", u"/home/u/辞書/電気.qv5"_qs, u"/home/u/辞書/"_qs},
        {"a backslash is part of a name here", u"/a/b\\c"_qs, u"/a/"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_GetFolder(c.path), c.expected);
    }
}

// A dictionary path must name an existing regular file, directly or through a symbolic link, with
// .qv5 in any case. Wildcards are taken literally and a trailing blank is kept, so those paths
// fail.
TEST_F(ApiFolders, DictionaryPathCheck)
{
    const QString dir = root.filePath(u"dic"_qs);
    writeFile(dir + u"/電気.qv5"_qs, "x");
    writeFile(dir + u"/X.QV5"_qs, "x");
    writeFile(dir + u"/x.txt"_qs, "x");
    QDir().mkpath(dir + u"/folder.qv5"_qs);
    // symlink returns 0 on success; the ASSERT stops here, because the link case depends on it.
    ASSERT_EQ(symlink((dir + u"/電気.qv5"_qs).toUtf8().constData(), (dir + u"/link.qv5"_qs).toUtf8().constData()), 0);

    struct Case {
        const char *name;
        QString path;
        bool ok;
    };
    const Case cases[] = {
        {"existing dictionary", dir + u"/電気.qv5"_qs, true},
        {"extension in capitals", dir + u"/X.QV5"_qs, true},
        {"link to a dictionary", dir + u"/link.qv5"_qs, true},
        {"empty", QString(), false},
        {"blanks only", u"   "_qs, false},
        {"other extension", dir + u"/x.txt"_qs, false},
        {"missing file", dir + u"/missing.qv5"_qs, false},
        {"a folder is no dictionary", dir + u"/folder.qv5"_qs, false},
        {"wildcards match nothing", dir + u"/*.qv5"_qs, false},
        {"single-character wildcard", dir + u"/?.qv5"_qs, false},
        {"blank after the extension", dir + u"/電気.qv5 "_qs, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_IsDicPathOk(c.path), c.ok);
    }
}

// With no file or an empty INSTPATH, the default folder is used. The section is found whether it
// is written PATH or Path, and reading never changes the file text.
TEST_F(ApiFolders, DataFolderIsInstPathOrTheDefaultAndReadingWritesNothing)
{
    EXPECT_EQ(Api_DataFolder(), dataFolder());
    EXPECT_FALSE(QFileInfo::exists(ini())) << "finding the data folder must not create the file";

    writeIni(u"[PATH]\nINSTPATH=\n"_qs);
    EXPECT_EQ(Api_DataFolder(), dataFolder()) << "an empty value means the default";

    const QString own = root.filePath(u"作業"_qs);
    writeIni(u"[Path]\nINSTPATH="_qs + own + u'\n');
    EXPECT_EQ(Api_DataFolder(), own);
    EXPECT_EQ(iniText(), u"[Path]\nINSTPATH="_qs + own + u'\n');
}

// Preparing makes the data folder and its TMP subfolder. It copies kikaku.txt from the install
// folder only when the data folder has none, so the second call keeps "mine".
TEST_F(ApiFolders, PreparingTheDataFolderCopiesKikakuOnlyWhenItHasNone)
{
    const QString install = root.filePath(u"install"_qs);
    const QByteArray installed = "JIS_C,\x93\x64\x8b\x43\r\n";  // CP932 text, copied byte for byte
    writeFile(install + u"/kikaku.txt"_qs, installed);

    ASSERT_TRUE(Api_PrepareDataFolder(install));
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_TRUE(QFileInfo(dataFolder() + u"/TMP"_qs).isDir());
    QFile copy(dataFolder() + u"/kikaku.txt"_qs);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), installed);
    // Closed so it can be reopened below to read the file after the second call.
    copy.close();
    EXPECT_FALSE(QFileInfo::exists(ini())) << "preparing the folder does not touch the configuration";

    // The user's own list stays.
    writeFile(dataFolder() + u"/kikaku.txt"_qs, "mine");
    ASSERT_TRUE(Api_PrepareDataFolder(install));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("mine"));
}

// Both folders named in the file are made, TMPPATH outside the data folder, and the default data
// folder is not created.
TEST_F(ApiFolders, PreparingFollowsInstPathAndTmpPath)
{
    const QString own = root.filePath(u"own"_qs);
    const QString temp = root.filePath(u"tmp-elsewhere"_qs);
    writeIni(u"[PATH]\nINSTPATH="_qs + own + u"\nTMPPATH="_qs + temp + u'\n');
    const QString install = root.filePath(u"install"_qs);
    QDir().mkpath(install);  // an install folder without kikaku.txt: nothing to copy, no failure
    EXPECT_TRUE(Api_PrepareDataFolder(install));
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_FALSE(QFileInfo::exists(own + u"/kikaku.txt"_qs));
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

// INSTPATH points below a regular file, so the folder cannot be made and preparing reports false.
TEST_F(ApiFolders, PreparingFailsWhenTheDataFolderCannotBeMade)
{
    const QString blocked = root.filePath(u"file"_qs);
    writeFile(blocked, "x");
    writeIni(u"[PATH]\nINSTPATH="_qs + blocked + u"/data\n"_qs);
    EXPECT_FALSE(Api_PrepareDataFolder(root.filePath(u"install"_qs)));
}

TEST(ApiProgramFolder, IsTheTestProgramsFolderWithASlash)
{
    const QString folder = Api_ProgramFolder();
    EXPECT_TRUE(folder.endsWith(u'/'));
    // The test executable lives in that folder, so appending its name must give an executable
    // file.
    EXPECT_TRUE(QFileInfo(folder + u"common_api_tests"_qs).isExecutable());
}

}  // namespace
