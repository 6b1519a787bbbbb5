#include "platform/host/launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>

namespace host {

namespace {

// QProcess searches PATH for a name without a slash; the suite only ever means a file it names.
QString absoluteProgram(const QString &program)
{
    return program.isEmpty() ? program : QFileInfo(program).absoluteFilePath();
}

}  // namespace

bool isProgramFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0) return true;
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly)) head = file.read(64);
    static const char *const kProgramStarts[] = {"\x7f"
                                                 "ELF",
                                                 "#!", "MZ", "[Desktop Entry]"};
    for (const char *start : kProgramStarts) {
        if (head.startsWith(start)) return true;
    }
    const bool runnable = info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    if (!runnable) return false;
    // The system runs an executable text without "#!" as a shell script.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    return info.suffix().isEmpty() || type.inherits(QStringLiteral("text/plain")) ||
           type.name() == QStringLiteral("application/octet-stream");
}

bool QtLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty()) return false;
    return QProcess::startDetached(absoluteProgram(program), arguments);
}

bool QtLauncher::startWatched(const QString &program, const QStringList &arguments,
                              std::function<void(const ProgramEnd &)> onEnd)
{
    if (program.isEmpty()) return false;
    auto *process = new QProcess;
    process->setProgram(absoluteProgram(program));
    process->setArguments(arguments);
    // The watched programs run without a window of their own; nobody reads what they print, and an
    // unread pipe would stall them once it is full.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, onEnd = std::move(onEnd)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (onEnd) onEnd(ProgramEnd{exitCode, status == QProcess::NormalExit});
                     });
    process->start();
    // Starting is a fork and an exec; waiting for it tells the caller at once whether the program
    // exists and may run, which the About launcher must report.
    if (!process->waitForStarted(-1)) {
        delete process;
        return false;
    }
    return true;
}

bool QtLauncher::openUrl(const QUrl &url)
{
    if (!url.isValid() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
    if (url.isLocalFile() && isProgramFile(url.toLocalFile())) return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace host
