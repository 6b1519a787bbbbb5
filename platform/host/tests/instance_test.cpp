/*
 * Tests the per-name instance lock and the two folder helpers beside it. Each host::InstanceLock
 * takes a lock named after a program, holds it for the object's life and frees it on destruction.
 * A lock file left by a process that died is taken over. The lock folder is named termaqv5 inside
 * XDG_RUNTIME_DIR, and programFolder() names the folder of the running executable.
 */
#include "platform/host/instance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstanceLock, OneHolderPerProgramName)
{
    auto first = std::make_unique<host::InstanceLock>(u"LockTestA"_qs);
    EXPECT_TRUE(first->acquired());
    {
        host::InstanceLock second(u"LockTestA"_qs);
        EXPECT_FALSE(second.acquired());
        host::InstanceLock otherProgram(u"LockTestB"_qs);
        EXPECT_TRUE(otherProgram.acquired());
    }
    // Destroying the only holder must free the name, so the lock taken next succeeds.
    first.reset();
    host::InstanceLock again(u"LockTestA"_qs);
    EXPECT_TRUE(again.acquired());
}

TEST(InstanceLock, ALockLeftByADeadProcessIsTakenOver)
{
    // A child takes the lock and dies without releasing it.
    const pid_t child = fork();
    // fork returns -1 when it fails; only 0 marks the child.
    ASSERT_GE(child, 0);
    if (child == 0) {
        host::InstanceLock lock(u"LockTestDead"_qs);
        _exit(lock.acquired() ? 0 : 1);  // no destructor runs: the lock file stays
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The file must still exist here, so the lock that follows proves a stale file is taken over
    // rather than a fresh one created.
    ASSERT_TRUE(QFileInfo::exists(QDir(host::lockFolder()).filePath(u"LockTestDead.lock"_qs)));

    host::InstanceLock lock(u"LockTestDead"_qs);
    EXPECT_TRUE(lock.acquired());
}

TEST(InstanceLock, LockFolderFollowsTheRuntimeFolder)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) GTEST_SKIP() << "no runtime folder in this environment";
    EXPECT_EQ(host::lockFolder(), QDir(runtime).filePath(u"termaqv5"_qs));
    // The test expects the folder to exist as a directory by now.
    EXPECT_TRUE(QFileInfo(host::lockFolder()).isDir());
}

TEST(ProgramFolder, IsTheFolderOfTheRunningTestProgram)
{
    const QString folder = host::programFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.endsWith(u'/'));
    // host_tests is this test program's own file name, so the folder must hold it.
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(u"host_tests"_qs)).isExecutable());
}

}  // namespace
