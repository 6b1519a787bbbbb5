/*
 * Builds the inputs the record manager's tests share, and routes every file operation through
 * btr::call with the buffer, length and key conventions each op needs. creationBuffer lays out a
 * Create buffer as little-endian 16-bit fields, and recordBytes turns a Rec into record bytes.
 * Block owns one position block; its reads also store the returned length and the whole key buffer
 * for the test to inspect. scan walks a key from a start value to EndOfFile, and runWriter spawns
 * the test writer so that a second process works on the same files.
 */
#pragma once
// Fixtures of the record manager's tests: a creation buffer shaped like the dictionary's (a 215-byte
// fixed part, six keys in eight segments), records of that shape, the shared scratch folder and a small
// wrapper around one position block.

#include "platform/btrieve/btrieve.h"
#include "testsupport/base/files.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace btrtest {

// Field offsets of the dictionary-shaped record.
constexpr std::size_t kMidashi = 0, kMidashiWidth = 201, kJE = 201, kNo = 202, kTyp = 209, kHide = 210;
// kFixed equals the record length given to Create. kKaisetu is where an explanation starts, and
// kFullRecord is the size of the buffer recordBytes builds in before trimming.
constexpr std::size_t kFixed = 215, kKaisetu = 924, kFullRecord = 3925;

// Each segment fills one 16-byte slot of the creation buffer.
struct SegmentSpec {
    uint16_t position;
    uint16_t length;
    uint16_t flags;
};

// Layout: record length at 0, page size 4096 at 2, key count at 4, file flags at 10, then segments
// from 16 in 16-byte strides. The default 528 bytes is 16 + 32 * 16, room for 32 segments.
inline std::vector<unsigned char> creationBuffer(uint16_t recordLength, uint16_t keyCount,
                                                 const std::vector<SegmentSpec> &segments, uint16_t fileFlags = 9,
                                                 std::size_t size = 528)
{
    std::vector<unsigned char> b(size, 0);
    auto put16 = [&](std::size_t at, uint16_t v) {
        // The low byte is written first. Writes past the buffer's end are dropped, so a small size
        // silently cuts the segment list instead of overflowing.
        if (at + 1 < b.size()) {
            b[at] = static_cast<unsigned char>(v);
            b[at + 1] = static_cast<unsigned char>(v >> 8);
        }
    };
    put16(0, recordLength);
    put16(2, 4096);
    put16(4, keyCount);
    put16(10, fileFlags);
    // Segment i sits at 16 + 16 * i; the eighth segment, i = 7, starts at 128.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        put16(16 + 16 * i, segments[i].position);
        put16(18 + 16 * i, segments[i].length);
        put16(20 + 16 * i, segments[i].flags);
    }
    return b;
}

// Key 0 headword (case-insensitive), 1 JE+No+Typ, 2 JE+No+Typ+HideFlg, 3 JE then Typ, 4 No,
// 5 JE then headword (case-insensitive).
inline std::vector<unsigned char> dictionarySpec()
{
    // Positions count from 1: position 1 with length 201 covers offsets 0 to 200, the headword
    // field. Eight segments make six keys because keys 3 and 5 have two each. Only their first
    // segments carry the extra 0x10 bit, and each is followed by its second segment.
    return creationBuffer(215, 6,
                          {{1, 201, 0x0503},
                           {202, 9, 0x0103},
                           {202, 10, 0x0103},
                           {202, 1, 0x0113},
                           {210, 1, 0x0103},
                           {203, 7, 0x0103},
                           {202, 1, 0x0113},
                           {1, 201, 0x0503}});
}

struct Rec {
    Rec(std::string midashi_ = "", char je_ = '0', std::string no_ = "0000001", char typ_ = '0', char hide_ = '0',
        std::string kaisetu_ = "")
        : midashi(std::move(midashi_)), je(je_), no(std::move(no_)), typ(typ_), hide(hide_),
          kaisetu(std::move(kaisetu_))
    {
    }
    std::string midashi;
    char je;
    std::string no;
    char typ;
    char hide;
    std::string kaisetu;  // when set the record is stored up to its end
};

inline std::string recordBytes(const Rec &r)
{
    std::string b(kFullRecord, '\0');
    // The headword is capped at 200 bytes, so at least one zero ends it inside its 201-byte field;
    // midashiOf relies on that zero.
    std::memcpy(&b[kMidashi], r.midashi.data(), std::min(r.midashi.size(), kMidashiWidth - 1));
    b[kJE] = r.je;
    std::memcpy(&b[kNo], r.no.data(), std::min<std::size_t>(r.no.size(), 7));
    b[kTyp] = r.typ;
    b[kHide] = r.hide;
    // Bytes 211, 212 and 214 are fixed values, and byte 213 stays zero.
    b[211] = '1';
    b[212] = '2';
    b[214] = '0';
    if (r.kaisetu.empty()) {
        b.resize(kFixed);
    } else {
        std::memcpy(&b[kKaisetu], r.kaisetu.data(), r.kaisetu.size());
        // The zeros between the fixed part and the explanation are kept; an explanation of "tail"
        // gives a record of 924 + 4 = 928 bytes.
        b.resize(kKaisetu + r.kaisetu.size());
    }
    return b;
}

// The headword is everything before the record's first zero byte.
inline std::string midashiOf(const std::string &record) { return std::string(record.c_str()); }

using testsupport::TempFolder;

inline int16_t create(const std::string &path, const std::vector<unsigned char> &spec, int16_t keyNumber = 0)
{
    // Copies are made because btr::call takes writable buffers; for Create, the key buffer carries
    // the path.
    std::vector<unsigned char> buffer = spec;
    uint16_t length = static_cast<uint16_t>(buffer.size());
    std::string key = path;
    return btr::call(btr::Op::Create, nullptr, buffer.data(), length, key.data(), keyNumber);
}

// One position block and the reads and writes through it.
class Block {
public:
    // The position block starts filled with spaces before open uses it.
    Block() { std::memset(bytes_, ' ', sizeof bytes_); }
    // Closes on destruction; the status is ignored, so closing a block already closed does no
    // harm.
    ~Block()
    {
        uint16_t length = 0;
        btr::call(btr::Op::Close, bytes_, nullptr, length, nullptr, 0);
    }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    int16_t open(const std::string &path)
    {
        std::string key = path;
        char work[16] = {};
        uint16_t length = sizeof work;
        return btr::call(btr::Op::Open, bytes_, work, length, key.data(), 0);
    }
    int16_t close()
    {
        uint16_t length = 0;
        return btr::call(btr::Op::Close, bytes_, nullptr, length, nullptr, 0);
    }
    int16_t insert(const std::string &record, int16_t keyNumber = 0)
    {
        std::string copy = record;
        uint16_t length = static_cast<uint16_t>(copy.size());
        char key[256] = {};
        return btr::call(btr::Op::Insert, bytes_, copy.data(), length, key, keyNumber);
    }
    int16_t insert(const Rec &r, int16_t keyNumber = 0) { return insert(recordBytes(r), keyNumber); }
    int16_t update(const std::string &record)
    {
        std::string copy = record;
        uint16_t length = static_cast<uint16_t>(copy.size());
        char key[256] = {};
        return btr::call(btr::Op::Update, bytes_, copy.data(), length, key, 0);
    }
    int16_t erase()
    {
        uint16_t length = 0;
        char key[256] = {};
        return btr::call(btr::Op::Delete, bytes_, nullptr, length, key, 0);
    }
    // Reads into `record` (resized to the stored length) and `keyValue` (the key buffer after the read).
    int16_t first(int keyNumber, const std::string &from, std::string *record = nullptr)
    {
        return read(btr::Op::GetGreaterOrEqual, keyNumber, from, record);
    }
    int16_t next(int keyNumber, std::string *record = nullptr) { return read(btr::Op::GetNext, keyNumber, "", record); }
    // The whole key buffer, trailing zeros included, as the last read left it.
    std::string keyValue;
    uint16_t lastLength = 0;
    void *raw() { return bytes_; }

private:
    int16_t read(btr::Op op, int keyNumber, const std::string &from, std::string *record)
    {
        // The length goes in as the buffer's capacity and comes back as the record's length, which
        // lastLength keeps.
        std::string buffer(btr::kMaxRecordBytes, '\0');
        char key[btr::kKeyBufferSize] = {};
        // The start value is cut short if needed so that the key buffer always ends in a zero
        // byte.
        std::memcpy(key, from.data(), std::min(from.size(), sizeof key - 1));
        uint16_t length = static_cast<uint16_t>(buffer.size());
        const int16_t st = btr::call(op, bytes_, buffer.data(), length, key, static_cast<int16_t>(keyNumber));
        lastLength = length;
        keyValue.assign(key, sizeof key);
        if (record) *record = buffer.substr(0, length);
        return st;
    }

    alignas(8) char bytes_[btr::kPositionBlockSize];
};

// Headwords of every record from `from` to the end in the order of a key.
inline std::vector<std::string> scan(Block &b, int keyNumber, const std::string &from = "")
{
    std::vector<std::string> found;
    std::string record;
    int16_t st = b.first(keyNumber, from, &record);
    // A status of 0 is success; the loop stops at the first other status.
    while (st == 0) {
        found.push_back(midashiOf(record));
        st = b.next(keyNumber, &record);
    }
    // Any end other than EndOfFile fails the calling test, while the headwords gathered so far are
    // still returned.
    EXPECT_EQ(st, btr::status::EndOfFile);
    return found;
}

#ifdef BTRIEVE_TEST_WRITER
// Runs the test writer (another process on the same files) with args; its exit code, -1 when it could
// not run or did not exit. With output, what it writes to standard output goes there.
inline int runWriter(const std::vector<std::string> &args, std::string *output = nullptr)
{
    int pipeEnds[2] = {-1, -1};
    // A pipe is made only when the caller wants the output.
    if (output && pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    std::string program = BTRIEVE_TEST_WRITER;
    std::vector<std::string> copies = args;
    std::vector<char *> argv{program.data()};
    for (std::string &a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent closes its write end so that the read loop sees end-of-file once the child
        // exits; otherwise the read would block forever.
        close(pipeEnds[1]);
        char buffer[256];
        // The pipe is read only if the spawn worked, and until end-of-file.
        for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, std::size_t(n));
        close(pipeEnds[0]);
    }
    int status = 0;
    // Returns -1 when the spawn failed, the wait failed or the child did not exit normally.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
#endif

}  // namespace btrtest
