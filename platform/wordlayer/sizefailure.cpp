// Why a document is too large, in the program's words.

#include "platform/wordlayer/internal/sizefailure.h"

#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/package.h"

namespace wordlayer {

namespace {

QString megabytes(int64_t bytes) { return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', 1); }

}  // namespace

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

QString memoryPassedText(const MemoryBudget &budget, const CheckCost *cost)
{
    const int64_t limit = budget.limit() >> 20;
    if (!cost)
        return QStringLiteral(
                   "この文書を開くには%1MBを超えるメモリーが要ります（%2で超えました）。1つの文書に使えるのは%1MBまでです。")
            .arg(limit)
            .arg(budget.passedAt());
    const QString document = QStringLiteral("この文書（本文%1MB、%2段落、%3文字）")
                                 .arg(megabytes(cost->partBytes))
                                 .arg(cost->paragraphs)
                                 .arg(cost->chars);
    if (budget.passedAt() == kCheckStage)
        return document +
               QStringLiteral("の用語確認には約%1MBのメモリーが要ると見込まれ、展開した%2MBと合わせると%3MBを超えます。"
                              "1つの文書に使えるのは%3MBまでです。")
                   .arg(cost->checkBytes() >> 20)
                   .arg(budget.charged() >> 20)
                   .arg(limit);
    // The check's share is named when it is one: a hostile part of a small document passes the bound alone.
    const int64_t check = cost->checkBytes() >> 20;
    const QString share = check > 0 ? QStringLiteral("。うち用語確認の見込みは約%1MBです").arg(check) : QString();
    return document + QStringLiteral("を開いて用語確認するには%1MBを超えるメモリーが要ります（%2で超えました%3）。"
                                     "1つの文書に使えるのは%1MBまでです。")
                          .arg(limit)
                          .arg(budget.passedAt(), share);
}

}  // namespace wordlayer
