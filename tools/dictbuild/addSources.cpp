// The names of the add dialog.

#include "tools/dictbuild/addSources.h"

#include "common/mdlApi.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Lowercased, so ".XLS" and ".xls" compare equal. A path shorter than four characters is returned
// whole.
QString lastFour(const QString &path) { return path.right(4).toLower(); }

// Drops a four-character extension such as ".txt". A name shorter than four characters becomes
// empty.
QString lessExtension(const QString &name) { return name.chopped(qMin<qsizetype>(4, name.size())); }

bool hasWildcard(const QString &name) { return name.contains(u'*') || name.contains(u'?'); }

// Only "*" and "?" are special: brackets and the like are characters of the name.
QRegularExpression patternOf(const QString &name)
{
    // For a[1]*.txt this builds a\[1\].*\.txt.
    QString expression;
    for (const QChar c : name) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must match. Letter case is ignored.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

// The text after the folder part that Api_GetFolder returns.
QString FileNamePart(const QString &path) { return path.mid(Api_GetFolder(path).size()); }

// A name with a wildcard counts as a pattern only when no file has that exact name.
bool IsSourcePattern(const QString &source) { return hasWildcard(FileNamePart(source)) && !QFileInfo(source).isFile(); }

QStringList SourceFiles(const QString &source)
{
    const QString name = FileNamePart(source);
    if (name.isEmpty()) return {};
    // An existing file is taken as named, even if its name has * or ?.
    if (QFileInfo(source).isFile()) return {name};
    if (!hasWildcard(name)) return {};
    const QString folder = Api_GetFolder(source);
    // Wildcards in the folder part are not expanded, so such a source finds nothing.
    if (folder.isEmpty() || hasWildcard(folder)) return {};
    const QRegularExpression pattern = patternOf(name);
    QStringList found;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files))
        if (pattern.match(entry.fileName()).hasMatch()) found << entry.fileName();
    // Name order as a reader expects it: letter case second.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        // Names that differ only in case are ordered by code unit: A.txt, a.txt, b.txt.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return found;
}

bool CheckSrcName(const QString &source)
{
    // A bare name without a folder is refused.
    if (Api_GetFolder(source).isEmpty()) return false;
    const QString extension = lastFour(source);
    if (extension != QStringLiteral(".xls") && extension != QStringLiteral(".txt")) return false;
    // The source must also name an existing file or match at least one.
    return !SourceFiles(source).isEmpty();
}

bool CheckDicName(const QString &dictionary)
{
    const QString folder = Api_GetFolder(dictionary);
    // Only the folder must exist. The .qv5 file itself may be new.
    return !folder.isEmpty() && lastFour(dictionary) == QStringLiteral(".qv5") && QFileInfo(folder).isDir();
}

QString DictionaryForSource(const QString &source, const QString &dictionary)
{
    const QString extension = lastFour(source);
    if (extension != QStringLiteral(".xls") && extension != QStringLiteral(".txt")) return {};
    // With no dictionary given, the source's own path is reused: /in/terms.TXT becomes
    // /in/terms.qv5.
    if (dictionary.trimmed().isEmpty()) return lessExtension(source) + QStringLiteral(".qv5");
    // Otherwise the source's base name goes into the dictionary's folder: source /in/terms.xls
    // with dictionary /out/old.qv5 gives /out/terms.qv5. FileNamePart cuts exactly the folder
    // text, so joining the two puts them back together.
    return Api_GetFolder(dictionary) + lessExtension(FileNamePart(source)) + QStringLiteral(".qv5");
}
