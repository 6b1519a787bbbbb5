// A run's target: file identity, other processes' open files, the temporary file put in place.

#include "tools/dictbuild/dicTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/host/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace {

std::optional<std::pair<dev_t, ino_t>> identity(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

void removeWithLogs(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

bool SameFile(const QString &a, const QString &b)
{
    const auto first = identity(a), second = identity(b);
    return first && second && *first == *second;
}

bool HeldOpenElsewhere(const QString &path)
{
    const auto wanted = identity(path);
    if (!wanted) return false;
    const QString self = QString::number(::getpid());
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString process = processes.next();
        const QString pid = QFileInfo(process).fileName();
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric || pid == self) continue;
        // Processes of other users are not listed to us; their folders simply read empty.
        QDirIterator fds(process + QStringLiteral("/fd"), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (fds.hasNext()) {
            if (identity(fds.next()) == wanted) return true;
        }
    }
    return false;
}

DicTarget::DicTarget(const QString &target, const QString &program) : program_(program)
{
    const QFileInfo info(target);
    target_ = info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

DicTarget::~DicTarget()
{
    if (!placed_) discard();
}

bool DicTarget::reserve()
{
    const QString folder = QFileInfo(target_).absolutePath();
    host::removeStaleTemporaries(folder);
    // The process id in the name tells a later run whether the file's writer is gone.
    QTemporaryFile file(folder + QStringLiteral("/.") + program_ + u'-' + QString::number(::getpid()) +
                        QStringLiteral("-XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open()) {
        reason_ = file.errorString();
        return false;
    }
    temporary_ = file.fileName();
    // The record manager gives the new file the mode of the one it replaces: the old target's, else
    // what a new file gets, not the private mode of a temporary file.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(temporary_).constData(), mode);
    return true;
}

bool DicTarget::putInPlace()
{
    if (temporary_.isEmpty() || HeldOpenElsewhere(target_)) {
        reason_.clear();
        discard();
        return false;
    }
    // The logs of an old file of this name would otherwise be read as part of the new one.
    QFile::remove(target_ + QStringLiteral("-wal"));
    QFile::remove(target_ + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        reason_ = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        return false;
    }
    placed_ = true;
    return true;
}

void DicTarget::discard()
{
    if (!temporary_.isEmpty()) removeWithLogs(temporary_);
}
