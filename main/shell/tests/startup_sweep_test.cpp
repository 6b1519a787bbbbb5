// TermaQV5 killed while a .doc converted, together with the guard of the conversion (a whole session
// ended at once): the conversion's folders, one holding a copy of the user's document, stayed in the
// temporary folder for good. The program's next start removes them, and nothing else.
#include "testsupport/base/fake_office.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A program that made a conversion folder (conversion_victim --folder) and waits.
fs::path startFolderMaker(QProcess &maker)
{
    maker.start(QStringLiteral(CONVERSION_VICTIM), {QStringLiteral("--folder")});
    return maker.waitForReadyRead(10000) ? fs::path(maker.readLine().trimmed().toStdString()) : fs::path();
}

}  // namespace

TEST(TermaQV5Start, RemovesTheConversionFoldersOfKilledCopies)
{
    testsupport::RedirectedTemp temp;
    QProcess killed, running;
    const fs::path left = startFolderMaker(killed);
    const fs::path kept = startFolderMaker(running);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(kept.empty());
    killed.kill();
    killed.waitForFinished();
    const fs::path users = temp.path() / "termaqv5-conversion-mine";
    fs::create_directory(users);

    QProcess program;
    program.start(QStringLiteral(TERMAQV5), {});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(left); }, 10000)) << "the killed copy's folder stays";
    EXPECT_TRUE(fs::exists(kept)) << "the folder of a program that runs is gone";
    EXPECT_TRUE(fs::exists(users)) << "the user's folder is gone";
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    running.kill();
    running.waitForFinished();
}
