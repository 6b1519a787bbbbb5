// The name checks of a build-list row and the names of the work files.

#include "tools/dictbuild/sourceNames.h"
#include "tools/dictbuild/tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary folder holding the files and the folder that the cases name.
class RowNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.path() + u'/';
        // a*b.xls has a literal star in its name, and folder.xls below is a directory with a
        // source's extension.
        for (const char *name : {"words.xls", "UPPER.XLS", "text.txt", "notes.doc", "a*b.xls"})
            dictbuildtest::writeFile(folder + QString::fromUtf8(name), "x");
        QDir(folder).mkdir(QStringLiteral("folder.xls"));
    }
    QTemporaryDir dir;
    QString folder;
};

// IsSrcNameOk is expected to accept only an existing regular file with a .xls or .txt extension in
// any case, taking the name literally: no wildcard matching and no case folding of the stem.
TEST_F(RowNames, SourceNames)
{
    struct Case {
        const char *name;
        QString path;
        bool ok;
    };
    const Case cases[] = {
        {"an existing book", folder + QStringLiteral("words.xls"), true},
        {"extension in capitals", folder + QStringLiteral("UPPER.XLS"), true},
        {"an existing text", folder + QStringLiteral("text.txt"), true},
        {"another extension", folder + QStringLiteral("notes.doc"), false},
        {"a missing book", folder + QStringLiteral("none.xls"), false},
        {"other letters name another file", folder + QStringLiteral("WORDS.xls"), false},
        {"a wildcard matches nothing", folder + QStringLiteral("w*.xls"), false},
        {"a star that is part of the name", folder + QStringLiteral("a*b.xls"), true},
        {"a folder is no source", folder + QStringLiteral("folder.xls"), false},
        {"empty", QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSrcNameOk(c.path), c.ok);
    }
}

// IsDicNameOk needs a .qv5 extension in any case and an existing parent folder; the dictionary
// itself need not exist, and a bare name with no folder is refused.
TEST_F(RowNames, DictionaryNames)
{
    struct Case {
        const char *name;
        QString path;
        bool ok;
    };
    const Case cases[] = {
        {"a new dictionary in an existing folder", folder + QStringLiteral("new.qv5"), true},
        {"extension in capitals", folder + QStringLiteral("NEW.QV5"), true},
        {"a missing folder", folder + QStringLiteral("none/new.qv5"), false},
        {"another extension", folder + QStringLiteral("new.qv4"), false},
        {"blanks only", QStringLiteral("   "), false},
        {"no folder at all", QStringLiteral("new.qv5"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDicNameOk(c.path), c.ok);
    }
}

// CheckRowNames returns an empty string when both names pass, and otherwise one message; when both
// fail, the source's message is the one returned.
TEST_F(RowNames, RowCheckReportsTheSourceFirst)
{
    struct Case {
        const char *name;
        QString source, dictionary;
        QString message;
    };
    const Case cases[] = {
        {"both bad: the source is named", folder + QStringLiteral("notes.doc"), QString(),
         QStringLiteral("Excel辞書名が不正です。")},
        {"bad dictionary", folder + QStringLiteral("words.xls"), folder + QStringLiteral("x.txt"),
         QStringLiteral("QV5辞書名が不正です。")},
        {"both good, extensions in capitals", folder + QStringLiteral("UPPER.XLS"), folder + QStringLiteral("D.QV5"),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckRowNames(c.source, c.dictionary), c.message);
    }
}

// The work files sit in the work folder as "_" + stem + "-" + tag, and the tag tells apart sources
// that share a stem but differ in folder or extension. The same source always gives the same file.
TEST(WorkFiles, SourcesOfOneNameGetTheirOwnFiles)
{
    const QString work = QStringLiteral("/data/temp/");
    const QString text = WorkTextPath(work, QStringLiteral("/a/words.xls"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("/data/temp/_words-"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".txt")));
    EXPECT_EQ(text, WorkTextPath(work, QStringLiteral("/a/words.xls"))) << "the same source, the same file";
    EXPECT_NE(text, WorkTextPath(work, QStringLiteral("/b/words.xls"))) << "another folder";
    EXPECT_NE(text, WorkTextPath(work, QStringLiteral("/a/words.txt"))) << "a text of the same name";
    const QString copy = WorkCopyPath(work, QStringLiteral("/a/words.xls"));
    // chopped(4) drops ".xls" and ".txt", so the copy and the text differ only in their extension.
    EXPECT_EQ(copy.chopped(4), text.chopped(4));
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".xls")));
}

TEST(WorkFiles, ALongNameIsCutToFitTheFileSystem)
{
    // 81 Japanese characters: 243 bytes, 247 with ".xls"; "_", the tag and the extension would pass 255.
    const QString stem = QString(80, QChar(u'語')) + QChar(0x20B9F);  // the last one outside the BMP
    // stem2 differs from stem only in its last character. Both are cut alike, so only the tag can
    // keep their work files apart.
    const QString stem2 = QString(80, QChar(u'語')) + u'字';
    for (const QString &name : {stem, stem2}) {
        SCOPED_TRACE(name.size());
        const QString copy =
            WorkCopyPath(QStringLiteral("/data/temp/"), QStringLiteral("/a/") + name + QStringLiteral(".xls"));
        // The check applies to the file name alone, the part after the last slash.
        const QString file = copy.mid(copy.lastIndexOf(u'/') + 1);
        // QFile::encodeName gives the bytes the file system stores, and a name may hold at most
        // 255 of them.
        EXPECT_LE(QFile::encodeName(file).size(), 255);
        // At least 77 of the 80 leading 語 are expected to survive the cut, right after the "_".
        EXPECT_TRUE(file.startsWith(u'_' + QString(77, QChar(u'語')))) << file.toStdString();
        EXPECT_FALSE(file.contains(QChar(QChar::ReplacementCharacter)));
        // If the encoding round-trips, the cut fell between whole characters and split neither a
        // UTF-8 sequence nor a surrogate pair.
        EXPECT_TRUE(QString::fromUtf8(QFile::encodeName(file)) == file) << "cut between characters";
    }
    EXPECT_NE(WorkTextPath(QStringLiteral("/t/"), QStringLiteral("/a/") + stem + QStringLiteral(".txt")),
              WorkTextPath(QStringLiteral("/t/"), QStringLiteral("/a/") + stem2 + QStringLiteral(".txt")))
        << "two names cut alike keep their own files";
    // "/t/" is three characters, so mid(3, 7) is the start of the file name: "_short-" with the
    // stem whole.
    EXPECT_EQ(WorkTextPath(QStringLiteral("/t/"), QStringLiteral("/a/short.txt")).mid(3, 7), QStringLiteral("_short-"))
        << "a short name is not cut";
}

}  // namespace
