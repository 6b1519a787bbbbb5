// kd4: looks terms up in the glossary's dictionaries. One copy runs at a time.

#include "tools/dictadmin/frmKD4.h"

#include "platform/host/font_substitutes.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/qt_dialogs.h"
#include "platform/host/scratch_place.h"
#include "platform/host/toolkit_translation.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    host::installToolkitTranslation();
    host::installFontSubstitutes();
    QApplication::setApplicationName(QStringLiteral("kd4"));
    host::InstanceLock lock(QStringLiteral("kd4"));
    if (!lock.acquired()) return 0;
    // What killed processes (a termscan) left in the scratch place goes now.
    host::removeLeftScratchFolders();

    host::QtPrompter prompter;
    host::QtFileDialog fileDialog;
    host::QtLauncher launcher;
    AdminServices services(prompter, fileDialog, launcher);
    services.processEvents = [] { QApplication::processEvents(); };
    frmKD4 window(services, host::programFolder());
    window.show();
    return QApplication::exec();
}
