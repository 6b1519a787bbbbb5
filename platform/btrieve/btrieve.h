#pragma once
// Record manager with the semantics of a keyed, variable-length record file (the eight operations the
// dictionary library uses). A file is one SQLite database that stores each record's bytes in insertion
// order and one index per key over the raw key bytes. A key's first reads go to SQLite (an index seek
// and the record, 10 to 15 µs), so a few look-ups in a large file read no more than they need; once a
// key's reads number a thirty-second of the file's records, they are answered from memory: an ordered
// index of the key and a cache of the records' bytes, both built then (the records in one scan, up to
// a budget of 256 MB of packed records), and a look-up costs no SQL. A small file builds them at its
// first read. One open file per PositionBlock; every call returns a status (0 = success).
//
// Keys. A key is one or more segments of the record (position, length); its value is the segments'
// bytes run together over their full width, compared byte by byte as unsigned values. A
// case-insensitive segment takes the single bytes A-Z and a-z as equal wherever they stand, trail
// bytes of double-byte characters included. Records with equal values follow in insertion order, and
// an update keeps a record's place among its equals.
//
// Currency (what "the current record" is):
//   - a successful Get Greater or Equal or Get Next makes the record read current, positioned on the
//     key of that read; so does a read that ends with DataBufferTooShort;
//   - a read that ends with EndOfFile leaves no current record; Get Next on the same key then answers
//     EndOfFile again;
//   - Insert with keyNumber >= 0 makes the new record current, positioned on that key; with -1 the
//     currency is left as it was;
//   - Update keeps the record current; its position on the key follows the record's new value;
//   - Delete leaves no current record (Update and Delete answer InvalidPositioning) but keeps the
//     place: Get Next returns the record that followed the deleted one;
//   - Get Next on another key than the read that positioned answers DifferentKeyNumber.
// The currency lives in the record manager's table of open files, which the position block names by
// a magic, a slot and a generation; a block that is not open, a copy of one moved elsewhere, or a
// block of garbage is answered with FileNotOpen. Open into a block that is still open closes the file
// open there first.
//
// Sharing. Position blocks that open the same file (the same file after symbolic links are resolved)
// in one process share one connection and one in-memory state, so a write through one is seen by the
// other at once. A change made by another process is noticed when a file is opened, at a write, at a
// Get Greater or Equal at most every 100 ms, and at any read that has to fetch a record from SQLite
// anyway; a Get Next through records already read never looks. A file that this process may not write
// (or whose folder it may not write, as in a read-only install folder) is opened for reading only, and
// its writes answer AccessDenied. So is a file on a full or failing disk that cannot take the
// shared-memory file reading needs, when no log beside it holds data the file lacks; its writes
// answer the disk's failure (DiskFull or IoError). Such a file is read without locks: a change that
// another process makes meanwhile is not seen. An open that the disk fails otherwise answers the
// disk's status, never NotARecordFile.
//
// Kept state. When the last block on a file closes, the SQLite connection closes but the in-memory
// state stays (for the four files closed last, 512 MB at most), and the next open of the file takes
// it again when the file is as it was: every write transaction stores a new random stamp in the
// file, and a state is kept only with the stamp it belongs to. So a program that opens a dictionary
// for every run reads it from SQLite once.
//
// Inserts and durability. Update and Delete are each one SQLite transaction, committed before the
// call returns. Inserts gather in batches: consecutive inserts into one file share one transaction,
// which is committed
//   - by the insert that makes it 50,000 records long or finds it begun 2 s ago,
//   - before any other operation on the file through any block of this process (a read, an update, a
//     delete, an open of the file, which looks at its data version for other processes' changes),
//   - at the close of any block on the file (and, as a last resort, when the process ends normally).
// Each record is whole or absent: a process killed or a machine stopped in the middle of a batch
// leaves a file that opens and holds every record up to some point of the insert order, at least
// those of every batch committed; the uncommitted tail of a batch whose close never came is lost.
// Other processes see the records of a batch once it is committed; while a batch is open this process
// holds the file's write lock, so their writes wait (and answer FileInUse after 5 s).
// Failures: Insert answers Ok when its record joined the batch. A commit that fails loses its whole
// batch and is answered by the call that commits it: the insert that fills the batch, the close, or
// the other operation that came next. An insert that fails by itself (a full disk) answers its
// status after committing the records before it when SQLite still can; a DuplicateKey refusal leaves
// the batch as it was.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
constexpr int16_t DuplicateKey = 5;  // insert or update would duplicate a key that allows none
constexpr int16_t InvalidKeyNumber = 6;
constexpr int16_t DifferentKeyNumber = 7;  // get next on another key than the read that positioned
constexpr int16_t InvalidPositioning = 8;  // update, delete or get next with no current record
constexpr int16_t EndOfFile = 9;
constexpr int16_t KeyNotModifiable = 10;  // update changes a key that is not modifiable
constexpr int16_t FileNotFound = 12;
constexpr int16_t DiskFull = 18;
constexpr int16_t KeyBufferTooShort = 21;
constexpr int16_t DataBufferTooShort = 22;
constexpr int16_t InvalidFileSpec = 24;  // create with a malformed key definition
constexpr int16_t InvalidRecordLength = 28;
constexpr int16_t NotARecordFile = 30;    // not an SQLite file, or not of this record manager's schema
constexpr int16_t AccessDenied = 46;      // the file or its folder may not be written
constexpr int16_t FileExists = 59;        // create with keyNumber -1 on an existing file
constexpr int16_t FileInUse = 85;         // create over a file that some process holds open; a rebuild
                                          // whose target changed meanwhile; busy too long
constexpr int16_t FileNameTooLong = 170;  // path does not fit or is not a valid name
}  // namespace status

constexpr std::size_t kPositionBlockSize = 128;
constexpr std::size_t kKeyBufferSize = 255;  // every key buffer the caller passes holds at least this
constexpr std::size_t kMaxPathBytes = 1024;
constexpr int kMaxKeys = 24;
constexpr std::size_t kMaxKeyBytes = 255;      // a key's total length: its value fits the key buffer
constexpr std::size_t kMaxRecordBytes = 4096;  // longest record of a variable-length file

// The creation buffer (Create's data): bytes 0-1 the fixed record length, 4-5 the number of keys, 10-11
// the file flags (fileflag), then from byte 16 one 16-byte segment definition per segment, the
// segments of each key in a row: position (1-based, 2 bytes), length (2), flags (2, keyflag), 4 reserved,
// extended type (1: 0 = string), null value, 2 reserved, key number, collating sequence. Little-endian.
// The buffer is kept in the file; records are at least the fixed length and at most kMaxRecordBytes
// (exactly the fixed length when the file is not variable-length).
namespace fileflag {
constexpr uint16_t VariableLength = 0x0001;
}  // namespace fileflag

// Key segment flags of the creation buffer. Duplicates and Modifiable are taken from a key's first
// segment. Any other bit (descending, null key, alternate collating sequence, ...) is refused.
namespace keyflag {
constexpr uint16_t Duplicates = 0x0001;
constexpr uint16_t Modifiable = 0x0002;
constexpr uint16_t Segmented = 0x0010;  // another segment of the same key follows
constexpr uint16_t ExtendedType = 0x0100;
constexpr uint16_t CaseInsensitive = 0x0400;
}  // namespace keyflag

// One call of the record manager.
//   op          the operation
//   position    caller-owned block of kPositionBlockSize bytes, kept in place while the file is open;
//               its content before Open does not matter
//   data        record image in and out (Create: the creation buffer; Open: ignored)
//   dataLength  in: bytes of data given (Insert/Update/Create) or the buffer size (reads);
//               out: the stored length of the record read. A read whose buffer is shorter copies what
//               fits, sets dataLength to the bytes copied and answers DataBufferTooShort. Bytes of the
//               buffer past the record are never touched.
//   key         Create and Open: the file's path, NUL-terminated UTF-8 of at most kMaxPathBytes bytes,
//               optionally in double quotes. Reads: a buffer of kKeyBufferSize bytes holding the key
//               value to start from as a NUL-terminated string (taken as the key's bytes followed by
//               zeros); it receives the key value of the record read (the bytes of the key's segments
//               over their full width; the rest of the buffer is left alone). Insert with keyNumber >= 0:
//               receives the new record's value of that key. Close: may be null
//   keyNumber   the key of a read; for Insert the key to position on (-1: no change of currency);
//               for Open, Close, Update and Delete not used;
//               for Create 0 replaces an existing file (the new file is built beside it and renamed
//               over it) unless a block of this process or any other process has it open (FileInUse;
//               a file opened for reading only takes no lock and cannot be seen), -1 refuses to
// Create builds the file and leaves nothing open (position is not used). Writes are transactions as
// described above (inserts in batches). call never throws.
int16_t call(Op op, void *position, void *data, uint16_t &dataLength, char *key, int16_t keyNumber);

// A file whole by itself. SQLite keeps the committed writes of a file in a log beside it and folds them
// into the file when the last connection closes, if the disk has room; Close answers Ok either way, for
// the file and its log together hold every write, and the next open folds what is left. A file that is
// renamed, copied, or reported as built must hold its writes by itself. Neither call may meet a block
// of this process open on the file; path is UTF-8.
//   foldFileLog  folds into the file what of its log no reader of another process keeps, without
//                waiting. Ok; the disk's status (DiskFull, IoError) when it has no room for the folded
//                file, the file and its log then staying as whole as before; the open's status.
//   sealFile     folds the whole log into the file and empties it, waiting for readers as a write does
//                (FileInUse when they keep part of it), then reads the file alone, as a rename takes it,
//                through every page of its tables: NotARecordFile when it is no whole record file by
//                itself.
//                The disk's status as foldFileLog. A create and finishRebuild seal what they put in
//                place.
int16_t foldFileLog(const char *path);
int16_t sealFile(const char *path);

// Rebuilding a file that others read, such as a dictionary that a build or a merge writes anew.
// Every program that rebuilds a file keeps to one rule, so that a failed, stopped or concurrent run
// never loses the old file nor reports success for a file it did not write:
//   - it builds under a temporary name of its own, unique in the target's folder (beginRebuild makes
//     it), never under a name derived from the target alone, which a second run would share;
//   - it puts in place only a file that exists and was written completely (its build ended well and
//     its last close answered Ok): finishRebuild seals it (sealFile), so that it is a sound record
//     file by itself, and a run that wrote no file is a failure, never a success;
//   - a failed or stopped run removes every file it made: the temporary file and its log files
//     (abandonRebuild, or finishRebuild itself when it fails).
// finishRebuild answers FileInUse, and leaves the target as it is, when the target is open in any
// process (this one included: a run that reads the old file closes it first) or is no longer the file
// it was at beginRebuild (another run put its file there, or a
// writer changed it): of two runs on one target, the one that finishes first wins and the other fails.
struct Rebuild {
    std::string target;     // the path given to beginRebuild
    std::string temporary;  // the name to build under, UTF-8; an empty file until the build creates it
    bool targetExisted = false;
    uint64_t device = 0, inode = 0, stamp = 0;  // what the target was at beginRebuild
};

// Notes what `target` (UTF-8) is now and reserves the temporary name. FileNameTooLong when the target
// is not a regular file or its name does not fit; the status of the failure otherwise.
int16_t beginRebuild(const char *target, Rebuild &rebuild);
// Puts the finished temporary file in place of the target. On failure the temporary file is removed
// and the target left as it is: NotARecordFile when the build wrote no record file there, FileInUse
// as above, the file system's status otherwise.
int16_t finishRebuild(Rebuild &rebuild);
// Removes the temporary file and its log files. The build must have closed it.
void abandonRebuild(Rebuild &rebuild);

// Companion data: a byte string that a program derives from a file's records (such as a table of key
// values) and keeps in the file, named, with the stamp of the records it was made from. Storing it is
// one transaction of its own that leaves the records and the stamp as they are (a pending batch of
// inserts is committed first), so a crash leaves the old companion or the new one, never a part.
// Any later write of records replaces the stamp, and the companion then counts as absent.
//   writeCompanion  Ok, or the write's failure (AccessDenied on a file opened for reading only,
//                   InvalidOperation for a file written before stamps, which cannot tell changes)
//   readCompanion   Ok with the data; KeyNotFound when none is stored or it belongs to other records
// Both answer FileNotOpen for a block that is not open. The name is plain text of the caller's.
int16_t writeCompanion(void *position, const char *name, const void *data, std::size_t length);
int16_t readCompanion(void *position, const char *name, std::string &data);

// The first `head` bytes of every record of the file open in position (fewer for a shorter record),
// each handed to visit with its rank in the order of keyNumber (0 for the first; equal values in
// insertion order). The records come in the order they are stored: two scans of SQLite in one read
// transaction, building no in-memory index and leaving the currency alone (for a table of the records'
// leading fields). A pending batch of inserts is committed first and answers as it would at a read.
// Ok, or the failure's status (InvalidKeyNumber, FileNotOpen, ...). visit must not call the record
// manager.
int16_t walkKey(void *position, int keyNumber, std::size_t head,
                const std::function<void(std::size_t rank, std::string_view record)> &visit);

// Statistics for tests and benchmarks: how many SQL statements ran in this process.
uint64_t sqlStatementCount();

}  // namespace btr
