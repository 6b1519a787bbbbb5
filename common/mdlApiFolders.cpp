#include "common/mdlApi.h"

#include "platform/host/instance.h"
#include "platform/host/save_file.h"
#include "platform/profile/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr char16_t kStandardsList[] = u"kikaku.txt";

// The [Path] value of key as stored, without writing a default.
QString storedPath(const QString &key, const QString &fileName)
{
    const std::optional<std::string> value =
        profile::readValue(Api_IniPath(fileName).toStdString(), "PATH", key.toStdString());
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

QString Api_ProgramFolder()
{
    const QString folder = host::programFolder();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString Api_DataFolder(const QString &fileName)
{
    const QString stored = storedPath(u"INSTPATH"_qs, fileName);
    return stored.isEmpty() ? QString::fromStdString(profile::defaultDataFolder().string()) : stored;
}

bool Api_PrepareDataFolder(const QString &installFolder, const QString &fileName)
{
    const QString data = Api_DataFolder(fileName);
    if (!QDir().mkpath(data)) return false;
    QString temp = storedPath(u"TMPPATH"_qs, fileName);
    if (temp.isEmpty()) temp = QDir(data).filePath(u"TMP"_qs);
    QDir().mkpath(temp);  // only the library's logs go there; they are skipped when it is missing

    const QString target = QDir(data).filePath(QString::fromUtf16(kStandardsList));
    const QString source = QDir(installFolder).filePath(QString::fromUtf16(kStandardsList));
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile()) return true;
    // Through a temporary file renamed over it, so a reader never sees half a file.
    return !host::copyWhole(source, target);
}
