// A run's target: file identity, other processes' open files, the temporary file put in place.

#include "tools/dictbuild/dicTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/btrieve/btrieve.h"
#include "platform/host/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

std::optional<std::pair<dev_t, ino_t>> identity(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

void removeLogs(const QString &path)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// The system's error for a record manager's status of a file that could not be sealed.
int errnoOf(int16_t status)
{
    switch (status) {
    case btr::status::DiskFull: return ENOSPC;
    case btr::status::AccessDenied: return EACCES;
    case btr::status::FileInUse: return EBUSY;
    default: return EIO;
    }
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

DicTarget::DicTarget(const QString &target)
{
    const QFileInfo info(target);
    target_ = info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

DicTarget::~DicTarget()
{
    if (!placed_) discard();
}

void DicTarget::fail(int error)
{
    error_ = error;
    reason_ = QString::fromLocal8Bit(std::strerror(error));
}

bool DicTarget::reserve()
{
    const QFileInfo place(target_);
    host::removeStaleTemporaries(place.absolutePath());
    std::filesystem::path made;
    const int fd = host::createTemporaryBeside(QFile::encodeName(place.absoluteFilePath()).toStdString(), made);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    temporary_ = QFile::decodeName(QByteArray::fromStdString(made.string()));
    // The record manager gives the new file the mode of the one it replaces: the old target's, else
    // what the user's umask leaves, as the file was made.
    struct stat old {};
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    ::close(fd);
    return true;
}

bool DicTarget::putInPlace()
{
    if (temporary_.isEmpty()) {
        reason_.clear();
        error_ = 0;
        return false;
    }
    // The rename takes the file away from the log beside it: whatever the log holds (the records the
    // disk had no room to fold in at the close) must be in the file, and the file sound alone, first.
    if (const int16_t sealed = btr::sealFile(QFile::encodeName(temporary_).constData()); sealed != btr::status::Ok) {
        fail(errnoOf(sealed));
        discard();
        return false;
    }
    if (HeldOpenElsewhere(target_)) {
        reason_.clear();
        error_ = 0;
        discard();
        return false;
    }
    // The logs of an old file of this name would otherwise be read as part of the new one.
    QFile::remove(target_ + QStringLiteral("-wal"));
    QFile::remove(target_ + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    placed_ = true;
    // An emptied log that SQLite kept under the temporary name.
    removeLogs(temporary_);
    return true;
}

void DicTarget::discard()
{
    if (temporary_.isEmpty()) return;
    QFile::remove(temporary_);
    removeLogs(temporary_);
}
