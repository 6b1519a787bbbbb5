/*
 * Finds the program's own folder and a folder for lock files, and holds the lock that keeps a
 * second copy of a program from running. lockFolder picks the first usable base folder and makes
 * sure its termaqv5 subfolder exists. The InstanceLock constructor places its lock file there and
 * tries it once, without waiting.
 */
#include "platform/host/instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace host {

QString programFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return {};
    return QString::fromStdString(self.parent_path().string());
}

QString lockFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A variable set to something that is not a folder is ignored, like an unset one.
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    const QString folder = QDir(base).filePath(u"termaqv5"_qs);
    QDir().mkpath(folder);
    return folder;
}

InstanceLock::InstanceLock(const QString &programName)
    : lock_(std::make_unique<QLockFile>(QDir(lockFolder()).filePath(programName + u".lock"_qs)))
{
    // A program runs for hours: only a lock whose process is gone may count as stale, never an old one.
    lock_->setStaleLockTime(0);
    // A permission error still counts as acquired.
    acquired_ = lock_->tryLock(0) || lock_->error() == QLockFile::PermissionError;
}

// Defined here, where QLockFile is a complete type, so the unique_ptr can destroy it; destroying
// the QLockFile releases a held lock.
InstanceLock::~InstanceLock() = default;

}  // namespace host
