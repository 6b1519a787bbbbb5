// The exports of the headword table: the table of an open dictionary, kept per position block from
// its first use until the block is closed or opened again.

#include "lib/dictdb/dllqv5.h"
#include "lib/dictdb/internal/headword_table.h"

#include "platform/btrieve/btrieve.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#define DLLQV5_EXPORT extern "C" __attribute__((visibility("default")))

namespace dllqv5 {

namespace {

// The record manager names an open file by the first bytes of its block (magic, slot, generation), so
// a block opened again carries other bytes.
constexpr std::size_t kBlockIdentity = 16;

// Keeps the block's address and a copy of its first 16 bytes taken when the table was made, so a
// block closed and opened again at the same address no longer matches and gets a new table.
struct BlockTable {
    const void *block = nullptr;
    char identity[kBlockIdentity] = {};
    std::unique_ptr<HeadwordTable> table;
};

// One mutex guards both lists; open holds at most one entry per block because DBIO_HeadwordTable
// erases a block's old entry before adding the new one.
struct Tables {
    std::mutex mutex;
    std::vector<BlockTable> open;
    std::vector<const void *> written;  // blocks that wrote records since their open
};

Tables &tables()
{
    static Tables t;
    return t;
}

}  // namespace

// Drops both the block's table and its write mark; a null block is ignored.
void forgetHeadwordTable(const void *posBlock)
{
    if (!posBlock) return;
    Tables &t = tables();
    std::lock_guard lock(t.mutex);
    std::erase_if(t.open, [&](const BlockTable &b) { return b.block == posBlock; });
    std::erase(t.written, posBlock);
}

// Each block appears in written at most once, however many records it inserts.
void noteRecordWrite(const void *posBlock)
{
    Tables &t = tables();
    std::lock_guard lock(t.mutex);
    // The last block noted is mostly the one writing again (a build inserts record after record).
    if (!t.written.empty() && t.written.back() == posBlock) return;
    if (std::find(t.written.begin(), t.written.end(), posBlock) == t.written.end()) t.written.push_back(posBlock);
}

// Reports whether the block wrote since its open or the last call, and clears the mark, so a
// second call without new writes returns false.
bool takeRecordWrites(const void *posBlock)
{
    Tables &t = tables();
    std::lock_guard lock(t.mutex);
    return std::erase(t.written, posBlock) > 0;
}

}  // namespace dllqv5

using dllqv5::HeadwordTable;

DLLQV5_EXPORT int32_t DBIO_HeadwordTable(void *posBlock, const void **table)
{
    if (!posBlock || !table) return btr::status::InvalidOperation;
    *table = nullptr;
    try {
        dllqv5::Tables &t = dllqv5::tables();
        std::lock_guard lock(t.mutex);
        for (const dllqv5::BlockTable &b : t.open) {
            // Both the address and the identity bytes must match; a reopened block fails the
            // memcmp and falls through to a fresh table.
            if (b.block == posBlock && std::memcmp(b.identity, posBlock, dllqv5::kBlockIdentity) == 0) {
                *table = b.table.get();
                return DbioOk;
            }
        }
        auto made = std::make_unique<HeadwordTable>();
        std::string stored;
        int32_t st = btr::readCompanion(posBlock, dllqv5::kHeadwordCompanion, stored);
        // KeyNotFound means the file has no stored table and is not an error; any other failing
        // status is returned unchanged with *table left null.
        if (st != btr::status::Ok && st != btr::status::KeyNotFound) return st;
        // A stored table that parse rejects (wrong magic, sizes or offsets) is rebuilt from the
        // records just like a missing one.
        if (st != btr::status::Ok || !made->parse(std::move(stored))) {
            stored = std::string();
            if ((st = made->buildFromRecords(posBlock)) != DbioOk) return st;
        }
        // Removes the stale entry a reopened block may still have, keeping one entry per block.
        std::erase_if(t.open, [&](const dllqv5::BlockTable &b) { return b.block == posBlock; });
        dllqv5::BlockTable entry;
        entry.block = posBlock;
        std::memcpy(entry.identity, posBlock, dllqv5::kBlockIdentity);
        entry.table = std::move(made);
        *table = entry.table.get();
        t.open.push_back(std::move(entry));
        return DbioOk;
    } catch (...) {
        return btr::status::IoError;  // out of memory
    }
}

DLLQV5_EXPORT uint32_t DBIO_HeadwordNarrow(const void *table, DicHeadwordRange *range, const char *key,
                                           int32_t keyLength)
{
    const auto *t = static_cast<const HeadwordTable *>(table);
    if (!t || !range || !key || keyLength <= 0) return 0;
    uint32_t low = range->Low, high = range->High;
    // Example: Depth 5 with a 3-byte key gives depth 3, so narrow leaves the range as it is and
    // Depth becomes 3.
    const uint32_t depth = std::min<uint32_t>(range->Depth, static_cast<uint32_t>(keyLength));
    t->narrow(low, high, depth, std::string_view(key, static_cast<std::size_t>(keyLength)));
    range->Low = low;
    range->High = high;
    range->Depth = static_cast<uint32_t>(keyLength);
    return high - low;
}

DLLQV5_EXPORT const char *DBIO_HeadwordAt(const void *table, uint32_t index, int32_t *length)
{
    const auto *t = static_cast<const HeadwordTable *>(table);
    if (!t || index >= t->size()) {
        if (length) *length = 0;
        return nullptr;
    }
    const std::string_view e = t->entry(index);
    if (length) *length = static_cast<int32_t>(e.size());
    // The bytes live inside the table, so the pointer stays valid exactly as long as the table
    // does.
    return e.data();
}

DLLQV5_EXPORT int32_t DBIO_StoreHeadwordTable(void *posBlock)
{
    if (!posBlock) return btr::status::InvalidOperation;
    try {
        bool stored = false;
        const int32_t st = dllqv5::storeHeadwordTable(posBlock, stored);
        if (st != DbioOk) return st;
        // The records were read, but writing the companion failed; that is reported as an I/O
        // error.
        if (!stored) return btr::status::IoError;
        return DbioOk;
    } catch (...) {
        return btr::status::IoError;
    }
}
