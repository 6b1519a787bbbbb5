// DictBuild: builds dictionaries from .xls books and tab-separated texts. One copy runs at a time.

#include "tools/dictbuild/frmCrtDic.h"

#include "common/mdlApi.h"
#include "platform/host/font_substitutes.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/qt_dialogs.h"
#include "platform/host/toolkit_translation.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    host::installToolkitTranslation();
    host::installFontSubstitutes();
    QApplication::setApplicationName(QStringLiteral("DictBuild"));

    // A second copy ends at once, before anything is read or written.
    std::unique_ptr<host::InstanceLock> lock = frmCrtDic::lockOneCopy();
    if (!lock)
        return 0;

    host::QtPrompter prompter;
    host::QtFileDialog fileDialog;
    host::QtLauncher launcher;
    CrtDicServices services(prompter, fileDialog, launcher);

    const QString instDir = host::programFolder() + u'/';
    Api_PrepareDataFolder(instDir);
    QString dataDir = Api_DataFolder();
    if (!dataDir.endsWith(u'/'))
        dataDir += u'/';
    std::unique_ptr<frmCrtDic> window =
        frmCrtDic::start(services, std::move(lock), instDir, dataDir, QApplication::arguments().mid(1));
    window->show();
    return QApplication::exec();
}
