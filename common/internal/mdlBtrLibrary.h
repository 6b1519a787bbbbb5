#pragma once
// The binding of libdllqv5.so for the wrappers of mdlBtr: loaded by file name at the first use. Not for
// callers of the wrappers.

#include "lib/dictdb/dllqv5.h"

#include <string>

namespace mdlbtr_detail {

struct Dllqv5Entries {
    decltype(&DBIO_Open) open = nullptr;
    decltype(&DBIO_Close) close = nullptr;
    decltype(&DBIO_GetFirstExtKey) getFirst = nullptr;
    decltype(&DBIO_GetNextExtKey) getNext = nullptr;
    decltype(&DBIO_Create) create = nullptr;
    decltype(&DBIO_Insert) insert = nullptr;
    decltype(&DBIO_Update) update = nullptr;
    decltype(&DBIO_Delete) remove = nullptr;
    decltype(&DicCreate) dicCreate = nullptr;
    decltype(&DBIO_HeadwordTable) headwordTable = nullptr;
    decltype(&DBIO_HeadwordNarrow) headwordNarrow = nullptr;
    decltype(&DBIO_HeadwordAt) headwordAt = nullptr;
};

// The entry points, bound at the first call; an entry point that could not be bound is null.
const Dllqv5Entries &dllqv5();

// Binds the library of that file name instead (tests: a name that cannot be loaded stands for a
// missing library). True when it was loaded.
bool rebindDllqv5(const std::string &fileName);

inline constexpr const char *kDllqv5FileName = "libdllqv5.so";

}  // namespace mdlbtr_detail
