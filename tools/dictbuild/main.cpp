// DictBuild: builds dictionaries from .xls books and tab-separated texts. One copy runs at a time.

#include "tools/dictbuild/frmCrtDic.h"
#include "tools/listwindow/listProgram.h"

int main(int argc, char **argv)
{
    return RunListProgram<frmCrtDic, CrtDicServices>(argc, argv, QStringLiteral("DictBuild"));
}
