#include "tools/detailpage/termadll.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kEntryNoBytes = sizeof(DicRecord::No);

// Both "no record there" statuses of a keyed read; anything else but 0 is a failure.
constexpr int32_t kKeyNotFound = 4;
constexpr int32_t kEndOfFile = 9;

bool isEntryNumber(const char *entryNo) { return entryNo != nullptr && std::strlen(entryNo) == kEntryNoBytes; }

bool belongsTo(const DicRecord &record, const char *entryNo, char je, char typ)
{
    return record.JE[0] == je && record.Typ[0] == typ && std::memcmp(record.No, entryNo, kEntryNoBytes) == 0;
}

// Reads the first (or next) record at or after JE + No + Typ on key 1 and copies it out only when it
// belongs to the asked entry, language and kind: the read clears its buffer, the caller's must stay as
// it was when nothing is found.
int32_t readOne(void *posBlock, bool first, const char *entryNo, char je, char typ, void *record, int32_t *status)
{
    const std::string key = std::string(1, je) + entryNo + typ;
    DicRecord found;
    int16_t length = 0;
    const int32_t rc = first ? DBIO_GetFirstExtKey(posBlock, &found, &length, key.c_str(), KeyJENoTyp)
                             : DBIO_GetNextExtKey(posBlock, &found, &length, key.c_str(), KeyJENoTyp);
    if (rc == kKeyNotFound || rc == kEndOfFile) {
        if (status != nullptr) *status = DbioOk;
        return 0;
    }
    if (rc != DbioOk) {
        if (status != nullptr) *status = rc;
        return -1;
    }
    if (status != nullptr) *status = DbioOk;
    if (!belongsTo(found, entryNo, je, typ)) return 0;
    std::memcpy(record, &found, sizeof found);
    return 1;
}

}  // namespace

extern "C" int32_t DBIO_FindStandard(void *posBlock, const char *entryNo, const char *je, void *record, int32_t *status)
{
    if (status != nullptr) *status = DbioOk;
    if (!isEntryNumber(entryNo) || je == nullptr || record == nullptr) return 0;
    return readOne(posBlock, true, entryNo, je[0], '0', record, status);
}

extern "C" int32_t DBIO_FindIhyouki(void *posBlock, int32_t continueFlag, const char *entryNo, const char *je,
                                    const char *typ, void *record, int32_t *status)
{
    if (status != nullptr) *status = DbioOk;
    if (!isEntryNumber(entryNo) || je == nullptr || typ == nullptr || record == nullptr) return 0;
    return readOne(posBlock, continueFlag == 0, entryNo, je[0], typ[0], record, status);
}
