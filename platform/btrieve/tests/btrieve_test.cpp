/*
 * Tests the record-file interface end to end: exact bytes read back, the order of every dictionary
 * key, look-ups at or after a value, refused lengths, keys and blocks, creating and opening files,
 * and key flags. RecordFileTest gives each test a new dictionary file in its own temporary folder,
 * already open in block. insertSix fills that file with kSix, whose ids follow insertion order.
 * Tests use Block's helpers, or btr::call itself when the raw buffers or the length must be seen.
 * runSql edits the SQLite file between opens to make files the library would not write.
 */
#include "platform/btrieve/tests/test_support.h"

#include "platform/btrieve/internal/sqlite_query.h"

#include <sqlite3.h>

#include <fstream>
#include <random>

using namespace btrtest;
namespace st = btr::status;

namespace {

// Six records whose orders differ on every key; the ASCII headwords differ only by case, 紳 (0x90 0x61)
// and 植 (0x90 0x41) only by the case of a trail byte.
const std::string kShin = "\x90\x61", kShoku = "\x90\x41";
// Key 1 (JE, No, Typ) gives 000000010 for 植, 000000020 for 紳 and 000000030 for ALPHA, then
// 100000010, 100000020 and 100000030, so no two values tie. On key 0, Alpha, alpha and ALPHA fold
// alike and keep ids 2, 3 and 6 in that order.
const std::vector<Rec> kSix = {
    {"beta", '1', "0000003", '0'},   // id 1
    {"Alpha", '1', "0000001", '0'},  // id 2
    {"alpha", '1', "0000002", '1'},  // id 3
    {kShin, '0', "0000002", '0'},    // id 4
    {kShoku, '0', "0000001", '1'},   // id 5
    {"ALPHA", '0', "0000003", '0'},  // id 6
};

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("dict.qv5");
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        ASSERT_EQ(block.open(path), st::Ok);
    }
    void insertSix()
    {
        for (const Rec &r : kSix) ASSERT_EQ(block.insert(r), st::Ok);
    }
    TempFolder dir;
    std::string path;
    Block block;
};

// The stream is a temporary, so it is closed at the end of the statement and the file is complete
// when writeFile returns.
void writeFile(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// sqlite3_open creates the file if it is missing. A failing statement is reported with SQLite's
// message, and the handle is still closed.
void runSql(const std::string &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// About one byte in three is zero, so NULs inside a record must survive, and the fixed seed makes
// a failure repeat. Lengths reach from 215, the shortest accepted (214 is refused below), to
// kMaxRecordBytes. The entry numbers 0000000 to 0000005 at kNo are distinct, so first on key 4
// finds exactly that record.
TEST_F(RecordFileTest, ReadsBackExactlyTheStoredBytes)
{
    std::mt19937 rng(7);
    const std::size_t lengths[] = {215, 216, 929, 3924, 3925, btr::kMaxRecordBytes};
    std::vector<std::string> stored;
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        std::string r(lengths[i], '\0');
        for (char &c : r) c = static_cast<char>(rng() % 3 ? rng() : 0);
        r.replace(kNo, 7, "000000" + std::to_string(i));  // key 4 finds it
        stored.push_back(r);
        ASSERT_EQ(block.insert(r), st::Ok);
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE("length " + std::to_string(lengths[i]));
        std::string back;
        ASSERT_EQ(block.first(4, "000000" + std::to_string(i), &back), st::Ok);
        EXPECT_EQ(block.lastLength, lengths[i]);
        EXPECT_EQ(back, stored[i]);
    }
}

// 0xAA in every byte shows any write past the record or past the key. Key 4 with 0000002 finds
// alpha (id 3, inserted before 紳, which has the same number). It has nothing past the fixed part,
// so length becomes kFixed.
TEST_F(RecordFileTest, LeavesTheBuffersAloneBeyondRecordAndKey)
{
    insertSix();
    std::string data(kFullRecord, '\xAA');
    char key[btr::kKeyBufferSize];
    std::memset(key, '\xAA', sizeof key);
    std::memcpy(key, "0000002", 8);  // the NUL ends the value: the 0xAA bytes after it are not part of it
    uint16_t length = kFullRecord;
    ASSERT_EQ(btr::call(btr::Op::GetGreaterOrEqual, block.raw(), data.data(), length, key, 4), st::Ok);
    EXPECT_EQ(length, kFixed);
    EXPECT_EQ(midashiOf(data), "alpha");
    EXPECT_EQ(data.find_first_not_of('\xAA', kFixed), std::string::npos) << "data past the record untouched";
    EXPECT_EQ(std::string(key, 8), std::string("0000002\0", 8));
    EXPECT_EQ(std::string(key + 8, 10), std::string(10, '\xAA')) << "key buffer past the key untouched";
}

TEST_F(RecordFileTest, EveryKeyHasItsOrderWithDuplicatesInInsertionOrder)
{
    insertSix();
    const std::string A = "ALPHA", a = "alpha", Al = "Alpha";
    struct Case {
        const char *name;
        int key;
        std::vector<std::string> order;
    };
    // Traced from kSix: key 4 compares only the entry number, so Alpha and 植 (both 0000001) keep
    // ids 2 and 5. Key 3 gives 00 for 紳 and ALPHA, 01 for 植, 10 for beta and Alpha, and 11 for
    // alpha.
    const std::vector<Case> cases = {
        {"0 headword, case folded", 0, {Al, a, A, "beta", kShin, kShoku}},
        {"1 JE No Typ", 1, {kShoku, kShin, A, Al, a, "beta"}},
        {"2 JE No Typ HideFlg", 2, {kShoku, kShin, A, Al, a, "beta"}},
        {"3 JE then Typ", 3, {kShin, A, kShoku, "beta", Al, a}},
        {"4 No", 4, {Al, kShoku, a, kShin, "beta", A}},
        {"5 JE then headword", 5, {A, kShin, kShoku, Al, a, "beta"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scan(block, c.key), c.order);
    }
}

TEST_F(RecordFileTest, LooksUpTheFirstRecordAtOrAfterTheKey)
{
    insertSix();
    struct Case {
        const char *name;
        int key;
        std::string from;
        int16_t status;
        std::string found;
        std::string keyValue;  // the key buffer's first bytes after the read
    };
    // A short search value sorts as if padded with NULs. On key 1, 1000000 falls just before
    // 100000010, so Alpha is found and the key buffer gets its full value. Keys 0 and 5 fold the
    // search value, but the key buffer holds the stored bytes (1Alpha). 0xFF sorts after every
    // value.
    const Case cases[] = {
        {"prefix, other case", 0, "AL", st::Ok, "Alpha", "Alpha"},
        {"between keys", 0, "alphb", st::Ok, "beta", "beta"},
        {"trail byte folded: 植 finds 紳 inserted before it", 0, kShoku, st::Ok, kShin, kShin},
        {"key 5: JE exact", 5, "1", st::Ok, "Alpha", "1Alpha"},
        {"key 5: Japanese headword", 5, "0" + kShoku, st::Ok, kShin, "0" + kShin},
        {"key 1 returns the full key value", 1, "1000000", st::Ok, "Alpha", "100000010"},
        {"key 3, two segments", 3, "01", st::Ok, kShoku, "01"},
        {"past every key", 0, "\xff", st::EndOfFile, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string record;
        EXPECT_EQ(block.first(c.key, c.from, &record), c.status);
        if (c.status != st::Ok) continue;
        EXPECT_EQ(midashiOf(record), c.found);
        EXPECT_EQ(block.keyValue.substr(0, c.keyValue.size()), c.keyValue);
    }
}

TEST_F(RecordFileTest, OnEmptyFileALookUpIsEndOfFile)
{
    EXPECT_EQ(block.first(0, ""), st::EndOfFile);
    EXPECT_EQ(block.next(0), st::EndOfFile);
}

// beta's record is longer than 100 bytes. Its first 100 bytes are copied, length says 100 and the
// status is DataBufferTooShort. Yet beta becomes current, so next on key 0 gives 紳, which follows
// it.
TEST_F(RecordFileTest, ShortBufferGetsACutCopyAndTheRecordIsCurrent)
{
    insertSix();
    std::string data(100, '\0');
    char key[btr::kKeyBufferSize] = "beta";
    uint16_t length = 100;
    EXPECT_EQ(btr::call(btr::Op::GetGreaterOrEqual, block.raw(), data.data(), length, key, 0), st::DataBufferTooShort);
    EXPECT_EQ(length, 100) << "the bytes copied";
    EXPECT_EQ(data, recordBytes(kSix[0]).substr(0, 100));
    std::string next;
    EXPECT_EQ(block.next(0, &next), st::Ok);
    EXPECT_EQ(midashiOf(next), kShin);
}

// Refused inserts store nothing, as the empty look-up afterwards shows. Insert takes key numbers
// -1 to 5, but reads take only 0 to 5. A null data pointer on insert counts as a bad length, and a
// null key buffer on a read counts as a key buffer too short.
TEST_F(RecordFileTest, RefusesWritesOfWrongLengthOrKey)
{
    struct Case {
        const char *name;
        std::size_t length;
        int16_t keyNumber;
        int16_t status;
    };
    const Case cases[] = {
        {"shorter than the fixed part", 214, 0, st::InvalidRecordLength},
        {"longer than the maximum", btr::kMaxRecordBytes + 1, 0, st::InvalidRecordLength},
        {"key number past the keys", 215, 6, st::InvalidKeyNumber},
        {"key number below -1", 215, -2, st::InvalidKeyNumber},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string r = recordBytes(kSix[0]);
        r.resize(c.length);
        EXPECT_EQ(block.insert(r, c.keyNumber), c.status);
    }
    uint16_t length = 215;
    char key[256] = {};
    EXPECT_EQ(btr::call(btr::Op::Insert, block.raw(), nullptr, length, key, 0), st::InvalidRecordLength) << "no data";
    EXPECT_EQ(block.first(0, ""), st::EndOfFile) << "nothing was stored";
    EXPECT_EQ(block.first(6, ""), st::InvalidKeyNumber);
    EXPECT_EQ(block.first(-1, ""), st::InvalidKeyNumber);
    std::string data(kFullRecord, '\0');
    EXPECT_EQ(btr::call(btr::Op::GetGreaterOrEqual, block.raw(), data.data(), length, nullptr, 0),
              st::KeyBufferTooShort);
}

// Key number -1 refuses an existing file and keeps its records. Key number 0 replaces the file,
// but not while a block in this process has it open. Besides the file, only the -wal and -shm
// files SQLite keeps for the open block may be in the folder.
TEST_F(RecordFileTest, CreateReplacesAnExistingFileOnlyWithKeyNumberZero)
{
    insertSix();
    ASSERT_EQ(block.close(), st::Ok);
    EXPECT_EQ(create(path, dictionarySpec(), -1), st::FileExists);
    ASSERT_EQ(block.open(path), st::Ok);
    EXPECT_EQ(scan(block, 0).size(), 6u) << "refused create left the file as it was";
    EXPECT_EQ(create(path, dictionarySpec(), 0), st::FileInUse) << "open in this process";
    ASSERT_EQ(block.close(), st::Ok);
    ASSERT_EQ(create(path, dictionarySpec(), 0), st::Ok);
    ASSERT_EQ(block.open(path), st::Ok);
    EXPECT_EQ(block.first(0, ""), st::EndOfFile) << "the new file is empty";
    EXPECT_EQ(block.insert(kSix[1]), st::Ok);
    // Nothing but the file and the logs of its open block: no temporary file of the creates.
    const std::string file = std::filesystem::path(path).filename();
    for (const auto &e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename();
        EXPECT_TRUE(name == file || name == file + "-wal" || name == file + "-shm") << name;
    }
}

// Segments are given as position, length and flags, with 1-based positions, so one at 200 of
// length 20 ends past a 215-byte record. No case may leave the file or a temporary file.
TEST(Create, RefusesBadBuffersAndLeavesNoFile)
{
    TempFolder dir;
    struct Case {
        const char *name;
        std::vector<unsigned char> buffer;
    };
    const Case cases[] = {
        {"no key", creationBuffer(215, 0, {})},
        {"segment past the record", creationBuffer(215, 1, {{200, 20, 3}})},
        {"more segments than the buffer holds", creationBuffer(215, 6, {{1, 10, 3}, {1, 10, 3}}, 9, 48)},
        {"empty buffer", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.qv5");
        EXPECT_EQ(create(path, c.buffer), st::InvalidFileSpec);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no temporary file left";
}

// An empty path, a pair of quotes around nothing and a folder are answered like an over-long path.
// Only a missing folder gets FileNotFound.
TEST(Create, AnswersForBadPaths)
{
    TempFolder dir;
    struct Case {
        const char *name;
        std::string path;
        int16_t status;
    };
    const Case cases[] = {
        {"folder missing", dir.file("none/dict.qv5"), st::FileNotFound},
        {"path too long", dir.file(std::string(1100, 'x')), st::FileNameTooLong},
        {"empty", "", st::FileNameTooLong},
        {"empty in quotes", "\"\"", st::FileNameTooLong},
        {"a folder", dir.path(), st::FileNameTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(create(c.path, dictionarySpec()), c.status);
    }
}

// Existing files that are not record files get NotARecordFile, including SQLite without the record
// schema and a record file whose meta version was set to 3. A quoted path still opens. For Open,
// btr::call takes the path in the key buffer, so a null key buffer gives FileNameTooLong and a
// null block gives FileNotOpen.
TEST(Open, AnswersForFilesThatAreNotRecordFiles)
{
    TempFolder dir;
    writeFile(dir.file("text.qv5"), "just some text, longer than an SQLite header would be\n");
    writeFile(dir.file("empty.qv5"), "");
    runSql(dir.file("other.qv5"), "CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    ASSERT_EQ(create(dir.file("newer.qv5"), dictionarySpec()), st::Ok);
    runSql(dir.file("newer.qv5"), "UPDATE meta SET value = 3 WHERE name = 'version'");
    ASSERT_EQ(create(dir.file("good.qv5"), dictionarySpec()), st::Ok);
    struct Case {
        const char *name;
        std::string path;
        int16_t status;
    };
    const Case cases[] = {
        {"missing file", dir.file("missing.qv5"), st::FileNotFound},
        {"missing folder", dir.file("none/x.qv5"), st::FileNotFound},
        {"a text file", dir.file("text.qv5"), st::NotARecordFile},
        {"an empty file", dir.file("empty.qv5"), st::NotARecordFile},
        {"SQLite of another schema", dir.file("other.qv5"), st::NotARecordFile},
        {"a newer schema version", dir.file("newer.qv5"), st::NotARecordFile},
        {"a folder", dir.path(), st::NotARecordFile},
        {"path too long", dir.file(std::string(1100, 'x')), st::FileNameTooLong},
        {"empty path", "", st::FileNameTooLong},
        {"quoted path", "\"" + dir.file("good.qv5") + "\"", st::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Block b;
        EXPECT_EQ(b.open(c.path), c.status);
    }
    const std::string text = dir.file("text.qv5");
    std::ifstream in(text, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 9), "just some") << "left untouched";
    char block[btr::kPositionBlockSize] = {};
    uint16_t length = 0;
    EXPECT_EQ(btr::call(btr::Op::Open, block, nullptr, length, nullptr, 0), st::FileNameTooLong) << "no path";
    std::string good = dir.file("good.qv5");
    EXPECT_EQ(btr::call(btr::Op::Open, nullptr, nullptr, length, good.data(), 0), st::FileNotOpen) << "no block";
}

// Query is tested directly on a zero-length blob and a NULL. The braces end q before the statement
// is finalized and the connection closed.
TEST(Open, AnEmptyBlobReadsAsAnEmptyValueNeverANullPointer)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT X'', NULL", -1, &s, nullptr), SQLITE_OK);
    {
        btr::detail::Query q(s);
        ASSERT_EQ(q.step(), SQLITE_ROW);
        for (int column : {0, 1}) {
            EXPECT_TRUE(q.blob(column).empty());
            EXPECT_NE(q.blob(column).data(), nullptr) << "memcpy takes no null pointer, even for no bytes";
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// Every key 0 value is set to an empty blob between opens, and the meta stamp is raised with it.
// Equal values keep insertion order. gamma, inserted afterwards, gets a real value that sorts
// after the empty ones, so a scan from g finds only it.
TEST_F(RecordFileTest, KeyValuesStoredEmptyAreReadAsEmpty)
{
    insertSix();
    ASSERT_EQ(block.close(), st::Ok);
    runSql(path, "UPDATE keys SET value = X'' WHERE keyno = 0;"
                 "UPDATE meta SET value = value + 1 WHERE name = 'stamp'");
    ASSERT_EQ(block.open(path), st::Ok);
    std::vector<std::string> inserted;
    for (const Rec &r : kSix) inserted.push_back(r.midashi);
    EXPECT_EQ(scan(block, 0), inserted) << "equal values, so in insertion order";
    ASSERT_EQ(block.insert(Rec{"gamma"}), st::Ok);
    EXPECT_EQ(scan(block, 0, "g"), std::vector<std::string>{"gamma"});
}

// Random bytes, spaces, a byte copy of an open block at another address, a closed block and no
// block are each refused with FileNotOpen for all six ops. The stale bytes put back after reuser's
// open must still be refused, and block must keep working. An op code the call does not know gets
// InvalidOperation.
TEST_F(RecordFileTest, BlocksThatAreNotOpenAreRefused)
{
    insertSix();
    std::mt19937 rng(3);
    char garbage[btr::kPositionBlockSize];
    for (char &c : garbage) c = static_cast<char>(rng());
    char spaces[btr::kPositionBlockSize];
    std::memset(spaces, ' ', sizeof spaces);
    char copy[btr::kPositionBlockSize];
    std::memcpy(copy, block.raw(), sizeof copy);  // an open block moved elsewhere
    Block closed;
    ASSERT_EQ(closed.open(path), st::Ok);
    char stale[btr::kPositionBlockSize];
    std::memcpy(stale, closed.raw(), sizeof stale);
    ASSERT_EQ(closed.close(), st::Ok);
    struct Case {
        const char *name;
        void *block;
    };
    const Case blocks[] = {{"garbage", garbage},
                           {"spaces", spaces},
                           {"a copy of an open block", copy},
                           {"closed", closed.raw()},
                           {"no block", nullptr}};
    const btr::Op ops[] = {btr::Op::Close,  btr::Op::Insert,  btr::Op::Update,
                           btr::Op::Delete, btr::Op::GetNext, btr::Op::GetGreaterOrEqual};
    for (const Case &c : blocks) {
        for (const btr::Op op : ops) {
            SCOPED_TRACE(std::string(c.name) + ", op " + std::to_string(int(op)));
            std::string data = recordBytes(kSix[0]);
            uint16_t length = static_cast<uint16_t>(data.size());
            char key[btr::kKeyBufferSize] = {};
            EXPECT_EQ(btr::call(op, c.block, data.data(), length, key, 0), st::FileNotOpen);
        }
    }
    // The closed block's slot is reused by the next open; a copy of the old block must not reach it.
    Block reuser;
    ASSERT_EQ(reuser.open(path), st::Ok);
    std::memcpy(closed.raw(), stale, sizeof stale);
    std::string data(kFullRecord, '\0');
    uint16_t length = kFullRecord;
    char key[btr::kKeyBufferSize] = {};
    EXPECT_EQ(btr::call(btr::Op::GetGreaterOrEqual, closed.raw(), data.data(), length, key, 0), st::FileNotOpen);
    EXPECT_EQ(scan(block, 0).size(), 6u) << "the open block still works";
    length = 0;
    EXPECT_EQ(btr::call(static_cast<btr::Op>(5), block.raw(), nullptr, length, key, 0), st::InvalidOperation);
}

// The block then reads the empty second file. Once it is closed, create may replace the first
// file, which create with key number 0 refuses with FileInUse while a block holds it open.
TEST_F(RecordFileTest, OpenIntoAnOpenBlockClosesTheFileOpenThere)
{
    insertSix();
    const std::string other = dir.file("other.qv5");
    ASSERT_EQ(create(other, dictionarySpec()), st::Ok);
    ASSERT_EQ(block.open(other), st::Ok);
    EXPECT_EQ(block.first(0, ""), st::EndOfFile) << "reads the second file";
    ASSERT_EQ(block.close(), st::Ok);
    EXPECT_EQ(create(path, dictionarySpec()), st::Ok) << "the first file is no longer held open";
}

// Records are exactly 8 bytes. aaaa2222 repeats aaaa on key 0, which takes no duplicates, while
// bbbb1111 may share 1111 on key 1. Positioned on bbbb, an update to aaaa1111 collides on key 0,
// bbbb2222 changes key 1, which may not change, and dddd1111 changes only key 0.
TEST(KeyFlags, UniqueAndFixedKeysAreEnforced)
{
    TempFolder dir;
    const std::string path = dir.file("unique.dat");
    // Key 0: bytes 1-4, no duplicates, modifiable. Key 1: bytes 5-8, duplicates, not modifiable.
    ASSERT_EQ(create(path, creationBuffer(8, 2, {{1, 4, 0x0002}, {5, 4, 0x0001}}, 0, 48)), st::Ok);
    Block b;
    ASSERT_EQ(b.open(path), st::Ok);
    EXPECT_EQ(b.insert(std::string("aaaa1111")), st::Ok);
    EXPECT_EQ(b.insert(std::string("bbbb1111")), st::Ok);
    EXPECT_EQ(b.insert(std::string("aaaa2222")), st::DuplicateKey);
    EXPECT_EQ(b.insert(std::string("cccc11112")), st::InvalidRecordLength) << "fixed-length file";
    ASSERT_EQ(b.first(0, "bbbb"), st::Ok);
    EXPECT_EQ(b.update("aaaa1111"), st::DuplicateKey);
    EXPECT_EQ(b.update("bbbb2222"), st::KeyNotModifiable);
    EXPECT_EQ(b.update("dddd1111"), st::Ok);
    std::string record;
    ASSERT_EQ(b.first(0, "d", &record), st::Ok);
    EXPECT_EQ(record, "dddd1111");
}
