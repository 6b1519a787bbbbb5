// DictMerge: merges dictionaries into one with renumbered entries. One copy runs at a time.

#include "tools/dictmerge/frmDuzoVed.h"
#include "tools/listwindow/listProgram.h"

int main(int argc, char **argv)
{
    return RunListProgram<frmDuzoVed, ListWindowServices>(argc, argv, QStringLiteral("DictMerge"));
}
