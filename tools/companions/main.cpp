// AboutQV5: the About box of the suite. Arguments are ignored.

#include "platform/host/toolkit_translation.h"
#include "tools/companions/frmAbout.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    host::installToolkitTranslation();
    return runAboutQV5(app);
}
