#include "common/mdlApi.h"

#include "platform/host/launcher.h"
#include "platform/host/modal_wait.h"
#include "platform/host/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace {

constexpr char16_t kDetailPage[] = u"詳細.htm";
constexpr char16_t kAboutProgram[] = u"AboutQV5";

// The suite's programs carry no ".exe" on this platform; callers written with the name that ends in it
// mean the file without it.
QString suiteProgram(const QString &path)
{
    if (path.endsWith(u".exe", Qt::CaseInsensitive) && !QFileInfo::exists(path)) return path.chopped(4);
    return path;
}

// The message of a failure, with what failed (a path, a program's reason) on the lines below it.
void tellFailure(host::Prompter &prompter, const QString &text, const QString &what)
{
    prompter.ask({text + u'\n' + what, u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok});
}

void tellNotOpened(host::Prompter &prompter, const QString &path)
{
    tellFailure(prompter, u"ファイルを開けませんでした。"_qs, QDir::toNativeSeparators(path));
}

void tellNotStarted(host::Prompter &prompter, const QString &program)
{
    tellFailure(prompter, u"プログラムを起動できませんでした。"_qs, QDir::toNativeSeparators(program));
}

// Kd4Result names on its standard error what it could not do (a page it cannot write, an argument it
// refuses); when it said nothing, how it ended is all there is to tell.
void tellKaisetuFailed(host::Prompter &prompter, const QString &program, const host::ProgramEnd &end)
{
    QString reason = end.errorOutput.trimmed();
    if (reason.isEmpty()) {
        const QString name = QFileInfo(program).fileName();
        reason = end.normalExit ? name + u" が終了コード "_qs + QString::number(end.exitCode) + u" で終了しました。"_qs
                                : name + u" が異常終了しました。"_qs;
    }
    tellFailure(prompter, u"解説を表示できませんでした。"_qs, reason);
}

// Hands url to the desktop; the message names path when nothing opens, at once or once the opener
// has failed. The prompter is the program's and lives as long as the launcher.
bool showUrl(host::Launcher &launcher, host::Prompter &prompter, const QUrl &url, const QString &path)
{
    if (launcher.openUrl(url, [&prompter, path] { tellNotOpened(prompter, path); })) return true;
    tellNotOpened(prompter, path);
    return false;
}

}  // namespace

void Api_ShowKaisetu(host::Launcher &launcher, host::Prompter &prompter, const QString &resultExe,
                     const QString &dicPath, const QString &no, const QString &langFlag)
{
    const QString program = suiteProgram(resultExe);
    // Kd4Result writes its pages into the data folder and reads kikaku.txt from it.
    Api_PrepareDataFolder(QFileInfo(program).absolutePath());
    const QString page = QDir(Api_DataFolder()).absoluteFilePath(QString::fromUtf16(kDetailPage));
    host::Launcher *desktop = &launcher;
    host::Prompter *messages = &prompter;
    const bool started = launcher.startWatched(program, {dicPath, no, langFlag},
                                               [desktop, messages, program, page](const host::ProgramEnd &end) {
                                                   if (end.succeeded())
                                                       showUrl(*desktop, *messages, QUrl::fromLocalFile(page), page);
                                                   else
                                                       tellKaisetuFailed(*messages, program, end);
                                               });
    if (!started) tellNotStarted(prompter, program);
}

void Api_RunFile(host::Launcher &launcher, host::Prompter &prompter, const QString &path)
{
    const QFileInfo file(suiteProgram(path));
    const bool program = file.suffix().isEmpty() && (!file.exists() || (file.isFile() && file.isExecutable()));
    if (!program) {
        Api_ShowDocument(launcher, prompter, file.absoluteFilePath());
        return;
    }
    if (!file.exists() || !launcher.startDetached(file.absoluteFilePath(), {}))
        tellNotStarted(prompter, file.absoluteFilePath());
}

bool Api_OpenDocument(host::Launcher &launcher, const QString &path, std::function<void()> onFailure)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || host::isProgramFile(file.absoluteFilePath())) return false;
    return launcher.openUrl(QUrl::fromLocalFile(file.absoluteFilePath()), std::move(onFailure));
}

bool Api_ShowDocument(host::Launcher &launcher, host::Prompter &prompter, const QString &path)
{
    if (Api_OpenDocument(launcher, path, [&prompter, path] { tellNotOpened(prompter, path); })) return true;
    tellNotOpened(prompter, path);
    return false;
}

bool Api_OpenUrl(host::Launcher &launcher, host::Prompter &prompter, const QString &address)
{
    // A web address keeps its scheme; anything else is a path of this machine.
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.isValid() && url.scheme().size() > 1 && !address.startsWith(u'/');
    if (web) return showUrl(launcher, prompter, url, address);
    const QString path = QFileInfo(address).absoluteFilePath();
    if (!host::isProgramFile(path)) return showUrl(launcher, prompter, QUrl::fromLocalFile(path), address);
    tellNotOpened(prompter, address);
    return false;
}

void Api_RunAbout(host::Launcher &launcher, host::Prompter &prompter, const QString &instDir)
{
    const QString program = QDir(instDir).filePath(QString::fromUtf16(kAboutProgram));
    // Shared with the completion: should the program quit while About is open, the wait ends early
    // and AboutQV5's later end must find the wait still there.
    auto wait = std::make_shared<host::ModalWait>();
    if (!launcher.startWatched(program, {}, [wait](const host::ProgramEnd &) { wait->finish(); })) {
        tellNotStarted(prompter, program);
        return;
    }
    // The wait's own loop repaints the windows; no pass that would also take their input comes first.
    wait->exec();
}
