#pragma once
// Gathering one dictionary entry into the record the detail pages are written from.
// Every text is Shift-JIS as the dictionary holds it.

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/dictdb/dllqv5.h"

// One entry as the pages show it. Each field holds at most its width less one byte.
struct DetailRecord {
    std::string PrevNo;      // 8: entry number - 1 ("%07ld") when the number is above 1
    std::string NextNo;      // 8: entry number + 1 when the dictionary holds its Japanese standard record
    std::string JMidashi;    // 201: notation of the Japanese standard record
    std::string Yomi;        // 201: its reading
    std::string JIhyouki;    // 3000: Japanese synonyms (kind "1"), joined by ", "
    std::string EIhyouki;    // 3000: English synonyms (kind "1"), then second English notations (kind "2")
    std::string EMidashi;    // 201: notation of the English standard record
    std::string ImgFiles;    // 256: figure names of the Japanese standard record
    std::string Bunya;       // 51: field or source of the Japanese standard record
    std::string Kaisetu;     // 3001: explanation (HTML) of the Japanese standard record
    std::string KikakuName;  // 256: display name of the dictionary from kikaku.txt
    std::string DicPath;     // 256: the dictionary path as given
};

// Byte capacity of a variant list (its 3000-byte field less the NUL).
constexpr std::size_t kVariantListBytes = 2999;

// A variant list being joined: it takes items while they fit whole and closes at the first that does
// not, so the list ends with the last whole item that fits.
struct VariantList {
    std::string text;
    int items = 0;
    bool closed = false;
    void append(std::string_view item);
};

// The notation of a record: TagMidashi when TagMidashiFlg is "1", else Midashi.
std::string Res_PickNotation(const DicRecord &record);

// Appends to list the notations of every record of entryNo, language je and kind typ, in the order
// the dictionary keeps them, in one open-close of the dictionary. Returns 0, or -1 with the failing
// operation's status in status.
int Res_JoinVariants(const std::string &dicPath, const char *je, const std::string &entryNo, const char *typ,
                     VariantList &list, int32_t &status);

// Reads the entry entryNo of the dictionary dicPath (Shift-JIS path, entry number of at most 7
// characters) into out. Returns 0, or -1 with the failing operation's status in status; a standard record
// that does not exist is no failure (its fields stay empty).
int Res_GatherEntry(const std::string &dicPath, const std::string &entryNo, DetailRecord &out, int32_t &status);
