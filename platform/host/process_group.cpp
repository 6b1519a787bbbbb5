#include "platform/host/process_group.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace host {

namespace {

constexpr int kPollMs = 20;
// SIGKILL cannot be refused; this only bounds the wait for the kernel to take the processes down.
constexpr int kKillWaitMs = 5000;

// State and process group of a process from /proc/<pid>/stat: "pid (name) S ppid pgrp ...", the name
// possibly holding blanks and parentheses, so the fields are read after the last ')'.
bool liveMemberOf(const QString &pid, qint64 group)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0) return false;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 3) return false;
    const char state = fields[0].isEmpty() ? '?' : fields[0][0];
    // A zombie is gone for us: only its parent's collecting it is left, and nothing collects the
    // orphans in some containers.
    if (state == 'Z' || state == 'X') return false;
    return fields[2].toLongLong() == group;
}

// Waits up to ms for the group to empty, collecting the leader meanwhile. True when it is empty.
bool waitForEmptyGroup(QProcess &process, qint64 group, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (process.state() != QProcess::NotRunning) process.waitForFinished(kPollMs);
        if (!processGroupAlive(group)) return true;
        if (clock.elapsed() >= ms) return false;
        if (process.state() == QProcess::NotRunning) ::usleep(kPollMs * 1000);
    }
}

}  // namespace

void runInOwnGroup(QProcess &process)
{
    // Runs in the child between fork and exec: setsid is async-signal-safe.
    process.setChildProcessModifier([] { ::setsid(); });
}

bool processGroupAlive(qint64 group)
{
    if (group <= 0) return false;
    if (::kill(-static_cast<pid_t>(group), 0) != 0 && errno == ESRCH) return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        if (pid.front().isDigit() && liveMemberOf(pid, group)) return true;
    }
    return false;
}

bool endProcessGroup(QProcess &process, qint64 group, int graceMs)
{
    if (group <= 0) return true;
    bool empty = !processGroupAlive(group);
    if (!empty) {
        ::kill(-static_cast<pid_t>(group), SIGTERM);
        empty = waitForEmptyGroup(process, group, graceMs);
    }
    if (!empty) {
        ::kill(-static_cast<pid_t>(group), SIGKILL);
        empty = waitForEmptyGroup(process, group, kKillWaitMs);
    }
    // The leader may have ended on its own before: collect it all the same.
    if (process.state() != QProcess::NotRunning) process.waitForFinished(kKillWaitMs);
    return empty;
}

}  // namespace host
