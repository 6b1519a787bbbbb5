#include "platform/host/process_group.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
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

// The processes of the group that live, by process id.
QStringList liveMembers(qint64 group)
{
    QStringList members;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        if (pid.front().isDigit() && liveMemberOf(pid, group)) members << pid;
    }
    return members;
}

// The socket files that processes of the group listen on: the sockets of /proc/net/unix that are
// listening and bound to a path, matched by inode with the "socket:[inode]" descriptors of the members.
QStringList listenedSocketFiles(qint64 group)
{
    constexpr uint kListening = 0x10000;  // __SO_ACCEPTCON in the Flags column
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) return {};
    QHash<QByteArray, QString> pathByInode;
    table.readLine();  // the column captions
    while (!table.atEnd()) {
        // Num RefCount Protocol Flags Type St Inode Path
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 8 || !(fields[3].toUInt(nullptr, 16) & kListening)) continue;
        const QByteArray path = fields.mid(7).join(' ');
        if (!path.startsWith('/')) continue;  // abstract names leave no file
        pathByInode.insert(fields[6], QFile::decodeName(path));
    }
    QStringList files;
    if (pathByInode.isEmpty()) return files;
    for (const QString &pid : liveMembers(group)) {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            const QByteArray link = QFile::encodeName(descriptors.filePath(fd));
            if (::readlink(link.constData(), target, sizeof target - 1) <= 0) continue;
            const QByteArray name(target);
            if (!name.startsWith("socket:[")) continue;
            const QByteArray inode = name.mid(8, name.size() - 9);
            if (pathByInode.contains(inode) && !files.contains(pathByInode[inode])) files << pathByInode[inode];
        }
    }
    return files;
}

void removeSocketFiles(const QStringList &files)
{
    for (const QString &file : files) {
        struct stat info {};
        const QByteArray path = QFile::encodeName(file);
        if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(path.constData());
    }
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
    return !liveMembers(group).isEmpty();
}

bool endProcessGroup(QProcess &process, qint64 group, int graceMs)
{
    if (group <= 0) return true;
    bool empty = !processGroupAlive(group);
    const QStringList sockets = empty ? QStringList() : listenedSocketFiles(group);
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
    if (empty) removeSocketFiles(sockets);
    return empty;
}

}  // namespace host
