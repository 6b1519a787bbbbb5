/*
 * Gives each test its own copy of the program inside a temporary folder. The constructor sends the
 * install path setting to the data folder and save failures to the scripted prompter; the helpers
 * read and write that configuration file and fill the work folder.
 */
#include "testsupport/program.h"

#include "common/mdlApi.h"
#include "platform/profile/profile.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace testsupport {

Program::Program()
{
    // Runs after every member is built in declaration order, so config already names the temporary
    // INI file.
    Api_WriteIni(u"Path"_s, u"INSTPATH"_s, dataFolder(), config.gstrIniFile());
    config.tellFailuresTo(&prompter);
}

void Program::startUp()
{
    config.startUp(installFolder());
    engine.Hit_LoadParticles();
}

QString Program::ini(const char *section, const char *key) const
{
    const std::optional<std::string> value =
        profile::readValue(Api_IniPath(config.gstrIniFile()).toStdString(), section, key);
    return value ? QString::fromStdString(*value) : u"<missing>"_s;
}

void Program::setIni(const char *section, const char *key, const QString &value)
{
    Api_WriteIni(QString::fromLatin1(section), QString::fromLatin1(key), value, config.gstrIniFile());
}

QStringList Program::workFiles() const { return QDir(workFolder()).entryList(QDir::Files, QDir::Name); }

void Program::makeWorkFiles(const QStringList &names) const
{
    QDir().mkpath(workFolder());
    for (const QString &name : names) {
        QFile f(QDir(workFolder()).filePath(name));
        // Each file holds the single byte x; a file already there is truncated to that byte.
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
}

}  // namespace testsupport
