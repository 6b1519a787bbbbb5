/*
 * Connects Qt strings to the byte-path writer of whole_file.h: paths reach the file system through
 * QFile::encodeName, and errno values come back as the system's text through strerror.
 */
#include "platform/host/save_file.h"

#include <QFile>

#include <cstring>

namespace host {

std::filesystem::path fileSystemPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

QString failureReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::optional<QString> saveWhole(const QString &path, const QByteArray &bytes, Links links)
{
    const int error =
        saveWholeFile(fileSystemPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())), links);
    if (error == 0) return std::nullopt;
    return failureReason(error);
}

std::optional<QString> copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    // A failed open or read is reported in Qt's own words, and target is then never touched.
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return in.errorString();
    return saveWhole(target, bytes);
}

int removeStaleTemporaries(const QString &folder) { return removeStaleTemporaryFiles(fileSystemPath(folder)); }

}  // namespace host
