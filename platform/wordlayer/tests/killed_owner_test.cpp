// A program killed while the office suite converts a document for it: the converter ran on to its end
// with nobody waiting for it, and the folders of the conversion (one of them holding a converted copy of
// the user's document) stayed in the temporary folder for good. Now the converter's guard ends the
// converter within seconds and removes the folders, and what a killed program left otherwise is removed
// by the sweep of the next start, which touches nothing but the marked folders of programs that are gone.

#include "platform/host/process_group.h"
#include "platform/host/temporary_files.h"
#include "platform/wordlayer/conversion_folder.h"

#include "testsupport/base/fake_office.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The parent and the process group of a process, from /proc/<pid>/stat ("pid (name) S ppid pgrp ...").
struct Lineage {
    long parent = 0;
    long group = 0;
};

Lineage lineageOf(long pid)
{
    const std::optional<std::string> stat = testsupport::readBytes("/proc/" + std::to_string(pid) + "/stat");
    Lineage lineage;
    if (!stat) return lineage;
    std::istringstream fields(stat->substr(stat->rfind(')') + 1));
    char state = 0;
    fields >> state >> lineage.parent >> lineage.group;
    return lineage;
}

std::set<std::string> conversionFolders(const testsupport::RedirectedTemp &temp)
{
    std::set<std::string> folders;
    for (const std::string &name : temp.left())
        if (name.starts_with("termaqv5-conversion-")) folders.insert(name);
    return folders;
}

// A program that made a conversion folder, and its path.
struct FolderMaker {
    QProcess process;
    fs::path folder;

    FolderMaker()
    {
        process.start(QStringLiteral(CONVERSION_VICTIM), {QStringLiteral("--folder")});
        if (process.waitForReadyRead(10000)) folder = process.readLine().trimmed().toStdString();
    }
    ~FolderMaker() { killed(); }
    void killed()
    {
        process.kill();
        process.waitForFinished();
    }
};

void writeMark(const fs::path &folder, const std::string &text)
{
    fs::create_directory(folder);
    std::ofstream(folder / ".termaqv5-conversion") << text;
}

}  // namespace

TEST(KilledOwner, TheGuardEndsTheConverterAndRemovesTheFolders)
{
    const struct {
        const char *name;
        testsupport::FakeOfficeOptions office;
    } cases[] = {
        {"a converter that ends on SIGTERM", {}},
        {"a converter deaf to SIGTERM", {.ignoresTerm = true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir documents;
        const QString doc = documents.filePath(QStringLiteral("a.doc"));
        testsupport::writeBytes(doc.toStdString(), "old");
        testsupport::FakeOffice office(c.office);
        testsupport::RedirectedTemp temp;

        QProcess owner;
        owner.start(QStringLiteral(CONVERSION_VICTIM), {QString::fromStdString(office.program()), doc});
        ASSERT_TRUE(owner.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return office.converterStarted(); }, 10000));
        // The launcher leads the converter's group; its parent runs the conversion for the owner.
        const long converterGroup = lineageOf(office.converterPid()).group;
        const long runner = lineageOf(converterGroup).parent;
        ASSERT_GT(converterGroup, 0);
        EXPECT_EQ(conversionFolders(temp).size(), 2u) << "the converter's folder and the one of its result";

        owner.kill();
        ASSERT_TRUE(owner.waitForFinished());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !host::processGroupAlive(converterGroup) && !host::processGroupAlive(runner);
        }, 5000)) << "the converter outlives the program it converted for";
        EXPECT_FALSE(office.converterRunning());
        EXPECT_TRUE(QTest::qWaitFor([&] { return temp.left().empty(); }, 5000)) << "the conversion's folders are left";
        EXPECT_FALSE(office.socketLeft());
    }
}

TEST(ConversionFolders, TheSweepRemovesOnlyTheFoldersOfGonePrograms)
{
    testsupport::RedirectedTemp temp;
    const fs::path tempFolder = temp.path();

    FolderMaker killed;
    ASSERT_FALSE(killed.folder.empty());
    killed.killed();
    FolderMaker running;
    ASSERT_FALSE(running.folder.empty());
    const fs::path own = wordlayer::makeConversionFolder();
    ASSERT_EQ(own.parent_path(), tempFolder);

    // This process's id, in a mark made an hour before it started: another process had the id then.
    const fs::path reused = tempFolder / "termaqv5-conversion-reused";
    writeMark(reused, "termaqv5 conversion folder 1\nhost " + host::hostMark() + "\npid " + std::to_string(::getpid()) + "\n");
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (reused / ".termaqv5-conversion").c_str(), anHourAgo, 0), 0);

    const std::string killedPid = std::to_string(killed.process.processId());
    const fs::path otherHost = tempFolder / "termaqv5-conversion-elsewhere";
    writeMark(otherHost, "termaqv5 conversion folder 1\nhost elsewhere.invalid\npid " + killedPid + "\n");
    const fs::path forged = tempFolder / "termaqv5-conversion-forged";
    writeMark(forged, "termaqv5 conversion folder 1\nhost " + host::hostMark() + "\npid " + killedPid + "\nmore\n");
    const fs::path users = tempFolder / "termaqv5-conversion-mine";
    fs::create_directory(users);
    testsupport::writeBytes(users / "notes.txt", "mine");
    // A link named as ours, to a folder of a gone program elsewhere: neither is touched.
    testsupport::TempFolder elsewhere("sweep-target");
    const fs::path target = elsewhere.path() / "termaqv5-conversion-target";
    fs::copy(killed.folder, target, fs::copy_options::recursive);
    fs::create_directory_symlink(target, tempFolder / "termaqv5-conversion-link");
    testsupport::writeBytes(tempFolder / "termaqv5-conversion-file", "a file");

    EXPECT_EQ(wordlayer::removeLeftConversionFolders(), 2);

    const struct {
        fs::path path;
        bool stays;
    } expected[] = {
        {killed.folder, false},
        {reused, false},
        {running.folder, true},
        {own, true},
        {otherHost, true},
        {forged, true},
        {users / "notes.txt", true},
        {tempFolder / "termaqv5-conversion-link", true},
        {target / ".termaqv5-conversion", true},
        {tempFolder / "termaqv5-conversion-file", true},
    };
    for (const auto &e : expected)
        EXPECT_EQ(fs::exists(fs::symlink_status(e.path)), e.stays) << e.path;

    // A folder is removed by its own program only.
    EXPECT_FALSE(wordlayer::removeConversionFolder(running.folder));
    EXPECT_FALSE(wordlayer::removeConversionFolder(users));
    EXPECT_TRUE(wordlayer::removeConversionFolder(own));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(running.folder));
}
