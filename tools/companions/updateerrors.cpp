/*
 * Turns failures into the texts of the error log: updateErrorOf maps a system error code to a
 * record number and description, and noScreenError gives the one failure that has no code.
 * failurePlace names the file and the system's reason. The record functions join number,
 * description, place and procedure name, in the order each kind needs, into the text the log
 * writer keeps.
 */
#include "tools/companions/updateerrors.h"

#include <QFile>

#include <cerrno>

UpdateError updateErrorOf(const std::error_code &code)
{
    // Matching by errno value only means something for these two categories; a code of any other
    // category gets the catch-all 75, the same as the default case.
    if (code.category() != std::generic_category() && code.category() != std::system_category())
        return {75, u"パス名が無効です。"_qs};
    switch (code.value()) {
    case ENAMETOOLONG:
    case EILSEQ:
    // ELOOP (too many symbolic links) counts as an unusable name, so the folder search passes over
    // it like an overlong one.
    case ELOOP: return {kBadFileNameError, u"ファイル名または番号が不正です。"_qs};
    case ENOENT: return {53, u"ファイルが見つかりません。"_qs};
    case ENOTDIR: return {76, u"パスが見つかりません。"_qs};
    case EEXIST: return {58, u"既に同名のファイルが存在しています。"_qs};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return {70, u"書き込みできません。"_qs};
    case ENOSPC:
    case EDQUOT: return {61, u"ディスクの空き容量が不足しています。"_qs};
    case EIO: return {57, u"デバイス I/O エラーです。"_qs};
    default: return {75, u"パス名が無効です。"_qs};
    }
}

UpdateError noScreenError() { return {5, u"プロシージャの呼び出し、または引数が不正です。"_qs}; }

QString failurePlace(const std::filesystem::path &path, const std::error_code &code)
{
    // native() is the path's raw bytes; decodeName reads them in the local file-name encoding, so
    // a name that is not UTF-8 still shows.
    QString place =
        QFile::decodeName(QByteArray::fromStdString(path.native())) + u": "_qs + QString::fromLocal8Bit(code.message());
    // A CR or LF in a file name would cut the log's line.
    for (QChar &c : place)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'?';
    return u"（"_qs + place + u"）"_qs;
}

QString trappedRecord(const UpdateError &error, QStringView procedure, QStringView place)
{
    // No separator: number 53 becomes the digits "53" followed directly by its description.
    return QString::number(error.number) + error.description + place.toString() + procedure.toString() + u'\r';
}

QString searchRecord(QStringView procedure, QStringView message) { return procedure.toString() + message.toString(); }

QString workRunRecord(QStringView stepLabel, QStringView previousText, const UpdateError &error, QStringView place)
{
    return stepLabel.toString() + u' ' + previousText.toString() + QString::number(error.number) + error.description +
           place.toString() + u"tmrDsp_Timer\r"_qs;
}

QString missingPatchRecord(QStringView fileName)
{
    return u"Sub Main\rバージョンアップパッチ処理のファイルデータ"_qs + fileName.toString() + u"が不足"_qs;
}
