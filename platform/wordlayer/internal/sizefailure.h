#pragma once
// Why a document is too large, in the program's words: its size and the limit it passes, for the
// package reader's limits, the main part's, and the memory of an open.

#include "platform/wordlayer/checkcost.h"

#include <QString>

#include <cstdint>

namespace wordlayer {

class MemoryBudget;
class Package;
struct PackageLimits;

// The package holds more parts or unpacks to more bytes than limits allow.
QString packageTooLargeText(const Package &package, const PackageLimits &limits);
QString mainPartTooLargeText(int64_t bytes, int64_t limit);
// Where budget was passed; cost holds the main part's counts once they are known (else nullptr).
QString memoryPassedText(const MemoryBudget &budget, const CheckCost *cost);

}  // namespace wordlayer
