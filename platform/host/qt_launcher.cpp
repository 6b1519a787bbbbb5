#include "platform/host/launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace host {

namespace {

// QProcess searches PATH for a name without a slash; the suite only ever means a file it names.
QString absoluteProgram(const QString &program)
{
    return program.isEmpty() ? program : QFileInfo(program).absoluteFilePath();
}

}  // namespace

QtLauncher::QtLauncher(QString opener) : opener_(std::move(opener)) {}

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

bool QtLauncher::openUrl(const QUrl &url, std::function<void()> onFailure)
{
    if (!url.isValid() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
    const QString local = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath() : QString();
    if (!local.isEmpty() && isProgramFile(local)) return false;
    const QString opener = opener_.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xdg-open")) : opener_;
    // The opener ends with an error code when no program takes the type; the desktop's own call would only
    // say that it started. A path of a file starts with "/", never as an option of the opener.
    return startWatched(opener, {local.isEmpty() ? url.toString(QUrl::FullyEncoded) : local},
                        [onFailure = std::move(onFailure)](const ProgramEnd &end) {
                            if (!end.succeeded() && onFailure) onFailure();
                        });
}

}  // namespace host
