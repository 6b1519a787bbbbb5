#include "platform/wordlayer/converter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace wordlayer {

SofficeConverter::SofficeConverter(int timeoutMs, QString program)
    : m_timeoutMs(timeoutMs),
      m_program(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : std::move(program))
{
}

bool SofficeConverter::available() const
{
    return !m_program.isEmpty() && QFileInfo(m_program).isExecutable();
}

QString SofficeConverter::convert(const QString &source, const QString &toExtension, const QString &outputFolder)
{
    if (!available()) return {};
    // A profile folder of its own: a running office instance or a locked user profile would otherwise
    // make the call return at once without converting.
    QTemporaryDir profile;
    if (!profile.isValid()) return {};
    QProcess process;
    process.setProgram(m_program);
    process.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), toExtension,
                          QStringLiteral("--outdir"), outputFolder, source});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(10000)) return {};
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    const QString produced = QDir(outputFolder).filePath(QFileInfo(source).completeBaseName() + '.' + toExtension);
    return QFileInfo(produced).isFile() ? produced : QString();
}

std::shared_ptr<DocConverter> defaultConverter()
{
    return std::make_shared<SofficeConverter>();
}

}  // namespace wordlayer
