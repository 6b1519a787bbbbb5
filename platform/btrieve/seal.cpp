// A closed record file made whole by itself: its log folded in, and the file read alone checked.

#include "platform/btrieve/btrieve.h"

#include "platform/btrieve/internal/store.h"

#include <memory>

namespace btr {

namespace {

int16_t fold(const char *path, bool whole)
{
    if (!path || !*path) return status::FileNameTooLong;
    std::unique_ptr<detail::Store> store;
    if (const int16_t st = detail::Store::open(path, store); st != status::Ok) return st;
    return store->foldLog(whole);
    // Closed here, the last connection to the file: SQLite removes the emptied log and the
    // shared-memory file.
}

}  // namespace

int16_t foldFileLog(const char *path) { return fold(path, false); }

int16_t sealFile(const char *path)
{
    if (const int16_t st = fold(path, true); st != status::Ok) return st;
    return detail::Store::checkAlone(path);
}

}  // namespace btr
