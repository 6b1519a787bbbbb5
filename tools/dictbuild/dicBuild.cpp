// Building a row's dictionary.

#include "tools/dictbuild/dicBuild.h"

#include "tools/dictbuild/dicTarget.h"

#include "common/mdlBtr.h"
#include "common/mdlMsg.h"

#include <QFileInfo>

namespace {

// Statuses of the record manager for a file that cannot be put in place.
constexpr int16_t kFileInUse = 85;
constexpr int16_t kCannotWrite = 18;  // the disk or folder is full or cannot be written

void addMessage(DicCreateSummary &summary, const QString &message)
{
    if (!summary.Messages.isEmpty() && !summary.Messages.endsWith(u'\n')) summary.Messages += u'\n';
    summary.Messages += message;
}

}  // namespace

QString StatusOfResult(int16_t result)
{
    if (result == 0) return QStringLiteral("OK");
    if (result == -2) return QStringLiteral("警告");
    return QStringLiteral("ｴﾗｰ");
}

int16_t BuildDictionary(const QString &text, const QString &dictionary, DicCreateSummary &summary,
                        DicCreatePacing *pacing)
{
    DicTarget place(dictionary);
    // Without a temporary file the build could only write over the old dictionary: nothing is built.
    if (!place.reserve()) {
        summary = DicCreateSummary();
        addMessage(summary, Msg_DbError(kCannotWrite));
        return kCannotWrite;
    }
    const int16_t result = Btr_DicCreate(0, text, place.temporary(), summary, pacing);
    if (result != 0 && result != -2) return result;
    // The reserved name stays an empty file when the source gave no entry.
    if (QFileInfo(place.temporary()).size() == 0) return BuildWroteNoFile;
    if (!place.putInPlace()) {
        const int16_t status = HeldOpenElsewhere(dictionary) ? kFileInUse : kCannotWrite;
        addMessage(summary, Msg_DbError(status));
        return status;
    }
    return result;
}
