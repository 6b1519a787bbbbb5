#include "platform/host/launcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace host {

namespace {

// QProcess searches PATH for a name without a slash; the suite only ever means a file it names.
QString absoluteProgram(const QString &program)
{
    return program.isEmpty() ? program : QFileInfo(program).absoluteFilePath();
}

// How much of a file's head is read: enough for a desktop entry's leading comment lines.
constexpr qint64 kHeadBytes = 4096;

bool startsAsProgram(const QByteArray &head)
{
    static const char *const kProgramStarts[] = {"\x7f"
                                                 "ELF",
                                                 "#!", "MZ"};
    for (const char *start : kProgramStarts) {
        if (head.startsWith(start)) return true;
    }
    return false;
}

// A desktop entry may open with blank and comment lines before its group header: its first other
// line is "[Desktop Entry]".
bool isDesktopEntry(QByteArray head)
{
    if (head.startsWith("\xef\xbb\xbf")) head.remove(0, 3);
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        return trimmed == "[Desktop Entry]";
    }
    return false;
}

// Types that run, or make the desktop run something, when opened. A type that inherits one of them (a
// shell, Python, Perl or Ruby script inherits application/x-executable) is refused as well.
constexpr const char *kProgramTypes[] = {
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-csh",
    "text/x-python",
    "text/x-python3",
    "application/x-perl",
    "text/x-perl",
    "application/x-ruby",
    "text/x-tcl",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-ms-ne-executable",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/vnd.appimage",
    "text/vbscript",
    "application/x-bat",
};

bool isProgramType(const QMimeType &type)
{
    if (!type.isValid()) return false;
    for (const char *name : kProgramTypes) {
        if (type.inherits(QString::fromLatin1(name))) return true;
    }
    return false;
}

// What the desktop's opener sees: it asks the same database, by name and by content.
bool hasProgramType(const QFileInfo &info)
{
    const QMimeDatabase types;
    if (isProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchDefault))) return true;
    if (isProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent))) return true;
    const QList<QMimeType> byName = types.mimeTypesForFileName(info.fileName());
    return std::any_of(byName.begin(), byName.end(), isProgramType);
}

}  // namespace

bool isProgramFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0) return true;
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly)) head = file.read(kHeadBytes);
    if (startsAsProgram(head) || isDesktopEntry(head) || hasProgramType(info)) return true;
    const bool runnable = info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    if (!runnable) return false;
    // The system runs an executable text without "#!" as a shell script.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    return info.suffix().isEmpty() || type.inherits(QStringLiteral("text/plain")) ||
           type.name() == QStringLiteral("application/octet-stream");
}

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
