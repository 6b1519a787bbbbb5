// The program around a list window.

#include "tools/listwindow/listProgram.h"

#include "common/mdlApi.h"
#include "platform/host/font_substitutes.h"
#include "platform/host/toolkit_translation.h"

#include <QScreen>

// Translation and font substitutes are installed before any window exists. The application name is
// set before the lock is taken under the same name. The lock is null when another copy holds it,
// and mid(1) drops the program path from the arguments.
ListProgram::ListProgram(int &argc, char **argv, const QString &name) : app(argc, argv)
{
    host::installToolkitTranslation();
    host::installFontSubstitutes();
    QApplication::setApplicationName(name);
    lock = ListWindow::lockOneCopy(name);
    arguments = QApplication::arguments().mid(1);
}

void ListProgram::prepareFolders()
{
    instDir = host::programFolder() + u'/';
    Api_PrepareDataFolder(instDir);
    dataDir = Api_DataFolder();
    // Normalises the data folder to end in "/", e.g. "/data" becomes "/data/", because callers
    // append file names directly.
    if (!dataDir.endsWith(u'/')) dataDir += u'/';
}

int ListProgram::run(ListWindow &window)
{
    // Without a primary screen the window keeps its own position; otherwise its frame, not just
    // its client area, is centred on the screen's available area.
    if (QScreen *screen = QGuiApplication::primaryScreen(); screen && window.kind().centred) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return QApplication::exec();
}
