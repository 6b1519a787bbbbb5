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

}  // namespace

void Api_ShowKaisetu(host::Launcher &launcher, const QString &resultExe, const QString &dicPath, const QString &no,
                     const QString &langFlag)
{
    const QString program = suiteProgram(resultExe);
    // Kd4Result writes its pages into the data folder and reads kikaku.txt from it.
    Api_PrepareDataFolder(QFileInfo(program).absolutePath());
    const QUrl page = QUrl::fromLocalFile(QDir(Api_DataFolder()).absoluteFilePath(QString::fromUtf16(kDetailPage)));
    host::Launcher *desktop = &launcher;
    launcher.startWatched(program, {dicPath, no, langFlag}, [desktop, page](const host::ProgramEnd &end) {
        if (end.succeeded()) desktop->openUrl(page);
    });
}

void Api_RunFile(host::Launcher &launcher, const QString &path)
{
    const QFileInfo file(suiteProgram(path));
    if (!file.exists()) return;
    if (file.isFile() && file.isExecutable() && file.suffix().isEmpty())
        launcher.startDetached(file.absoluteFilePath(), {});
    else
        Api_OpenDocument(launcher, file.absoluteFilePath());
}

bool Api_OpenDocument(host::Launcher &launcher, const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || host::isProgramFile(file.absoluteFilePath())) return false;
    return launcher.openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool Api_ShowDocument(host::Launcher &launcher, host::Prompter &prompter, const QString &path)
{
    if (Api_OpenDocument(launcher, path)) return true;
    prompter.ask({u"ファイルを開けませんでした。\n"_qs + QDir::toNativeSeparators(path), u"メッセージ"_qs,
                  host::Icon::Error, host::Buttons::Ok});
    return false;
}

bool Api_OpenUrl(host::Launcher &launcher, const QString &address)
{
    // A web address keeps its scheme; anything else is a path of this machine.
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.isValid() && url.scheme().size() > 1 && !address.startsWith(u'/');
    if (web) return launcher.openUrl(url);
    const QString path = QFileInfo(address).absoluteFilePath();
    return !host::isProgramFile(path) && launcher.openUrl(QUrl::fromLocalFile(path));
}

void Api_RunAbout(host::Launcher &launcher, host::Prompter &prompter, const QString &instDir)
{
    const QString program = QDir(instDir).filePath(QString::fromUtf16(kAboutProgram));
    // Shared with the completion: should the program quit while About is open, the wait ends early
    // and AboutQV5's later end must find the wait still there.
    auto wait = std::make_shared<host::ModalWait>();
    if (!launcher.startWatched(program, {}, [wait](const host::ProgramEnd &) { wait->finish(); })) {
        prompter.ask({u"プログラムを起動できませんでした。\n"_qs + QDir::toNativeSeparators(program), u"メッセージ"_qs,
                      host::Icon::Error, host::Buttons::Ok});
        return;
    }
    // The wait's own loop repaints the windows; no pass that would also take their input comes first.
    wait->exec();
}
