#include "platform/host/launcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace host {

namespace {

// QProcess searches PATH for a name without a slash; the suite only ever means a file it names.
QString absoluteProgram(const QString &program)
{
    return program.isEmpty() ? program : QFileInfo(program).absoluteFilePath();
}

// The head of a program's standard error, read as it comes so that the pipe never fills and stalls
// the program: whole lines of its first kErrorOutputBytes bytes.
class ErrorHead {
public:
    void take(const QByteArray &more)
    {
        const qsizetype room = ProgramEnd::kErrorOutputBytes - head_.size();
        if (more.size() > room) cut_ = true;
        head_.append(more.left(std::max<qsizetype>(room, 0)));
    }
    QString text() const
    {
        const qsizetype lastLine = head_.lastIndexOf('\n');
        return QString::fromUtf8(cut_ && lastLine >= 0 ? head_.left(lastLine + 1) : head_);
    }

private:
    QByteArray head_;
    bool cut_ = false;
};

// Starts program with its input and output on the null device and calls onEnd once it has ended; its
// standard error goes with it when errors is given, else to the null device as well.
bool watch(const QString &program, const QStringList &arguments, std::function<void(const ProgramEnd &)> onEnd,
           std::shared_ptr<ErrorHead> errors)
{
    if (program.isEmpty()) return false;
    auto *process = new QProcess;
    process->setProgram(absoluteProgram(program));
    process->setArguments(arguments);
    // The watched programs run without a window of their own; nobody reads what they print.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    if (errors) {
        QObject::connect(process, &QProcess::readyReadStandardError, process,
                         [process, errors] { errors->take(process->readAllStandardError()); });
    } else {
        process->setStandardErrorFile(QProcess::nullDevice());
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, errors, onEnd = std::move(onEnd)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         ProgramEnd end{exitCode, status == QProcess::NormalExit, {}};
                         if (errors) {
                             errors->take(process->readAllStandardError());
                             end.errorOutput = errors->text();
                         }
                         if (onEnd) onEnd(end);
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
    return watch(program, arguments, std::move(onEnd), std::make_shared<ErrorHead>());
}

bool QtLauncher::openUrl(const QUrl &url, std::function<void()> onFailure)
{
    if (!url.isValid() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
    const QString local = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath() : QString();
    if (!local.isEmpty() && isProgramFile(local)) return false;
    const QString opener = opener_.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xdg-open")) : opener_;
    // The opener ends with an error code when no program takes the type; the desktop's own call would only
    // say that it started. A path of a file starts with "/", never as an option of the opener. Its
    // standard error is not taken: the program it hands the file to inherits it and outlives it.
    return watch(
        opener, {local.isEmpty() ? url.toString(QUrl::FullyEncoded) : local},
        [onFailure = std::move(onFailure)](const ProgramEnd &end) {
            if (!end.succeeded() && onFailure) onFailure();
        },
        nullptr);
}

}  // namespace host
