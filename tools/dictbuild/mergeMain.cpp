// DictMerge: merges dictionaries into one with renumbered entries. One copy runs at a time.

#include "tools/dictbuild/frmDuzoVed.h"

#include "common/mdlApi.h"
#include "platform/host/font_substitutes.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/qt_dialogs.h"
#include "platform/host/toolkit_translation.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    // The toolkit translation and font substitutes are installed before any window exists.
    QApplication app(argc, argv);
    host::installToolkitTranslation();
    host::installFontSubstitutes();
    QApplication::setApplicationName(QStringLiteral("DictMerge"));

    // A second copy ends at once, before anything is read or written.
    std::unique_ptr<host::InstanceLock> lock = frmDuzoVed::lockOneCopy();
    // An empty lock means another copy holds it, and the program exits with 0.
    if (!lock)
        return 0;

    host::QtPrompter prompter;
    host::QtFileDialog fileDialog;
    host::QtLauncher launcher;
    DuzoVedServices services(prompter, fileDialog, launcher);

    // Both folders end in "/" because file paths are formed by appending names to them. The data
    // folder is prepared from the program folder before it is read.
    const QString instDir = host::programFolder() + u'/';
    Api_PrepareDataFolder(instDir);
    QString dataDir = Api_DataFolder();
    if (!dataDir.endsWith(u'/'))
        dataDir += u'/';
    // The window takes over the lock, so the single-copy hold lasts as long as the window.
    std::unique_ptr<frmDuzoVed> window = frmDuzoVed::start(services, std::move(lock), instDir, dataDir);
    // The window is centred on the primary screen's available area, and only when there is a
    // screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    return QApplication::exec();
}
