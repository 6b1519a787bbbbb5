#include "tools/detailpage/entry_gather.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp932/cp932.h"
#include "tools/detailpage/detail_helpers.h"
#include "tools/detailpage/termadll.h"

namespace {

// A fixed field of a record as text: up to its NUL, at most its width less one byte, never ending
// inside a double-byte character (a damaged record cannot run into the next field).
template <std::size_t Width>
std::string fieldText(const char (&field)[Width])
{
    const std::string_view text(field, strnlen(field, Width - 1));
    return std::string(cp932::cutAtCharBoundary(text, Width - 1));
}

constexpr std::size_t kKikakuNameBytes = 255;

// The position block and record buffers of one run, zero-filled as the look-ups expect.
struct Lookup {
    PosBlock pos{};
    const std::string &path;

    explicit Lookup(const std::string &dicPath) : path(dicPath) {}

    int32_t open() { return DBIO_Open(path.c_str(), &pos); }
    int32_t close() { return DBIO_Close(&pos); }

    // One open-find-close of a standard record. Returns 0 with found set, or -1 with status.
    int findStandard(const std::string &entryNo, const char *je, DicRecord &record, bool &found, int32_t &status)
    {
        std::memset(&record, 0, sizeof record);
        found = false;
        if ((status = open()) != DbioOk) return -1;
        int32_t lookStatus = DbioOk;
        const int32_t rc = DBIO_FindStandard(&pos, entryNo.c_str(), je, &record, &lookStatus);
        if (rc == -1) {
            status = lookStatus;
            return -1;
        }
        found = rc == 1;
        if ((status = close()) != DbioOk) return -1;
        return 0;
    }
};

// The entry number as the callers' "%07ld" form of n, or empty when it does not fit seven characters.
std::string formatEntryNumber(long n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%07ld", n);
    return std::strlen(text) <= sizeof(DicRecord::No) ? std::string(text) : std::string();
}

}  // namespace

void VariantList::append(std::string_view item)
{
    if (closed) return;
    const std::size_t separator = items > 0 ? 2 : 0;
    if (text.size() + separator + item.size() > kVariantListBytes) {
        closed = true;
        return;
    }
    if (separator != 0) text += ", ";
    text += item;
    ++items;
}

std::string Res_PickNotation(const DicRecord &record)
{
    return record.TagMidashiFlg[0] == '1' ? fieldText(record.TagMidashi) : fieldText(record.Midashi);
}

int Res_JoinVariants(const std::string &dicPath, const char *je, const std::string &entryNo, const char *typ,
                     VariantList &list, int32_t &status)
{
    Lookup lookup(dicPath);
    DicRecord record;
    std::memset(&record, 0, sizeof record);
    if ((status = lookup.open()) != DbioOk) return -1;
    for (int32_t continueFlag = 0;; continueFlag = 1) {
        int32_t lookStatus = DbioOk;
        const int32_t rc = DBIO_FindIhyouki(&lookup.pos, continueFlag, entryNo.c_str(), je, typ, &record, &lookStatus);
        if (rc == -1) {
            status = lookStatus;
            return -1;
        }
        if (rc == 0) break;
        list.append(Res_PickNotation(record));
        // A closed list takes no more items, so reading on could only cost time.
        if (rc != 1 || list.closed) break;
    }
    if ((status = lookup.close()) != DbioOk) return -1;
    return 0;
}

int Res_GatherEntry(const std::string &dicPath, const std::string &entryNo, DetailRecord &out, int32_t &status)
{
    Lookup lookup(dicPath);
    DicRecord japanese;
    DicRecord english;
    bool found = false;
    status = DbioOk;
    if (lookup.findStandard(entryNo, "0", japanese, found, status) != 0) return -1;
    if (lookup.findStandard(entryNo, "1", english, found, status) != 0) return -1;

    out = DetailRecord{};
    out.JMidashi = Res_PickNotation(japanese);
    out.Yomi = fieldText(japanese.Yomi);

    VariantList japaneseVariants;
    if (Res_JoinVariants(dicPath, "0", entryNo, "1", japaneseVariants, status) != 0) return -1;
    out.JIhyouki = std::move(japaneseVariants.text);

    out.EMidashi = Res_PickNotation(english);
    VariantList englishVariants;
    if (Res_JoinVariants(dicPath, "1", entryNo, "1", englishVariants, status) != 0) return -1;
    if (Res_JoinVariants(dicPath, "1", entryNo, "2", englishVariants, status) != 0) return -1;
    out.EIhyouki = std::move(englishVariants.text);

    out.ImgFiles = fieldText(japanese.ImgFiles);
    out.Bunya = fieldText(japanese.Bunya);
    out.Kaisetu = fieldText(japanese.Kaisetu);

    std::string baseName;
    Kikaku_GetDisplayName(dicPath, baseName, out.KikakuName);
    out.KikakuName = std::string(cp932::cutAtCharBoundary(out.KikakuName, kKikakuNameBytes));
    out.DicPath = dicPath;

    const long n = std::strtol(entryNo.c_str(), nullptr, 10);
    if (n > 1) out.PrevNo = formatEntryNumber(n - 1);

    // The successor of 9999999 has eight digits: no entry can hold it, so it is not looked up.
    const std::string next = formatEntryNumber(n + 1);
    if (!next.empty()) {
        if (lookup.findStandard(next, "0", japanese, found, status) != 0) return -1;
        if (found) out.NextNo = next;
    }
    status = DbioOk;
    return 0;
}
