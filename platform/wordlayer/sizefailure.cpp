// Why a document is too large, in the program's words.

#include "platform/wordlayer/internal/sizefailure.h"

#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/package.h"

namespace wordlayer {

namespace {

// Bytes as mebibytes with one decimal place. For example, 3,670,016 bytes gives "3.5".
QString megabytes(int64_t bytes) { return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', 1); }

}  // namespace

// The part count is checked first. Only when it is within its limit does the message speak of the
// unpacked size. Limits are shifted down to whole megabytes, so they are rounded down.
QString packageTooLargeText(const Package &package, const PackageLimits &limits)
{
    if (package.partCount() > limits.maxParts)
        return QStringLiteral("この文書は部品が%1個あります。開ける文書の部品は%2個までです。")
            .arg(package.partCount())
            .arg(limits.maxParts);
    return QStringLiteral("この文書は展開すると%1MBあります。開ける文書は展開して%2MBまでです。")
        .arg(megabytes(package.unpackedBytes()))
        .arg(limits.maxTotalBytes >> 20);
}

QString mainPartTooLargeText(int64_t bytes, int64_t limit)
{
    return QStringLiteral("この文書の本文は%1MBあります。開ける本文は%2MBまでです。")
        .arg(megabytes(bytes))
        .arg(limit >> 20);
}

// Without a cost, the message gives the limit and the budget's passedAt. With a cost, it also
// gives the body's size in megabytes, its paragraph count and its character count.
QString memoryPassedText(const MemoryBudget &budget, const CheckCost *cost)
{
    const int64_t limit = budget.limit() >> 20;
    if (!cost)
        return QStringLiteral(
                   "この文書を開くには%1MBを超えるメモリーが要ります（%2で超えました）。1つの文書に使えるのは%1MBまでです。")
            .arg(limit)
            .arg(budget.passedAt());
    return QStringLiteral(
               "この文書（本文%1MB、%2段落、%3文字）を開くには%4MBを超えるメモリーが要ります（%5で超えました）。"
               "1つの文書に使えるのは%4MBまでです。")
        .arg(megabytes(cost->partBytes))
        .arg(cost->paragraphs)
        .arg(cost->chars)
        .arg(limit)
        .arg(budget.passedAt());
}

}  // namespace wordlayer
