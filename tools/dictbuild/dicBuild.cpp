// Building a row's dictionary.

#include "tools/dictbuild/dicBuild.h"

#include "tools/dictbuild/dicTarget.h"

#include "common/mdlBtr.h"
#include "common/mdlMsg.h"

#include "platform/cp932/cp932.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// Statuses of the record manager for a file that cannot be put in place.
constexpr int16_t kFileInUse = 85;
constexpr int16_t kCannotWrite = 18;  // the disk or folder is full or cannot be written

// Why the temporary dictionary could not be made or put in place: a full disk as such.
QString failureOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? Msg_DbWriteError(BtrDiskFull) : Msg_DbError(kCannotWrite);
}

// A path as it comes back from code page 932, as the library's messages hold it.
QString asCp932Gives(const QString &path)
{
    return QString::fromStdU16String(cp932::toUtf16(cp932::fromUtf16(path.toStdU16String())));
}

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
        addMessage(summary, failureOf(place.error()));
        return kCannotWrite;
    }
    const int16_t result = Btr_DicCreate(0, text, place.temporary(), summary, pacing);
    // The library names the file it was given, as code page 932 gave it back; the user chose the
    // dictionary.
    summary.Messages.replace(asCp932Gives(place.temporary()), dictionary);
    if (result == BtrDiskFull) addMessage(summary, Msg_DbWriteError(result));
    if (result != 0 && result != -2) return result;
    // The reserved name stays an empty file when the source gave no entry.
    if (QFileInfo(place.temporary()).size() == 0) return BuildWroteNoFile;
    if (!place.putInPlace()) {
        if (place.error() == 0) {
            addMessage(summary, Msg_DbError(kFileInUse));
            return kFileInUse;
        }
        addMessage(summary, failureOf(place.error()));
        return kCannotWrite;
    }
    return result;
}
