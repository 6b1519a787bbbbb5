// Files store records packed (schema version 2); files of version 1 store them as they are. Both must
// read back every record's exact bytes and length, through every path, and go on being written in
// their own form.

#include "platform/btrieve/tests/test_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

using namespace btrtest;
namespace st = btr::status;

namespace {

int64_t sqlNumber(const std::string &path, const char *sql)
{
    sqlite3 *db = nullptr;
    int64_t value = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

void runSql(const std::string &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Records whose zeros lie everywhere: the fixed part's tails, a stored zero tail after the
// explanation, a zero tail shorter than a run, zeros inside a field, and no zeros at all.
std::vector<std::string> awkwardRecords()
{
    std::vector<std::string> records = {
        recordBytes(Rec("alpha")),
        recordBytes(Rec("beta", '1', "0000002", '1', '0', "an explanation")),
        recordBytes(Rec("gamma", '0', "0000003", '2', '1', "tail")) + std::string(300, '\0'),
        recordBytes(Rec("delta", '0', "0000004", '0', '0', "d")) + std::string(5, '\0'),
        std::string("eps\0\0\0x\0\0\0\0\0\0\0\0\0\0y", 19) + std::string(kFixed, 'z'),
    };
    std::string dense(kFixed, 'q');
    dense[kJE] = '1';
    records.push_back(dense);
    return records;
}

// Every record in key-0 order with its exact bytes.
std::vector<std::string> readAll(const std::string &path)
{
    Block b;
    EXPECT_EQ(b.open(path), st::Ok);
    std::vector<std::string> found;
    std::string record;
    int16_t status = b.first(0, "", &record);
    while (status == st::Ok) {
        found.push_back(record);
        status = b.next(0, &record);
    }
    EXPECT_EQ(status, st::EndOfFile);
    return found;
}

// The first 12 bytes of every record by rank in key 4's order, read without the in-memory state.
std::map<std::size_t, std::string> heads(const std::string &path)
{
    Block b;
    EXPECT_EQ(b.open(path), st::Ok);
    std::map<std::size_t, std::string> found;
    EXPECT_EQ(btr::walkKey(b.raw(), 4, 12, [&](std::size_t rank, std::string_view r) { found[rank] = r; }), st::Ok);
    return found;
}

// The records written through the record manager into a file of the first schema version (old) and
// into one made as the library makes it now (new).
void writeOldAndNewFiles(const std::string &oldFile, const std::string &newFile,
                         const std::vector<std::string> &records)
{
    for (const std::string &path : {oldFile, newFile}) {
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        if (path == oldFile) runSql(path, "UPDATE meta SET value = 1 WHERE name = 'version'");
        Block b;
        ASSERT_EQ(b.open(path), st::Ok);
        for (const std::string &r : records) ASSERT_EQ(b.insert(r), st::Ok);
    }
}

}  // namespace

TEST(StoredForm, OldAndNewFilesReadTheSameExactBytes)
{
    TempFolder dir;
    const std::vector<std::string> records = awkwardRecords();
    const std::string oldFile = dir.file("old.qv5"), newFile = dir.file("new.qv5");
    ASSERT_NO_FATAL_FAILURE(writeOldAndNewFiles(oldFile, newFile, records));

    std::vector<std::string> expected = readAll(oldFile);
    ASSERT_EQ(expected.size(), records.size());
    for (const std::string &r : records) EXPECT_NE(std::find(expected.begin(), expected.end(), r), expected.end());
    EXPECT_EQ(readAll(newFile), expected);
    EXPECT_EQ(heads(newFile), heads(oldFile));

    std::size_t rawBytes = 0;
    for (const std::string &r : records) rawBytes += r.size();
    EXPECT_EQ(sqlNumber(oldFile, "SELECT sum(length(data)) FROM records"), int64_t(rawBytes));
    EXPECT_LT(sqlNumber(newFile, "SELECT sum(length(data)) FROM records"), int64_t(rawBytes / 2));
    EXPECT_EQ(sqlNumber(oldFile, "SELECT value FROM meta WHERE name = 'version'"), 1);
    EXPECT_EQ(sqlNumber(newFile, "SELECT value FROM meta WHERE name = 'version'"), 2);
}

TEST(StoredForm, UpdatesAndDeletesKeepEachFileInItsForm)
{
    TempFolder dir;
    const std::vector<std::string> records = awkwardRecords();
    const std::string oldFile = dir.file("old.qv5"), newFile = dir.file("new.qv5");
    ASSERT_NO_FATAL_FAILURE(writeOldAndNewFiles(oldFile, newFile, records));
    const std::string longer =
        recordBytes(Rec("alpha", '0', "0000001", '0', '0', "now explained")) + std::string(9, '\0');
    for (const std::string &path : {oldFile, newFile}) {
        SCOPED_TRACE(path);
        Block b;
        ASSERT_EQ(b.open(path), st::Ok);
        ASSERT_EQ(b.first(0, "alpha"), st::Ok);
        ASSERT_EQ(b.update(longer), st::Ok);
        ASSERT_EQ(b.first(0, "beta"), st::Ok);
        ASSERT_EQ(b.erase(), st::Ok);
    }
    const std::vector<std::string> after = readAll(oldFile);
    EXPECT_EQ(readAll(newFile), after);
    ASSERT_EQ(after.size(), records.size() - 1);
    EXPECT_NE(std::find(after.begin(), after.end(), longer), after.end());
    EXPECT_EQ(sqlNumber(oldFile, "SELECT length(data) FROM records WHERE id = 1"), int64_t(longer.size()));
}

TEST(StoredForm, DamagedPackedRecordIsAnErrorNotGarbage)
{
    TempFolder dir;
    const std::string path = dir.file("dict.qv5");
    ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
    {
        Block b;
        ASSERT_EQ(b.open(path), st::Ok);
        ASSERT_EQ(b.insert(Rec("alpha")), st::Ok);
    }
    // A run that claims more bytes than the stored value holds, and a header cut short.
    for (const char *damage : {"UPDATE records SET data = x'0500000061'", "UPDATE records SET data = x'010000'"}) {
        SCOPED_TRACE(damage);
        runSql(path, damage);
        Block b;
        ASSERT_EQ(b.open(path), st::Ok);
        std::string record;
        EXPECT_EQ(b.first(0, "", &record), st::IoError);
    }
}
