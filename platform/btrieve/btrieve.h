#pragma once
// Record manager with the semantics of a keyed, variable-length record file (the eight operations the
// dictionary library uses). A file is one SQLite database that stores each record's bytes in insertion
// order and one index per key over the raw key bytes; reads are answered from an in-memory ordered
// index per key, so a look-up costs no SQL. One open file per PositionBlock; every call returns a
// status (0 = success).

#include <cstddef>
#include <cstdint>

namespace btr {

enum class Op : int16_t {
    Open = 0,
    Close = 1,
    Insert = 2,
    Update = 3,
    Delete = 4,
    GetNext = 6,
    GetGreaterOrEqual = 9,
    Create = 14,
};

// Status numbers as the record manager reports them.
namespace status {
constexpr int16_t Ok = 0;
constexpr int16_t InvalidOperation = 1;
constexpr int16_t IoError = 2;
constexpr int16_t FileNotOpen = 3;
constexpr int16_t KeyNotFound = 4;
constexpr int16_t InvalidKeyNumber = 6;
constexpr int16_t DifferentKeyNumber = 7;   // get next on another key than the read that positioned
constexpr int16_t InvalidPositioning = 8;   // update, delete or get next with no current record
constexpr int16_t EndOfFile = 9;
constexpr int16_t FileNotFound = 12;
constexpr int16_t DiskFull = 18;
constexpr int16_t KeyBufferTooShort = 21;
constexpr int16_t DataBufferTooShort = 22;
constexpr int16_t InvalidRecordLength = 28;
constexpr int16_t NotARecordFile = 30;
constexpr int16_t InvalidFileSpec = 24;      // create with a malformed key definition
constexpr int16_t FileNameTooLong = 170;     // path does not fit or is not a valid name
}  // namespace status

constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kKeyBufferSize = 255;  // every key buffer the caller passes holds at least this
constexpr std::size_t kMaxPathBytes = 1024;
constexpr int kMaxKeys = 24;

// Key segment flags of the creation buffer.
namespace keyflag {
constexpr uint16_t Duplicates = 0x0001;
constexpr uint16_t Modifiable = 0x0002;
constexpr uint16_t Segmented = 0x0010;       // another segment of the same key follows
constexpr uint16_t ExtendedType = 0x0100;
constexpr uint16_t CaseInsensitive = 0x0400;
}  // namespace keyflag

// One call of the record manager.
//   op          the operation
//   position    caller-owned block of kPositionBlockSize bytes, kept in place while the file is open;
//               its content before Open does not matter
//   data        record image in and out (Create: the creation buffer; Open: ignored)
//   dataLength  in: bytes of data given (Insert/Update/Create) or the buffer size (reads);
//               out: the stored length of the record read
//   key         Create and Open: the file's path, NUL-terminated UTF-8 of at most kMaxPathBytes bytes,
//               optionally in double quotes. Reads: a buffer of kKeyBufferSize bytes holding the key
//               value to start from; it receives the key value of the record read (the bytes of the
//               key's segments over their full width, cut to the buffer)
//   keyNumber   the key of a read; for Create 0 replaces an existing file, -1 refuses to
int16_t call(Op op, void *position, void *data, uint16_t &dataLength, char *key, int16_t keyNumber);

// Statistics for tests and benchmarks: how many SQL statements ran in this process.
uint64_t sqlStatementCount();

}  // namespace btr
