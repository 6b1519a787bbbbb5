// AboutQV5: the About box of the suite. Arguments are ignored.

#include "tools/companions/frmAbout.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runAboutQV5(app);
}
