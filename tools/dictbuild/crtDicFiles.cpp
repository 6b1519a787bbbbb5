// The command line and the work folder.

#include "tools/dictbuild/crtDicFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

std::optional<QString> CmdLinePath(const QStringList &arguments)
{
    // The arguments are joined first, so a path split at its blanks comes back whole: {"/FN:a",
    // "b.xls"} becomes "/FN:a b.xls", and the four characters after at give "a b.xls", untrimmed.
    const QString line = arguments.join(u' ');
    const qsizetype at = line.indexOf(QStringLiteral("/fn:"), 0, Qt::CaseInsensitive);
    if (at < 0 || line.mid(at + 4).trimmed().isEmpty()) return std::nullopt;
    return line.mid(at + 4);
}

std::optional<QString> CmdLineSource(const QStringList &arguments)
{
    const std::optional<QString> named = CmdLinePath(arguments);
    if (!named) return std::nullopt;
    const QString &path = *named;
    const QString extension = path.right(4).toLower();
    if (extension != QStringLiteral(".xls") && extension != QStringLiteral(".txt")) return std::nullopt;
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path;
}

QString DictionaryOfSource(const QString &source)
{
    // Example: "x/dic.xls" gives "x/dic.qv5"; a source shorter than four characters is dropped
    // entirely, so "ab" gives ".qv5".
    return source.chopped(qMin<qsizetype>(4, source.size())) + QStringLiteral(".qv5");
}

QString WorkFolderOf(const QString &dataFolder) { return dataFolder + QStringLiteral("temp/"); }


bool PrepareWorkFolder(const QString &workFolder)
{
    const QFileInfo folder(workFolder);
    // An existing folder counts as prepared without any test of whether it can be written; mkpath
    // also makes missing parent folders.
    if (folder.isDir()) return true;
    return QDir().mkpath(workFolder);
}

int EmptyWorkFolder(const QString &workFolder)
{
    // The trailing "/" is cleaned off so that the folder entry itself, not what a link points to,
    // is tested.
    const QFileInfo folder(QDir::cleanPath(workFolder));
    if (!folder.isDir() || folder.isSymLink()) return 0;
    int kept = 0;
    // System entries (sockets, pipes) and hidden files are files of the folder too.
    const QDir::Filters filter = QDir::Files | QDir::System | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot;
    QDirIterator it(folder.filePath(), filter);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // The iteration does not descend, so files inside subfolders stay; a link to a folder is
        // removed as a link.
        if (entry.isDir() && !entry.isSymLink()) continue;
        if (!QFile::remove(entry.filePath())) ++kept;
    }
    return kept;
}
