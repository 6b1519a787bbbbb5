// TermaQV5: the main program. One copy runs at a time; the start window is its start-up and shut-down.
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/mdlHit.h"
#include "main/shell/frmMode.h"
#include "platform/host/font_substitutes.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/qt_dialogs.h"
#include "platform/host/scratch_place.h"
#include "platform/host/toolkit_translation.h"
#include "platform/wordlayer/conversion_folder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    host::installToolkitTranslation();
    host::installFontSubstitutes();
    // Message boxes without a title of their own show this name.
    QApplication::setApplicationName(QStringLiteral("TermaQV5"));

    // A second copy ends at once, before anything is read or written.
    host::InstanceLock lock(QStringLiteral("TermaQV5"));
    if (!lock.acquired()) return 0;
    // What .doc conversions of a killed copy left in the temporary folder goes now.
    wordlayer::removeLeftConversionFolders();
    // And what killed processes (a termscan) left in the scratch place.
    host::removeLeftScratchFolders();

    // The windows end the program themselves: the start window is hidden while a document window is
    // open, and closing that window shows it again.
    QApplication::setQuitOnLastWindowClosed(false);

    MainConfig config;
    HitEngine engine(config);
    host::QtPrompter prompter;
    config.tellFailuresTo(&prompter);
    host::QtFileDialog fileDialog;
    host::QtLauncher launcher;
    MainServices services{config, engine, prompter, fileDialog, launcher};

    frmMode start(services, host::programFolder());
    start.show();
    return QApplication::exec();
}
