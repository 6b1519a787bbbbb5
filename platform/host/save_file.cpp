#include "platform/host/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace host {

namespace {

// Room for the dot, the process id, the tag and ".tmp" within the 255 bytes of a file name.
constexpr qsizetype kMaxNameBytes = 200;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Every byte, or the errno of the write that failed. A short write is retried: it reports the
// failure (a full disk, a file-size limit) at the next attempt.
int writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        size -= written;
    }
    return 0;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file the rename replaces: for a link that is followed, the file it names.
QString placeOf(const QString &path, Links links)
{
    const QFileInfo info(path);
    if (links == Links::Follow && info.isSymLink() && info.exists()) return info.canonicalFilePath();
    return info.absoluteFilePath();
}

// The start of a process in seconds since the epoch, from its stat line and the boot time; -1 when
// the system does not say.
time_t startOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command name stands in parentheses and may hold anything; the fields follow its last ")".
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) ticks = std::stoull(field);
    }
    std::ifstream system("/proc/stat");
    unsigned long long boot = 0;
    for (std::string key; system >> key;) {
        if (key == "btime") {
            system >> boot;
            break;
        }
    }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (boot == 0 || perSecond <= 0) return -1;
    return static_cast<time_t>(boot + ticks / static_cast<unsigned long long>(perSecond));
}

}  // namespace

int createTemporaryFor(const QString &target, QString &temporary)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const QFileInfo info(target);
    // The name part is cut where a long name would take the temporary name past the system's limit.
    QString name = info.fileName();
    while (QFile::encodeName(name).size() > kMaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
    }
    const QString prefix =
        info.absolutePath() + QStringLiteral("/.") + name + u'.' + QString::number(::getpid()) + u'-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = prefix + QString::number(random() % 1000000000ULL, 36) + QStringLiteral(".tmp");
        // 0666 lets the user's umask decide, as for any new file of the user.
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::optional<QString> saveWhole(const QString &path, const QByteArray &bytes, Links links)
{
    const QString target = placeOf(path, links);
    const QByteArray targetName = QFile::encodeName(target);
    // A file the user made read-only stays as it is.
    struct stat old {};
    const bool exists = ::lstat(targetName.constData(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && ::access(targetName.constData(), W_OK) != 0) return systemReason(errno);
    QString temporary;
    const int fd = createTemporaryFor(target, temporary);
    if (fd < 0) return systemReason(errno);
    const QByteArray temporaryName = QFile::encodeName(temporary);

    int error = 0;
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0) error = writeAll(fd, bytes.constData(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporaryName.constData(), targetName.constData()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporaryName.constData());
        return systemReason(error);
    }
    syncFolder(QFile::encodeName(QFileInfo(target).absolutePath()));
    return std::nullopt;
}

std::optional<QString> copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return in.errorString();
    return saveWhole(target, bytes);
}

bool runsSince(pid_t pid, time_t time)
{
    if (pid <= 0) return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    const time_t start = startOf(pid);
    // A process whose start cannot be read is taken for the writer: its file is left alone. The boot
    // time is known to the second only, so a start up to two seconds after the file's time still
    // counts as the writer's.
    return start < 0 || start <= time + 2;
}

int removeStaleTemporaries(const QString &folder)
{
    static const QRegularExpression ours(QStringLiteral("^\\..+[.-]([1-9][0-9]*)-[0-9a-zA-Z]+\\.tmp$"));
    const QDir dir(folder);
    int removed = 0;
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = ours.match(file.fileName());
        if (!match.hasMatch() || file.isSymLink()) continue;
        bool ok = false;
        const pid_t pid = static_cast<pid_t>(match.captured(1).toLongLong(&ok));
        if (!ok || runsSince(pid, static_cast<time_t>(file.lastModified().toSecsSinceEpoch()))) continue;
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            if (QFile::remove(file.absoluteFilePath() + QLatin1String(suffix)) && *suffix == '\0') ++removed;
        }
    }
    return removed;
}

}  // namespace host
