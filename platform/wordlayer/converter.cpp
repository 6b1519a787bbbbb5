#include "platform/wordlayer/converter.h"

#include "platform/host/process_group.h"
#include "platform/wordlayer/conversion_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace wordlayer {

namespace {

constexpr int kWaitStepMs = 50;
// The guard ends the converter's group within a second of SIGTERM and within a few more of SIGKILL:
// it is given that time before it is killed itself.
constexpr int kGuardGraceMs = 10000;

// The guard program lies beside the running program, as every program of the suite does.
QString guardProgram()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir().filePath(
        QStringLiteral("terma_convert_guard"));
}

QString decoded(const std::filesystem::path &path) { return QFile::decodeName(path.c_str()); }

// What the converter says is kept up to this size, its end: its last words are what tell why it failed.
constexpr qsizetype kKeptOutputBytes = 16 * 1024;
constexpr int kShownLines = 3;
constexpr int kShownLineChars = 300;

void keepTail(QByteArray &kept, const QByteArray &more)
{
    kept += more;
    if (kept.size() > kKeptOutputBytes) kept.remove(0, kept.size() - kKeptOutputBytes);
}

// The converter's own words on a failure: its last error lines ("Error: source file could not be
// loaded"), else its last lines, which then may be warnings that did no harm.
QString lastWords(const QByteArray &output)
{
    QStringList lines, errors;
    for (const QString &line : QString::fromLocal8Bit(output).split(u'\n')) {
        const QString shown = line.trimmed().left(kShownLineChars);
        if (shown.isEmpty()) continue;
        lines << shown;
        if (shown.startsWith(QStringLiteral("Error"), Qt::CaseInsensitive)) errors << shown;
    }
    const QStringList &chosen = errors.isEmpty() ? lines : errors;
    return chosen.mid(std::max<qsizetype>(0, chosen.size() - kShownLines)).join(u'\n');
}

// How the converter ended, when it gave no file: its exit status, or its own way of failing, which is a
// normal end that writes nothing.
QString endOf(const QProcess &process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("LibreOffice がシグナル %1 で終了しました。").arg(process.exitCode());
    if (process.exitCode() != 0) return QStringLiteral("LibreOffice が終了コード %1 で終了しました。").arg(process.exitCode());
    return QStringLiteral("LibreOffice は変換したファイルを作りませんでした。");
}

Conversion failed(const QString &why, const QByteArray &output = {})
{
    const QString words = lastWords(output);
    return {QString(), words.isEmpty() ? why : why + u'\n' + words};
}

}  // namespace

ConversionFolder::ConversionFolder()
{
    const std::filesystem::path made = makeConversionFolder();
    const int error = errno;
    m_path = decoded(made);
    if (made.empty())
        m_failure = QStringLiteral("一時フォルダ %1 に作業用のフォルダを作れませんでした。(%2)")
                        .arg(decoded(conversionTempFolder()), QString::fromLocal8Bit(std::strerror(error)));
}

ConversionFolder::~ConversionFolder()
{
    if (isValid()) removeConversionFolder(QFile::encodeName(m_path).toStdString());
}

SofficeConverter::SofficeConverter(QString program, ConversionClock clock)
    : m_program(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : std::move(program)),
      m_clock(clock ? std::move(clock) : [] {
          using namespace std::chrono;
          return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
      })
{
}

bool SofficeConverter::available() const { return !m_program.isEmpty() && QFileInfo(m_program).isExecutable(); }

Conversion SofficeConverter::convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                                     const ConversionWait &wait)
{
    if (!available()) return failed(QStringLiteral("LibreOffice がありません。"));
    const QString guard = guardProgram();
    if (!QFileInfo(guard).isExecutable())
        return failed(QStringLiteral("変換を見守るプログラム %1 がありません。").arg(guard));
    // A profile folder of its own: a running office instance or a locked user profile would otherwise
    // make the call return at once without converting. And a temporary folder of its own, which goes
    // with the work folder: the office suite leaves its own temporary folder behind when it is ended.
    ConversionFolder work;
    if (!work.isValid()) return failed(work.failure());
    if (!QDir(work.path()).mkdir(QStringLiteral("tmp")))
        return failed(QStringLiteral("作業用のフォルダ %1 に書き込めませんでした。").arg(work.path()));
    const QString profile = work.filePath(QStringLiteral("profile"));
    QProcess process;
    process.setProgram(guard);
    // The guard's input stays a pipe whose other end only this process holds: when this process dies,
    // the guard ends the converter and removes this process's conversion folders.
    process.setArguments({QString::number(QCoreApplication::applicationPid()), decoded(conversionTempFolder()),
                          m_program,
                          QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), toExtension,
                          QStringLiteral("--outdir"), outputFolder, source});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), work.filePath(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The launcher starts the converter proper, which goes on by itself when only the launcher ends,
    // writing into the profile and output folders after they were removed: the guard ends the
    // converter's whole group, and is itself the one process of a group of its own.
    host::runInOwnGroup(process);
    process.start();
    if (!process.waitForStarted(10000))
        return failed(QStringLiteral("LibreOffice を起動できませんでした。(%1)").arg(process.errorString()));
    const qint64 group = process.processId();
    const qint64 started = m_clock();
    QByteArray output;
    bool ended = true;
    // The wait may let the event loop see the end first: the state, not only the wait's answer, says it ended.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(kWaitStepMs)) {
        keepTail(output, process.readAll());
        if (process.state() == QProcess::NotRunning) break;
        if (wait && !wait(m_clock() - started)) {
            ended = false;
            break;
        }
    }
    // Every process of the converter is gone before the folders it works in are removed, also after a
    // normal end, which must leave nothing behind either.
    host::endProcessGroup(process, group, kGuardGraceMs);
    if (!ended) return {};
    keepTail(output, process.readAll());
    const QString produced = QDir(outputFolder).filePath(QFileInfo(source).completeBaseName() + '.' + toExtension);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(produced).isFile())
        return failed(endOf(process), output);
    return {produced, QString()};
}

std::shared_ptr<DocConverter> defaultConverter() { return std::make_shared<SofficeConverter>(); }

}  // namespace wordlayer
