// Preparing and converting the sources of a run.

#include "tools/dictbuild/sourceConvert.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/clsNarrow.h"
#include "tools/dictbuild/convertMessages.h"
#include "tools/dictbuild/sourceNames.h"

#include "common/mdlSpr.h"
#include "platform/cp932/cp932.h"
#include "platform/excel/xlsbook.h"
#include "platform/host/save_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int32_t kFirstDataRow = 3;
constexpr int32_t kJapaneseColumn = 2;  // B: the Japanese standard notation
constexpr int32_t kEnglishColumn = 5;   // E: the English standard notation 1

// Copies source over target, every write checked; the work folder is the program's own, so a link in
// the copy's place is replaced, never written through.
bool copyOver(const QString &source, const QString &target)
{
    if (QFileInfo(target).isSymLink() && !QFile::remove(target)) return false;
    return !host::copyWhole(source, target);
}

bool blank(const QString &text)
{
    for (const QChar ch : text)
        if (ch != u' ') return false;
    return true;
}

// The last data row whose Japanese or English standard notation holds more than blanks; the row
// before the first data row when none does.
int32_t lastHeadwordRow(const excel::FirstSheet &sheet)
{
    for (int32_t row = sheet.lastRow(); row >= kFirstDataRow; --row) {
        if (!blank(sheet.text(row, kJapaneseColumn)) || !blank(sheet.text(row, kEnglishColumn))) return row;
    }
    return kFirstDataRow - 1;
}

}  // namespace

std::vector<int32_t> PrepareSources(grid::GridModel &list, const QString &workFolder)
{
    std::vector<int32_t> dataRows(size_t(qMax(0, list.maxRows())) + 1, 0);
    const int32_t tickCol = Spr_FindCol(list, buildlist::k作業対象);
    const int32_t sourceCol = Spr_FindCol(list, buildlist::kExcel辞書名);
    for (int32_t row = 1; row <= list.maxRows(); ++row) {
        if (Spr_GetValue(list, tickCol, row) != QStringLiteral("1")) continue;
        const QString source = Spr_GetValue(list, sourceCol, row);
        if (!IsBookName(source)) continue;
        const QString copy = WorkCopyPath(workFolder, source);
        if (!QFileInfo(source).isFile() || !copyOver(source, copy)) continue;
        excel::FirstSheet sheet;
        if (sheet.load(copy)) dataRows[size_t(row)] = qMax(0, sheet.lastRow() - (kFirstDataRow - 1));
    }
    return dataRows;
}

ConvertResult ConvertSource(const QString &source, const QString &workFolder, int16_t noYakugoFlg,
                            const clsNarrow &narrow)
{
    if (!QFileInfo(source).isFile()) return {QString(), ConvertError::NoSource};
    const QString target = WorkTextPath(workFolder, source);
    if (QFileInfo::exists(target) && !QFile::remove(target)) return {target, ConvertError::CannotWrite};

    QByteArray bytes;
    if (IsBookName(source)) {
        const QString copy = WorkCopyPath(workFolder, source);
        excel::FirstSheet sheet;
        if (const excel::BookResult read = sheet.load(QFileInfo::exists(copy) ? copy : source); !read)
            return {target, ConvertError::CannotRead, BookErrorMessage(read.error)};
        if (noYakugoFlg == 1) {
            // Rows after the last headword are no entries, however far a stray cell stretches the sheet.
            const int32_t lastRow = lastHeadwordRow(sheet);
            for (int32_t row = kFirstDataRow; row <= lastRow; ++row)
                for (const int32_t col : {kJapaneseColumn, kEnglishColumn})
                    if (blank(sheet.text(row, col))) sheet.setText(row, col, QStringLiteral("*?!%1").arg(row));
            bytes = sheet.tabText(lastRow);
        } else {
            bytes = sheet.tabText();
        }
    } else {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) return {target, ConvertError::CannotRead};
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return {target, ConvertError::CannotRead, TextUnreadableMessage()};
        cp932::Cp932Text text = cp932::textFileAsCp932(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (text.badLine != 0) return {target, ConvertError::NotCp932, NotCp932LineMessage(int64_t(text.badLine))};
        if (text.fromUtf8) bytes = QByteArray::fromStdString(text.text);
    }

    const QString text =
        QString::fromStdU16String(cp932::toUtf16(std::string_view(bytes.constData(), size_t(bytes.size()))));
    const std::string narrowed = cp932::fromUtf16(narrow.Conv_Narrow(text).toStdU16String());
    if (const std::optional<QString> failed =
            host::saveWhole(target, QByteArray(narrowed.data(), qsizetype(narrowed.size())), host::Links::Replace))
        return {target, ConvertError::CannotWrite, WorkTextUnwritableMessage(*failed)};
    return {target, ConvertError::None};
}
