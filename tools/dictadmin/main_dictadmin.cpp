// DictAdmin: searches a dictionary and edits the records of its entries. One copy runs at a time.

#include "tools/dictadmin/frmKaisetuTool.h"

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
    QApplication::setApplicationName(QStringLiteral("DictAdmin"));
    host::InstanceLock lock(QStringLiteral("DictAdmin"));
    if (!lock.acquired()) return 0;
    // What killed processes (a termscan) left in the scratch place goes now.
    host::removeLeftScratchFolders();

    host::QtPrompter prompter;
    host::QtFileDialog fileDialog;
    host::QtLauncher launcher;
    AdminServices services(prompter, fileDialog, launcher);
    frmKaisetuTool window(services, host::programFolder());
    window.show();
    return QApplication::exec();
}
