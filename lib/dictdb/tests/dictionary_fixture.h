#pragma once
// Small helpers to build dictionary records and files for the library's tests.

#include "lib/dictdb/dllqv5.h"

#include "platform/cp932/cp932.h"
#include "testsupport/base/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace dictdb_test {

struct RecordSpec {
    std::string midashi;  // UTF-8
    char je = '0';
    std::string no = "0000001";
    char typ = '0';
    std::string kaisetu = "";
    std::string yomi = "";
};

inline void setText(char *field, std::size_t width, const std::string &utf8)
{
    const std::string bytes = cp932::fromUtf8(utf8);
    ASSERT_LT(bytes.size(), width);
    std::memcpy(field, bytes.data(), bytes.size());
}

inline DicRecord makeRecord(const RecordSpec &spec)
{
    DicRecord record{};
    setText(record.Midashi, sizeof record.Midashi, spec.midashi);
    record.JE[0] = spec.je;
    std::memcpy(record.No, spec.no.data(), 7);
    record.Typ[0] = spec.typ;
    record.HideFlg[0] = '0';
    std::memcpy(record.Hinshi, "12", 2);
    record.TagMidashiFlg[0] = '0';
    setText(record.Yomi, sizeof record.Yomi, spec.yomi);
    setText(record.Kaisetu, sizeof record.Kaisetu, spec.kaisetu);
    return record;
}

inline std::string midashiOf(const DicRecord &record)
{
    return cp932::toUtf8(std::string(record.Midashi, strnlen(record.Midashi, sizeof record.Midashi)));
}

using testsupport::TempFolder;

// The path of a file in the folder in the library's code page, as callers pass it.
inline std::string cp932Path(const TempFolder &folder, const std::string &name)
{
    return cp932::fromUtf8((folder.path() / name).string());
}

// An open dictionary holding the given records, inserted in order with their stored lengths.
class OpenDictionary {
public:
    OpenDictionary(const std::string &cp932Path, const std::vector<RecordSpec> &records)
    {
        EXPECT_EQ(DBIO_Create(cp932Path.c_str()), DbioOk);
        std::memset(&pos, ' ', sizeof pos);
        EXPECT_EQ(DBIO_Open(cp932Path.c_str(), &pos), DbioOk);
        for (const RecordSpec &spec : records) {
            const DicRecord record = makeRecord(spec);
            EXPECT_EQ(DBIO_Insert(&pos, &record, DicStoredLength(&record)), DbioOk);
        }
    }
    ~OpenDictionary() { DBIO_Close(&pos); }
    PosBlock pos{};
};

}  // namespace dictdb_test
