// The merge run: the target checks, the loop over the list, the copy of one source.

#include "tools/dictmerge/mergeRun.h"

#include "tools/dictbuild/dicTarget.h"
#include "tools/dictmerge/mergeList.h"

#include "common/mdlApi.h"
#include "common/mdlMsg.h"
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
const QString kCreateFailed = QStringLiteral("統合先QV5辞書の作成に失敗しました。");
const QString kTargetInUse = QStringLiteral("統合先QV5辞書は他のプログラムが使用中です。");
const QString kTargetKept = QStringLiteral("統合先QV5辞書は元のままです。");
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

void MergeRun::run(const QString &target)
{
    if (list_.maxRows() < 1) return;
    if (prompter_.ask({QStringLiteral("QV5辞書統合処理を行います｡よろしいですか｡"), kTitle, host::Icon::Question,
                       host::Buttons::YesNo}) != host::Answer::Yes)
        return;
    if (!checkTarget(target)) return;
    const QString rowOneState = cell(k処理状況, 1);
    if (cell(k作業対象, 1) == QStringLiteral("1")) setCell(k処理状況, 1, kWorking);
    counter_ = counterStart;

    DicTarget place(target, QStringLiteral("DictMerge"));
    if (HeldOpenElsewhere(target)) {
        message(kCreateFailed + u'\n' + kTargetInUse, host::Icon::Error);
        return;
    }
    if (!place.reserve()) {
        message(kCreateFailed + u'\n' + place.reason(), host::Icon::Error);
        return;
    }
    if (const int16_t created = Btr_Create(place.temporary()); created != 0) {
        place.discard();
        message(kCreateFailed + u'\n' + Msg_DbError(created), host::Icon::Error);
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
        if (hooks_.progress) hooks_.progress(minimum, maximum, value);
    };
    progress(1, rows + 3, 2);
    if (hooks_.busy) hooks_.busy(true);
    abort_ = false;
    std::vector<MergedRow> merged;
    bool targetFailed = false;
    for (int32_t row = 1; row <= rows; ++row) {
        if (hooks_.processEvents) hooks_.processEvents();
        if (abort_) break;
        progress(1, rows + 3, row + 1);
        if (cell(k作業対象, row) != QStringLiteral("1")) continue;
        const QString state = cell(k処理状況, row);
        if (row > 1) setCell(k処理状況, row, kWorking);
        if (hooks_.repaintList) hooks_.repaintList();
        const RowEnd end = copySource(row, targetPos);
        if (end == RowEnd::Done) merged.push_back({row, row == 1 && state == kWorking ? rowOneState : state});
        if (end == RowEnd::TargetFailed) targetFailed = true;
        if (end == RowEnd::StopAll || end == RowEnd::TargetFailed) break;
    }
    progress(1, rows + 3, rows + 3);
    progress(1, rows + 3, 1);
    if (hooks_.busy) hooks_.busy(false);

    // The close commits the last batch of inserts: its failure loses records the rows call merged.
    const int16_t closed = Btr_Close(targetPos);
    if (closed != 0) {
        place.discard();
        unmark(merged);
        message(QStringLiteral("辞書DBを閉じられませんでした。") + u'\n' + Msg_DbError(closed) + u'\n' + kTargetKept,
                host::Icon::Error);
        return;
    }
    if (targetFailed) {
        place.discard();
        unmark(merged);
        message(kCreateFailed + u'\n' + kTargetKept, host::Icon::Error);
        return;
    }
    if (!place.putInPlace()) {
        unmark(merged);
        message(kCreateFailed + u'\n' + (place.reason().isEmpty() ? kTargetInUse : place.reason()), host::Icon::Error);
    }
}

void MergeRun::unmark(const std::vector<MergedRow> &merged)
{
    for (const MergedRow &row : merged) {
        setCell(k作業対象, row.row, QStringLiteral("1"));
        setCell(k処理状況, row.row, row.state);
    }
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
        if (const int16_t inserted = Btr_InsertRaw(targetPos, record, length); inserted != 0) {
            setCell(kｴﾗｰﾒｯｾｰｼﾞ, row, kInsertFailed);
            // A record of the source too short or too long to be one reaches no file: only that row fails.
            // Any other refusal is the target's, and may take the uncommitted inserts before it along.
            end = inserted == BtrBadLength ? RowEnd::Failed : RowEnd::TargetFailed;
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
