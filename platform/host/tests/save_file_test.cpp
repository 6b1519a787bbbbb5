/*
 * Tests the suite's whole-file save, copy and stale-temporary sweep through host::saveWhole and
 * host::copyWhole. Each test makes a fresh QTemporaryDir, writes an old file with put, saves over
 * it, then checks the bytes with contentOf and the folder listing with namesIn, which shows that
 * no temporary file stayed. saveWhole returns no value when the file is in place and the failure's
 * text otherwise. The disk-full cases run their save inside runUnderFileSizeLimit, and the lambda
 * reports its outcome as a small int code that the test checks afterwards.
 */
#include "platform/host/save_file.h"

#include "testsupport/base/killed_writer.h"
#include "testsupport/base/unwritable.h"
#include "testsupport/file_size_limit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// An unopenable file reads as "<unreadable>", so a comparison fails visibly instead of matching an
// expected empty content.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper returns only from put; the failure is still recorded against the
// calling test.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList namesIn(const QString &folder)
{
    // Hidden and System are listed so that the dot-named temporary files show up, and the names
    // are sorted so the list compares equal to a sorted QStringList.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(SaveWhole, ANewVersionReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"一覧.lst"_qs);
    put(path, "old");
    // 0640 differs from what a common umask gives a new file, so the later check tells the old
    // file's mode from a fresh default.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_FALSE(host::saveWhole(path, "new content"));
    EXPECT_EQ(contentOf(path), QByteArray("new content"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask 07777 drops the file-type bits of st_mode and leaves only the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), QStringList{u"一覧.lst"_qs});
}

TEST(SaveWhole, AReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list"_qs);
    put(path, "old");
    // When held() is false nothing can take write access away here, so the test is skipped;
    // refusal() is the errno the expected reason is built from.
    const testsupport::Unwritable readOnly(QFile::encodeName(path).toStdString());
    if (!readOnly.held()) GTEST_SKIP() << "nothing takes write access away from this process here";
    EXPECT_EQ(host::saveWhole(path, "new"), QString::fromLocal8Bit(std::strerror(readOnly.refusal())));
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{u"list"_qs});
}

// The sizes: one that the toolkit's write buffer takes whole (its failed flush went unseen) and one
// that it passes on at once.
TEST(SaveWhole, AWriteTheDiskRefusesTellsTheReasonAndKeepsTheOldFile)
{
    struct Case {
        const char *name;
        qsizetype size;
    };
    const Case cases[] = {{"smaller than a write buffer", 12 * 1024}, {"larger than a write buffer", 40 * 1024}};
    // EFBIG is the errno a write past the process's file-size limit fails with.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"list"_qs);
        put(path, "old");
        const QByteArray bytes(c.size, 'x');
        // Both sizes pass the 8 KiB limit: 12 KiB and 40 KiB each cross it partway through the
        // save.
        const int code = testsupport::runUnderFileSizeLimit(8 * 1024, [&] {
            const std::optional<QString> failure = host::saveWhole(path, bytes);
            // 0 means the expected reason came back, 1 means the save claimed success, and 2 means
            // some other reason.
            return !failure ? 1 : *failure == reason ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << "1: reported as saved, 2: another reason";
        EXPECT_EQ(contentOf(path), QByteArray("old"));
        EXPECT_EQ(namesIn(dir.path()), QStringList{u"list"_qs}) << "no temporary file is left";
    }
}

// A file written in pieces: while it is written, and when its writer goes without committing (given
// up) or a piece fails (the disk full after the first pieces), the old file stays as it was and no
// temporary file is left; a commit puts every piece in place.
TEST(SaveWhole, AFileWrittenInPiecesIsInPlaceOnlyWhenCommitted)
{
    struct Case {
        const char *name;
        bool commit;
        bool diskFull;
        int error;  // what the commit reports
    };
    // Only the disk-full case expects commit() to return the error of the piece that failed
    // (EFBIG); the others expect 0.
    const Case cases[] = {
        {"committed", true, false, 0},
        {"given up before the commit", false, false, 0},
        {"a piece the disk refuses", true, true, EFBIG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"s1.sp1"_qs);
        put(path, "old");
        const std::string piece(16 * 1024, 'x');
        // With four 16 KiB pieces under a 40 KiB limit, 32 KiB fit and the third piece crosses the
        // limit, so the writer fails and removes its temporary file before the folder is listed.
        const int code = testsupport::runUnderFileSizeLimit(c.diskFull ? 40 * 1024 : RLIM_INFINITY, [&] {
            host::WholeFileWriter writer(host::fileSystemPath(path));
            for (int i = 0; i < 4; ++i) writer.write(piece);
            if (contentOf(path) != QByteArray("old")) return 10;
            // The old file and the new one beside it; a refused piece removed the new one at once.
            if (namesIn(dir.path()).size() != (c.diskFull ? 1 : 2)) return 11;
            if (!c.commit) return 0;
            return writer.commit() == c.error ? 0 : 12;
        });
        EXPECT_EQ(code, 0) << "10: the old file changed, 11: the temporary file, 12: another error";
        // A commit that succeeds leaves 4 × 16 KiB = 64 KiB of 'x'.
        EXPECT_EQ(contentOf(path), c.commit && !c.diskFull ? QByteArray::fromStdString(std::string(64 * 1024, 'x'))
                                                           : QByteArray("old"));
        EXPECT_EQ(namesIn(dir.path()), QStringList{u"s1.sp1"_qs});
    }
}

TEST(SaveWhole, ALinkIsFollowedOrReplacedAsAsked)
{
    struct Case {
        const char *name;
        host::Links links;
        bool linkStays;
    };
    // Follow writes through the link to the file it names; Replace puts a regular file where the
    // link was.
    const Case cases[] = {{"followed", host::Links::Follow, true}, {"replaced", host::Links::Replace, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(u"elsewhere"_qs), link = dir.filePath(u"report.tb2"_qs);
        put(elsewhere, "kept?");
        ASSERT_TRUE(QFile::link(elsewhere, link));
        EXPECT_FALSE(host::saveWhole(link, "report", c.links));
        EXPECT_EQ(QFileInfo(link).isSymLink(), c.linkStays);
        EXPECT_EQ(contentOf(link), QByteArray("report"));
        // The linked-to file gets the new text only when the link was followed.
        EXPECT_EQ(contentOf(elsewhere), c.linkStays ? QByteArray("report") : QByteArray("kept?"));
    }
}

TEST(SaveWhole, AFileWhoseNameFillsTheLimitIsSaved)
{
    QTemporaryDir dir;
    // 81 characters of three UTF-8 bytes each make 243 bytes, and ".ss1" brings the name to 247,
    // leaving the temporary file's longer hidden name to be cut.
    const QString path = dir.filePath(QString(81, QChar(0x96FB)) + u".ss1"_qs);  // 247 bytes
    EXPECT_FALSE(host::saveWhole(path, "list"));
    EXPECT_EQ(contentOf(path), QByteArray("list"));
    // A single name shows that the cut temporary file was renamed and no leftover remains.
    EXPECT_EQ(namesIn(dir.path()).size(), 1);
}

TEST(SaveWhole, CopyWholeCopiesOrTellsWhy)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"kikaku.txt"_qs), target = dir.filePath(u"copy.txt"_qs);
    put(source, "JIS Z 8301");
    EXPECT_FALSE(host::copyWhole(source, target));
    EXPECT_EQ(contentOf(target), QByteArray("JIS Z 8301"));
    // A missing source gives a reason and leaves the earlier copy's content as it was.
    EXPECT_TRUE(host::copyWhole(dir.filePath(u"missing"_qs), target));
    EXPECT_EQ(contentOf(target), QByteArray("JIS Z 8301"));
}

// What a killed save left goes at the next save into its folder, whatever file that save writes; the
// user's own hidden files there stay, whatever their names look like.
TEST(StaleTemporaries, TheFirstSaveIntoAFolderRemovesThoseOfAGoneWriterAndNothingOfTheUsers)
{
    QTemporaryDir dir;
    const auto ours = [](const char *file, pid_t pid) {
        return QString::fromStdString(host::temporaryNameFor(file, pid, "k3x9"));
    };
    // An ended process's pid marks a gone writer; the parent's pid marks one still running, whose
    // file must stay.
    const QString gone = ours("詳細.htm", testsupport::endedProcess());
    const QString running = ours("一覧.lst", ::getppid());
    put(dir.filePath(gone), "half a page");
    // A log beside a gone writer's temporary file goes with it.
    put(dir.filePath(gone + u"-wal"_qs), "its log");
    put(dir.filePath(running), "half a list");
    // These names resemble temporaries closely, and one carries the live parent's pid, yet none is
    // of the suite's form.
    const QStringList users = {
        u".budget-2025-v2.tmp"_qs,           u".report.2024-final.tmp"_qs, u".notes.123-abc.tmp"_qs,
        u".notes.123-abc.tmp-wal"_qs,        u".backup-20240101-1.tmp"_qs, u".my draft.99999-v2.tmp"_qs,
        u".old.%1-k.tmp"_qs.arg(::getppid())};
    for (const QString &name : users) {
        put(dir.filePath(name), "the user's");
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Dating them 30 years back shows that age alone never makes a user's file removable.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addYears(-30), QFileDevice::FileModificationTime));
    }
    // Saving an unrelated file into the folder is enough to trigger the sweep there.
    EXPECT_FALSE(host::saveWhole(dir.filePath(u"MedDRA.txt"_qs), "word"));
    QStringList expected = users;
    // Only the gone writer's file and its log are missing from the expected list.
    expected << running << u"MedDRA.txt"_qs;
    expected.sort();
    EXPECT_EQ(namesIn(dir.path()), expected);
    for (const QString &name : users)
        EXPECT_EQ(contentOf(dir.filePath(name)), QByteArray("the user's")) << name.toStdString();
}

}  // namespace
