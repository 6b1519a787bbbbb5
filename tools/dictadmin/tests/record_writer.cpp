// Another program writing the dictionary: sets the explanation of one record of an entry.
// Arguments: dictionary, entry number, JE, Typ, explanation. Exit code 0 when written, else the step.
#include "common/mdlBtr.h"

#include <QCoreApplication>
#include <QString>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 6) return 1;
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    PosBlock pos;
    if (Btr_Open(arg(1), pos) != 0) return 2;
    DicFields fields;
    int16_t length = 0;
    if (Btr_FindByNoTyp(pos, fields, length, arg(3), arg(2), arg(4)) != 0) return 3;
    fields.Kaisetu = arg(5);
    if (Btr_Update(pos, fields) != 0) return 4;
    return Btr_Close(pos) == 0 ? 0 : 5;
}
