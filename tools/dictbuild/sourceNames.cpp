// The name checks of a build-list row and the work file names.

#include "tools/dictbuild/sourceNames.h"

#include "common/mdlApi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString lastFour(const QString &path) { return path.right(4).toLower(); }

// The longest file name the file system takes, in bytes.
constexpr qsizetype kMaxNameBytes = 255;

// The longest start of text, cut between characters, whose file-name form takes at most maxBytes.
QString cutToBytes(QString text, qsizetype maxBytes)
{
    while (QFile::encodeName(text).size() > maxBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
    }
    return text;
}

// The file name less its last four characters, as the work files take it, and a tag of the whole path.
// A long name is cut so that "_", the name, the tag and an extension of four make one file name: the
// tag keeps two names that start alike apart.
QString workStem(const QString &workFolder, const QString &source)
{
    const QString name = QFileInfo(source).fileName();
    const QByteArray whole = QFileInfo(source).absoluteFilePath().toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(whole, QCryptographicHash::Sha1).toHex().left(8));
    const qsizetype room = kMaxNameBytes - 1 - (1 + tag.size()) - 4;
    return workFolder + u'_' + cutToBytes(name.left(qMax<qsizetype>(0, name.size() - 4)), room) + u'-' + tag;
}

}  // namespace

bool IsBookName(const QString &path) { return lastFour(path) == QStringLiteral(".xls"); }

bool IsSrcNameOk(const QString &path)
{
    const QString extension = lastFour(path);
    if (extension != QStringLiteral(".xls") && extension != QStringLiteral(".txt")) return false;
    return QFileInfo(path).isFile();
}

bool IsDicNameOk(const QString &path)
{
    if (path.trimmed().isEmpty() || lastFour(path) != QStringLiteral(".qv5")) return false;
    const QString folder = Api_GetFolder(path);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

QString CheckRowNames(const QString &source, const QString &dictionary)
{
    if (!IsSrcNameOk(source)) return QStringLiteral("Excel辞書名が不正です。");
    if (!IsDicNameOk(dictionary)) return QStringLiteral("QV5辞書名が不正です。");
    return {};
}

QString WorkCopyPath(const QString &workFolder, const QString &source)
{
    return workStem(workFolder, source) + source.right(4);
}

QString WorkTextPath(const QString &workFolder, const QString &source)
{
    return workStem(workFolder, source) + QStringLiteral(".txt");
}
