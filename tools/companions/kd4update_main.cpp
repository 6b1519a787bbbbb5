// Kd4Update: updates the installed suite from the folder EXE beside it. Arguments are ignored.

#include "common/mdlApi.h"
#include "platform/host/instance.h"
#include "platform/host/mounts.h"
#include "platform/host/qt_dialogs.h"
#include "platform/host/toolkit_translation.h"
#include "tools/companions/modMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    host::installToolkitTranslation();
    host::QtPrompter prompter;
    host::ProcMountTable mounts;
    // The log goes to the data folder: the program's own folder may be read-only media.
    modMain module(host::programFolder(), Api_DataFolder(), prompter, mounts);
    return Main(module);
}
