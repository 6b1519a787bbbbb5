// The duplicate-headword check of a source.

#include "tools/dictbuild/dupCheck.h"

#include "tools/dictbuild/buildList.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"

#include <QFile>
#include <QFileInfo>

using namespace dupreport;

namespace {

// The end-of-file status of the record manager: the only normal end of a walk.
constexpr int16_t kEndOfFile = 9;

// Only records of types 0, 1 and 2 are counted; every other type is passed over.
bool isCounted(const QString &typ) { return typ == u"0" || typ == u"1" || typ == u"2"; }

// Collects the records of one headword, which only works because the walk returns each headword's
// records one after another.
struct Group {
    QString headword;
    QString japanese, english;
    int32_t japaneseCount = 0, englishCount = 0;

    // Example: JE "0", No " 12", Typ "0" gives "B12"; a second Japanese record "D7" makes the list
    // "B12, D7" and japaneseCount 2.
    void count(const DicFields &record)
    {
        if (!isCounted(record.Typ)) return;
        const QString code = Api_LocationCode(record.JE, record.No, record.Typ);
        QString &list = record.JE == u"0" ? japanese : english;
        int32_t &n = record.JE == u"0" ? japaneseCount : englishCount;
        list = n == 0 ? code : list + QStringLiteral(", ") + code;
        ++n;
    }
    // One Japanese and one English record under one headword are not a duplicate; two in the same
    // direction are.
    bool duplicated() const { return japaneseCount > 1 || englishCount > 1; }
};

void appendRow(grid::GridModel &report, const Group &group)
{
    // Report rows are numbered from 1, so each new row is the current maximum plus one.
    const int32_t row = report.maxRows() + 1;
    report.setMaxRows(row);
    Spr_SetValue(report, Spr_FindCol(report, k見出し語), row, group.headword);
    Spr_SetValue(report, Spr_FindCol(report, kJJ重複箇所), row, group.japanese);
    Spr_SetValue(report, Spr_FindCol(report, kEE重複箇所), row, group.english);
}

void removeDictionary(const QString &path)
{
    // The log files go with the dictionary, so that no old log is read as part of the dictionary
    // about to be built under this name.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

void DupReport_SetUp(grid::GridModel &report)
{
    report.setMaxRows(0);
    report.setMaxCols(3);
    report.setFont(grid::kDefaultFontFamily, grid::kDefaultFontSize);
    const QString captions[] = {k見出し語, kJJ重複箇所, kEE重複箇所};
    // Column 1 is 30 wide, and columns 2 and 3 are 24 wide.
    for (int32_t col = 1; col <= 3; ++col) {
        grid::CellFormat format;
        format.type = grid::CellType::Static;
        // A headword stands in many cells at most in a damaged source; its list then wraps.
        format.multiLine = true;
        report.setCaption(col, captions[col - 1]);
        report.setColumnFormat(col, format);
        report.setColumnWidth(col, col == 1 ? 30 : 24);
    }
}

QString Api_LocationCode(const QString &je, const QString &no, const QString &typ)
{
    QChar letter;
    if (je == u"0")
        letter = typ == u"0" ? u'B' : u'D';
    else if (typ == u"0")
        letter = u'E';
    else if (typ == u"1")
        letter = u'I';
    else
        letter = u'G';
    bool ok = false;
    // Example: je "1", no " 007", typ "1" gives "I7"; a number that cannot be read is kept as its
    // trimmed text.
    const qlonglong line = no.trimmed().toLongLong(&ok);
    return letter + (ok ? QString::number(line) : no.trimmed());
}

int32_t Api_FindDuplicates(grid::GridModel &report, const QString &dictionary, const QString &reportPath)
{
    PosBlock pos;
    // Returns -1 when the dictionary cannot be opened, the walk ends with another status than end
    // of file, the close fails or the report cannot be saved; otherwise it returns the number of
    // duplicated headwords.
    if (Btr_Open(dictionary, pos) != 0) return -1;
    report.setMaxRows(0);
    Group group;
    DicFields record;
    int16_t length = 0;
    // An empty prefix makes the walk cover every record of the dictionary.
    int16_t status = Btr_FindPrefixAll(pos, record, length, QString());
    while (status == 0) {
        if (record.Midashi != group.headword) {
            if (group.duplicated()) appendRow(report, group);
            group = Group();
            group.headword = record.Midashi;
        }
        group.count(record);
        status = Btr_FindPrefixAllNext(pos, record, length, QString());
    }
    // Only a change of headword writes a group out, so the last group must be written once the
    // walk ends.
    if (group.duplicated()) appendRow(report, group);
    // A walk cut short by a read error would report a part of the source as free of duplicates.
    const bool walkedToEnd = status == kEndOfFile;
    if (Btr_Close(pos) != 0 || !walkedToEnd) return -1;
    // The report lies in the work folder: a link found in its place is replaced, never written through.
    if (!grid::saveTabFile(report, reportPath, host::Links::Replace)) return -1;
    return report.maxRows();
}

QString DupReportPath(const QString &textPath)
{
    // Example: "w/src.txt" gives "w/src.tb2".
    return textPath.chopped(qMin<qsizetype>(4, textPath.size())) + QStringLiteral(".tb2");
}

QString CheckDicPath(const QString &workFolder, const QString &dictionary)
{
    // The check dictionary takes the dictionary's file name in the work folder: "/w/" with
    // "/x/d.qv5" gives "/w/d.qv5".
    return workFolder + dictionary.mid(dictionary.lastIndexOf(u'/') + 1);
}

DupOutcome CheckDupRow(grid::GridModel &list, int32_t row, const QString &textPath, const QString &checkDic,
                       DicCreatePacing *pacing)
{
    removeDictionary(checkDic);
    DicCreateSummary built;
    // The build's result is not tested here; what decides the row is what Api_FindDuplicates
    // returns.
    Btr_DicCreate(1, textPath, checkDic, built, pacing);
    if (pacing) pacing->processEvents();
    grid::GridModel report;
    DupReport_SetUp(report);
    const int32_t n = Api_FindDuplicates(report, checkDic, DupReportPath(textPath));

    using namespace buildlist;
    const int32_t checkCol = Spr_FindCol(list, k重複ﾁｪｯｸ);
    list.setCurrentCell(checkCol, row);
    if (n >= 1) {
        list.setCellType(checkCol, row, grid::CellType::Button);
        list.setButtonCaption(checkCol, row, kButtonCaption);
    } else if (list.hasOwnFormat(checkCol, row)) {
        list.restoreCell(checkCol, row, list.value(checkCol, row), -1, std::nullopt);
    }
    const int32_t tickCol = Spr_FindCol(list, k作業対象);
    const int32_t messageCol = Spr_FindCol(list, kｴﾗｰﾒｯｾｰｼﾞ);
    // Duplicates untick the row so that it is left out of the build until the report is seen.
    if (n >= 1) {
        Spr_SetValue(list, tickCol, row, QStringLiteral("0"));
        Spr_SetValue(list, messageCol, row, kRowMessage);
        return DupOutcome::Duplicates;
    }
    if (n == 0) {
        Spr_SetValue(list, checkCol, row, QStringLiteral("OK"));
        Spr_SetValue(list, tickCol, row, QStringLiteral("1"));
        return DupOutcome::Clean;
    }
    Spr_SetValue(list, checkCol, row, QStringLiteral("ｴﾗｰ"));
    Spr_SetValue(list, tickCol, row, QStringLiteral("0"));
    // What the library found wrong with the source's lines says why the check could not be made.
    const QString why = built.Messages.trimmed();
    Spr_SetValue(list, messageCol, row, why.isEmpty() ? kRowMessage : kRowMessage + u'\n' + why);
    return DupOutcome::Failed;
}
