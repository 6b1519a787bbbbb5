#include "main/textwin/partFiles.h"

#include "main/config/config.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

QString Rich_WorkFolder(const MainConfig &config)
{
    QString folder = config.dataFolder();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder + u"devide/"_s;
}

QStringList Rich_PartPatterns() { return {u"*.sp1"_s, u"*.sp2"_s, u"d*.rtf"_s, u"t*.rtf"_s}; }

QStringList Rich_DocumentPartPatterns() { return Rich_PartPatterns() << u"Work.rtf"_s; }

bool Rich_DeleteParts(const QString &folder, const QStringList &patterns)
{
    const QDir dir(folder);
    if (!dir.exists()) return true;
    bool removedAll = true;
    for (const QString &pattern : patterns) {
        // Without QDir::CaseSensitive the patterns ignore letter case. A symbolic link named like a part
        // is removed as the link; what it points to stays.
        const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) removedAll = QFile::remove(dir.filePath(name)) && removedAll;
    }
    return removedAll;
}

QString Rich_HitListKind() { return u"HitListRow"_s; }

QString Rich_TermListKind() { return u"TermListRow"_s; }
