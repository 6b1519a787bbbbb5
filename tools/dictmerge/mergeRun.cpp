// The merge run: the target checks, the loop over the list, the copy of one source.

#include "tools/dictmerge/mergeRun.h"

#include "tools/dictmerge/mergeList.h"
#include "tools/dictbuild/dicTarget.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

using namespace mergelist;

namespace {

const QString kTitle = QStringLiteral("メッセージ");
const QString kBadTarget = QStringLiteral("統合先QV5辞書名が不正です。");
const QString kOpenFailed = QStringLiteral("DBの開くに失敗しました。");
const QString kReadFailed = QStringLiteral("DBの照会に失敗しました。");
const QString kInsertFailed = QStringLiteral("DBの挿入に失敗しました。");
const QString kCloseFailed = QStringLiteral("DBの閉じるに失敗しました。");
constexpr int16_t kEndOfFile = 9;

// The seven digits of an entry number.
void writeNo(DicRecord &record, int32_t number)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%07d", number);
    std::memcpy(record.No, digits, sizeof record.No);
}

}  // namespace

MergeRun::MergeRun(grid::GridModel &list, host::Prompter &prompter, bool &abort, MergeRunHooks hooks)
    : list_(list), prompter_(prompter), abort_(abort), hooks_(std::move(hooks))
{
}

void MergeRun::setCell(const QString &caption, int32_t row, const QString &value)
{
    Spr_SetValue(list_, Spr_FindCol(list_, caption), row, value);
}

QString MergeRun::cell(const QString &caption, int32_t row) { return Spr_GetValue(list_, Spr_FindCol(list_, caption), row); }

void MergeRun::message(const QString &text, host::Icon icon)
{
    prompter_.ask({text, kTitle, icon, host::Buttons::Ok});
}

bool MergeRun::checkTarget(const QString &target)
{
    if (target.trimmed().isEmpty()) {
        message(QStringLiteral("統合先QV5辞書名を入力して下さい。"), host::Icon::Warning);
        return false;
    }
    // A target without a folder would land wherever the program happens to run: refused.
    const QString folder = Api_GetFolder(target);
    if (target.right(4).toLower() != QStringLiteral(".qv5") || folder.isEmpty() || !QFileInfo(folder).isDir()) {
        message(kBadTarget, host::Icon::Error);
        return false;
    }
    if (hooks_.isNewSource && !hooks_.isNewSource(target)) {
        message(kBadTarget, host::Icon::Error);
        return false;
    }
    // Another spelling of a listed source (a link, "..", a doubled slash) is the same file all the same.
    for (int32_t row = 1; row <= list_.maxRows(); ++row) {
        if (SameFile(target, cell(k統合元QV5辞書名, row))) {
            Spr_SelectRows(list_, row, row);
            message(kBadTarget, host::Icon::Error);
            return false;
        }
    }
    return true;
}

void MergeRun::run(const QString &target)
{
    if (list_.maxRows() < 1)
        return;
    if (prompter_.ask({QStringLiteral("QV5辞書統合処理を行います｡よろしいですか｡"), kTitle, host::Icon::Question,
                       host::Buttons::YesNo}) != host::Answer::Yes)
        return;
    if (!checkTarget(target))
        return;
    if (cell(k作業対象, 1) == QStringLiteral("1"))
        setCell(k処理状況, 1, kWorking);
    counter_ = counterStart;

    DicTarget place(target, QStringLiteral("DictMerge"));
    if (HeldOpenElsewhere(target) || !place.reserve() || Btr_Create(place.temporary()) != 0) {
        place.discard();
        message(QStringLiteral("統合先QV5辞書の作成に失敗しました。"), host::Icon::Error);
        return;
    }
    PosBlock targetPos;
    if (Btr_Open(place.temporary(), targetPos) != 0) {
        place.discard();
        message(QStringLiteral("辞書DBを開けませんでした。"), host::Icon::Error);
        return;
    }

    const int32_t rows = list_.maxRows();
    auto progress = [this](int32_t minimum, int32_t maximum, int32_t value) {
        if (hooks_.progress)
            hooks_.progress(minimum, maximum, value);
    };
    progress(1, rows + 3, 2);
    if (hooks_.busy)
        hooks_.busy(true);
    abort_ = false;
    for (int32_t row = 1; row <= rows; ++row) {
        if (hooks_.processEvents)
            hooks_.processEvents();
        if (abort_)
            break;
        progress(1, rows + 3, row + 1);
        if (cell(k作業対象, row) != QStringLiteral("1"))
            continue;
        if (row > 1)
            setCell(k処理状況, row, kWorking);
        if (hooks_.repaintList)
            hooks_.repaintList();
        if (copySource(row, targetPos) == RowEnd::StopAll)
            break;
    }
    progress(1, rows + 3, rows + 3);
    progress(1, rows + 3, 1);
    if (hooks_.busy)
        hooks_.busy(false);

    if (Btr_Close(targetPos) != 0) {
        place.discard();
        message(QStringLiteral("辞書DBを閉じられませんでした。"), host::Icon::Error);
        return;
    }
    if (!place.putInPlace())
        message(QStringLiteral("統合先QV5辞書の作成に失敗しました。"), host::Icon::Error);
}

MergeRun::RowEnd MergeRun::copySource(int32_t row, PosBlock &targetPos)
{
    PosBlock sourcePos;
    if (Btr_Open(cell(k統合元QV5辞書名, row), sourcePos) != 0) {
        setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kOpenFailed);
        return RowEnd::Failed;
    }
    DicRecord record;
    int16_t length = 0;
    // From the very first record of key 4: a No that sorts before "0000000" is an entry all the same.
    int16_t status = Btr_FindFromNoRaw(sourcePos, record, length, QString());
    if (status != 0) {
        setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kReadFailed);
        Btr_Close(sourcePos);
        return RowEnd::Failed;
    }
    RowEnd end = RowEnd::Done;
    char previous[sizeof record.No];
    bool first = true;
    while (status == 0) {
        if (first || std::memcmp(record.No, previous, sizeof previous) != 0) {
            if (counter_ >= kMergeLastEntryNumber) {
                // The eighth digit would wrap to 0000000 and give two entries one number.
                setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kInsertFailed);
                end = RowEnd::StopAll;
                break;
            }
            first = false;
            std::memcpy(previous, record.No, sizeof previous);
            ++counter_;
        }
        writeNo(record, counter_);
        if (Btr_InsertRaw(targetPos, record, length) != 0) {
            setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kInsertFailed);
            end = RowEnd::Failed;
            break;
        }
        status = Btr_FindFromNoNextRaw(sourcePos, record, length, QString());
        if (status != 0 && status != kEndOfFile) {
            // A source that breaks off is not merged whole: never "OK".
            setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kReadFailed);
            end = RowEnd::Failed;
        }
    }
    if (Btr_Close(sourcePos) != 0) {
        setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kCloseFailed);
        return end == RowEnd::StopAll ? end : RowEnd::Failed;
    }
    if (end == RowEnd::Done) {
        setCell(k作業対象, row, QStringLiteral("0"));
        setCell(k処理状況, row, kDone);
    }
    return end;
}
