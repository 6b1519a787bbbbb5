#pragma once
// The merge run behind 統合: checks the target, builds it anew and copies, for every ticked row of the
// merge list in grid order, all records of the row's source into it, each entry renumbered from one
// running seven-digit counter (0000001 upwards, across sources). Each row shows how its source fared.
//
// Every record is copied as the source stores it, byte for byte with its stored length; only the
// seven bytes of No change. Records are read in key-4 order from the first record of the file, so
// a source's records of one No come together; a record whose No differs from the one copied last, and
// every source's first record, takes the next number.
//
// The target is built under a temporary name in its folder and renamed over the target only when every
// write into it succeeded and it was closed without fault: a failed set-up, an insert or close the disk
// refuses, a killed program or a target that another process holds open leaves an existing target as
// it was. The rows then show nothing as merged: a row marked OK during such a run gets back its tick
// and its state of before the run, for none of its records reached the target, and a row shown as
// 処理中 (row 1 before the target is made, the row whose copy the target refused) gets back its state.
// The message says why (a full disk as such) and that the target was kept.

#include "common/mdlBtr.h"
#include "platform/grid/gridmodel.h"
#include "platform/host/prompter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class DicTarget;

// What the run asks of its window.
struct MergeRunHooks {
    // The window's IsNewSource: false, with that row selected, when a row names the text.
    std::function<bool(const QString &)> isNewSource;
    // Lets the window handle pending events (中止 among them); called once before each row.
    std::function<void()> processEvents;
    // The progress bar: its range and value.
    std::function<void(int32_t minimum, int32_t maximum, int32_t value)> progress;
    // The wait cursor on (true) and off.
    std::function<void(bool)> busy;
    // Paints the list at once, without handling other events: the row about to be copied shows its
    // 処理中 while its source is copied.
    std::function<void()> repaintList;
};

// The highest entry number the seven digits hold.
inline constexpr int32_t kMergeLastEntryNumber = 9'999'999;

class MergeRun {
public:
    // abort: the window's stop flag, cleared when the copying starts and read before each row.
    MergeRun(grid::GridModel &list, host::Prompter &prompter, bool &abort, MergeRunHooks hooks);

    // The number the counter starts from (the first entry takes the next one): 0, but tests start near
    // the end of the numbering.
    int32_t counterStart = 0;

    // The whole run on the target named by the target box's text.
    void run(const QString &target);

private:
    enum class RowEnd { Done, Failed, StopAll, TargetFailed };
    // A row the run marked OK, or whose copy the target refused, and its state before the run.
    struct MergedRow {
        int32_t row;
        QString state;
    };
    bool checkTarget(const QString &target);
    // Reserves the new file beside the target, creates and opens it: nothing, or what kept it from being
    // made.
    QString makeTarget(const QString &target, DicTarget &place, PosBlock &targetPos);
    void unmark(const std::vector<MergedRow> &merged);
    // targetStatus: the target's refusal when the answer is TargetFailed.
    RowEnd copySource(int32_t row, PosBlock &targetPos, int16_t &targetStatus);
    void setCell(const QString &caption, int32_t row, const QString &value);
    QString cell(const QString &caption, int32_t row);
    void message(const QString &text, host::Icon icon);

    grid::GridModel &list_;
    host::Prompter &prompter_;
    bool &abort_;
    MergeRunHooks hooks_;
    int32_t counter_ = 0;
};
