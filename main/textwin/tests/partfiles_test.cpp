/*
 * Tests that Rich_DeleteParts removes from the work folder only the files its patterns match, and
 * reports success. Each table case fills a fresh Program's work folder, deletes with its patterns,
 * and compares the names left with the expected ones. Two more cases cover a folder that was never
 * made and a directory whose name matches a part pattern.
 */
#include "main/textwin/tests/textwin_fixture.h"

#include "main/textwin/partFiles.h"

namespace {

using namespace textwin_test;

struct PartCase {
    const char *name;
    QStringList patterns;
    QStringList before;
    QStringList after;
};

const QStringList kFolder = {u"Merge.rtf"_s, u"Work.rtf"_s, u"d1.rtf"_s, u"notes.txt"_s,
                             u"s2.sp1"_s,    u"s2.sp2"_s,   u"t3.rtf"_s, u"T4.RTF"_s};

TEST(RichDeleteParts, RemovesOnlyThePartsOfTheirPatterns)
{
    const PartCase cases[] = {
        {"a document's open or save removes the parts and Work.rtf, not Merge.rtf",
         Rich_DocumentPartPatterns(),
         kFolder,
         {u"Merge.rtf"_s, u"notes.txt"_s}},
        {"a term check keeps Work.rtf", Rich_PartPatterns(), kFolder, {u"Merge.rtf"_s, u"Work.rtf"_s, u"notes.txt"_s}},
        {"the window's unload removes Work.rtf alone",
         {u"Work.rtf"_s},
         kFolder,
         {u"Merge.rtf"_s, u"T4.RTF"_s, u"d1.rtf"_s, u"notes.txt"_s, u"s2.sp1"_s, u"s2.sp2"_s, u"t3.rtf"_s}},
        {"a folder without parts loses nothing", Rich_DocumentPartPatterns(), {u"Merge.rtf"_s}, {u"Merge.rtf"_s}},
    };
    for (const PartCase &c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        p.makeWorkFiles(c.before);
        EXPECT_TRUE(Rich_DeleteParts(p.workFolder(), c.patterns));
        QStringList after = p.workFiles();
        QStringList expected = c.after;
        // Both lists are sorted case-insensitively, so the order in which the folder lists its
        // files cannot fail the comparison.
        after.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(after, expected);
    }
}

TEST(RichDeleteParts, AMissingFolderHoldsNothing)
{
    Program p;
    EXPECT_TRUE(Rich_DeleteParts(p.workFolder(), Rich_DocumentPartPatterns()));
    // Deleting from a folder that does not exist still returns true; the folder tested is
    // Rich_WorkFolder's path without its trailing slash.
    EXPECT_EQ(Rich_WorkFolder(p.config), p.workFolder() + u'/');
}

TEST(RichDeleteParts, AFolderNamedLikeAPartStays)
{
    Program p;
    QDir().mkpath(p.workFolder() + u"/d9.rtf"_s);
    p.makeWorkFiles({u"d1.rtf"_s});
    EXPECT_TRUE(Rich_DeleteParts(p.workFolder(), Rich_PartPatterns()));
    // Only files are deleted: the directory d9.rtf survives while the file d1.rtf beside it goes.
    EXPECT_TRUE(QFileInfo(p.workFolder() + u"/d9.rtf"_s).isDir());
    EXPECT_FALSE(QFileInfo::exists(p.workFolder() + u"/d1.rtf"_s));
}

}  // namespace
