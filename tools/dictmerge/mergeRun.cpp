// The merge run: the target checks, the loop over the list, the copy of one source.

#include "tools/dictmerge/mergeRun.h"

#include "tools/dictbuild/dicTarget.h"
#include "tools/dictmerge/mergeList.h"

#include "common/mdlApi.h"
#include "common/mdlMsg.h"
#include "common/mdlSpr.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace mergelist;

namespace {

const QString kTitle = QStringLiteral("メッセージ");
const QString kBadTarget = QStringLiteral("統合先QV5辞書名が不正です。");
const QString kOpenFailed = QStringLiteral("DBの開くに失敗しました。");
const QString kReadFailed = QStringLiteral("DBの照会に失敗しました。");
const QString kInsertFailed = QStringLiteral("DBの挿入に失敗しました。");
const QString kCloseFailed = QStringLiteral("DBの閉じるに失敗しました。");
const QString kCreateFailed = QStringLiteral("統合先QV5辞書の作成に失敗しました。");
const QString kTargetInUse = QStringLiteral("統合先QV5辞書は他のプログラムが使用中です。");
const QString kTargetKept = QStringLiteral("統合先QV5辞書は元のままです。");
constexpr int16_t kEndOfFile = 9;

// Why the new target could not be reserved or put in place, in the program's words: a full disk as such.
QString placeFailure(const DicTarget &place)
{
    if (place.error() == 0) return kTargetInUse;
    if (place.error() == ENOSPC || place.error() == EDQUOT) return Msg_DbWriteError(BtrDiskFull);
    return place.reason();
}

// What went wrong with the target, naming it as the library's messages name a dictionary, and why.
QString targetFailure(const QString &what, const QString &target, const QString &why)
{
    return what + QStringLiteral("辞書名 [") + target + u']' + u'\n' + why;
}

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

QString MergeRun::cell(const QString &caption, int32_t row)
{
    return Spr_GetValue(list_, Spr_FindCol(list_, caption), row);
}

void MergeRun::message(const QString &text, host::Icon icon) { prompter_.ask({text, kTitle, icon, host::Buttons::Ok}); }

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

QString MergeRun::makeTarget(const QString &target, DicTarget &place, PosBlock &targetPos)
{
    if (HeldOpenElsewhere(target)) return targetFailure(kCreateFailed, target, kTargetInUse);
    if (!place.reserve()) return targetFailure(kCreateFailed, target, placeFailure(place));
    if (const int16_t created = Btr_Create(place.temporary()); created != 0) {
        place.discard();
        return targetFailure(kCreateFailed, target, Msg_DbWriteError(created));
    }
    if (const int16_t opened = Btr_Open(place.temporary(), targetPos); opened != 0) {
        place.discard();
        return targetFailure(QStringLiteral("辞書DBを開けませんでした。"), target, Msg_DbWriteError(opened));
    }
    return {};
}

void MergeRun::run(const QString &target)
{
    if (list_.maxRows() < 1) return;
    if (prompter_.ask({QStringLiteral("QV5辞書統合処理を行います｡よろしいですか｡"), kTitle, host::Icon::Question,
                       host::Buttons::YesNo}) != host::Answer::Yes)
        return;
    if (!checkTarget(target)) return;
    // A ticked row 1 shows its work before the target is made, and gets its state back when the target
    // cannot be made.
    const bool rowOneTicked = cell(k作業対象, 1) == QStringLiteral("1");
    const QString rowOneState = cell(k処理状況, 1);
    if (rowOneTicked) setCell(k処理状況, 1, kWorking);
    counter_ = counterStart;

    DicTarget place(target);
    PosBlock targetPos;
    if (const QString failure = makeTarget(target, place, targetPos); !failure.isEmpty()) {
        if (rowOneTicked) setCell(k処理状況, 1, rowOneState);
        message(failure + u'\n' + kTargetKept, host::Icon::Error);
        return;
    }

    const int32_t rows = list_.maxRows();
    auto progress = [this](int32_t minimum, int32_t maximum, int32_t value) {
        if (hooks_.progress) hooks_.progress(minimum, maximum, value);
    };
    progress(1, rows + 3, 2);
    if (hooks_.busy) hooks_.busy(true);
    abort_ = false;
    // The rows this run marked OK, and the row whose copy the target refused, with their states of
    // before the run.
    std::vector<MergedRow> merged;
    std::optional<MergedRow> broken;
    int16_t targetStatus = 0;
    for (int32_t row = 1; row <= rows; ++row) {
        if (hooks_.processEvents) hooks_.processEvents();
        if (abort_) break;
        progress(1, rows + 3, row + 1);
        if (cell(k作業対象, row) != QStringLiteral("1")) continue;
        const QString state = row == 1 ? rowOneState : cell(k処理状況, row);
        if (row > 1) setCell(k処理状況, row, kWorking);
        if (hooks_.repaintList) hooks_.repaintList();
        const RowEnd end = copySource(row, targetPos, targetStatus);
        if (end == RowEnd::Done) merged.push_back({row, state});
        if (end == RowEnd::TargetFailed) broken = MergedRow{row, state};
        if (end == RowEnd::StopAll || end == RowEnd::TargetFailed) break;
    }
    progress(1, rows + 3, rows + 3);
    progress(1, rows + 3, 1);
    if (hooks_.busy) hooks_.busy(false);

    // Whatever keeps the new file from replacing the target leaves every row as it was before the run
    // (a source's own failure stays in its row) and says that the target was kept.
    auto keepTarget = [&](const QString &failure) {
        unmark(merged);
        if (broken) setCell(k処理状況, broken->row, broken->state);
        message(failure + u'\n' + kTargetKept, host::Icon::Error);
    };
    // The close commits the last batch of inserts: its failure loses records the rows call merged.
    const int16_t closed = Btr_Close(targetPos);
    if (closed != 0) {
        place.discard();
        keepTarget(targetFailure(QStringLiteral("辞書DBを閉じられませんでした。"), target, Msg_DbWriteError(closed)));
        return;
    }
    if (broken) {
        place.discard();
        keepTarget(targetFailure(kCreateFailed, target, Msg_DbWriteError(targetStatus)));
        return;
    }
    if (!place.putInPlace()) keepTarget(targetFailure(kCreateFailed, target, placeFailure(place)));
}

void MergeRun::unmark(const std::vector<MergedRow> &merged)
{
    for (const MergedRow &row : merged) {
        setCell(k作業対象, row.row, QStringLiteral("1"));
        setCell(k処理状況, row.row, row.state);
    }
}

MergeRun::RowEnd MergeRun::copySource(int32_t row, PosBlock &targetPos, int16_t &targetStatus)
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
        if (const int16_t inserted = Btr_InsertRaw(targetPos, record, length); inserted != 0) {
            setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kInsertFailed);
            // A record of the source too short or too long to be one reaches no file: only that row fails.
            // Any other refusal is the target's, and may take the uncommitted inserts before it along.
            end = inserted == BtrBadLength ? RowEnd::Failed : RowEnd::TargetFailed;
            targetStatus = inserted;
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
        return end == RowEnd::StopAll || end == RowEnd::TargetFailed ? end : RowEnd::Failed;
    }
    if (end == RowEnd::Done) {
        setCell(k作業対象, row, QStringLiteral("0"));
        setCell(k処理状況, row, kDone);
    }
    return end;
}
