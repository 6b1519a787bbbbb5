// terma_prepare: makes the per-user data folder ready for a first start of TermaQV5 and gives the
// program a dictionary and a document folder when the user has chosen none yet.
//
//   terma_prepare INSTALL_FOLDER DICTIONARY DOCUMENT_FOLDER
//
// The data folder is prepared as the program prepares it (kikaku.txt copied from the install folder
// when missing). [DIC] DICNAME becomes DICTIONARY and [DOC] DOCPATH becomes DOCUMENT_FOLDER (with a
// closing "/") only when the key is missing or blank: a choice the user made is left alone.
#include "common/mdlApi.h"
#include "platform/profile/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// True when the key is missing or holds only blanks. Unlike Api_GetIni this writes nothing.
bool isBlank(const QString &ini, const char *section, const char *key)
{
    const std::optional<std::string> value = profile::readValue(Api_IniPath(ini).toStdString(), section, key);
    return !value || QString::fromStdString(*value).trimmed().isEmpty();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: terma_prepare INSTALL_FOLDER DICTIONARY DOCUMENT_FOLDER\n");
        return 2;
    }
    const QString ini = QString::fromUtf16(kIniFileName);
    if (!Api_PrepareDataFolder(QFileInfo(args[1]).absoluteFilePath(), ini))
        std::fprintf(stderr, "terma_prepare: the data folder could not be prepared\n");

    int status = 0;
    // Sets a key the user has not chosen yet; a failure names the file and the system's reason.
    const auto setBlank = [&](const char *section, const char *key, const QString &value) {
        if (!isBlank(ini, section, key)) return;
        const std::optional<QString> failure =
            Api_TryWriteIni(QString::fromLatin1(section), QString::fromLatin1(key), value, ini);
        if (!failure) return;
        status = 1;
        std::fprintf(stderr, "terma_prepare: %s could not be written: %s\n", qPrintable(Api_IniPath(ini)),
                     qPrintable(*failure));
    };
    setBlank("DIC", "DICNAME", QFileInfo(args[2]).absoluteFilePath());
    QString folder = QDir(args[3]).absolutePath();
    if (!folder.endsWith(u'/')) folder += u'/';
    setBlank("DOC", "DOCPATH", folder);
    return status;
}
