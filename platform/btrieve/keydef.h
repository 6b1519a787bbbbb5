#pragma once
// The key definition of a record file, read from its creation buffer, and the key values it gives.
//
// A key value is the bytes of the key's segments run together over their full width. Stored and
// searched values are "folded" (A-Z to a-z on every byte of a case-insensitive segment, trail bytes of
// double-byte characters included) and "trimmed" (trailing zero bytes dropped): comparing trimmed
// values byte by byte, a shorter one that is a prefix of a longer one first, orders them exactly as
// the zero-padded full-width values, and is the order SQLite gives BLOBs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace btr::detail {

struct Segment {
    uint16_t offset = 0;  // 0-based byte offset in the record
    uint16_t length = 0;
    bool caseInsensitive = false;
};

struct KeySpec {
    std::vector<Segment> segments;
    uint16_t length = 0;  // total of the segment lengths
    bool duplicates = false;
    bool modifiable = false;
};

struct FileSpec {
    uint16_t recordLength = 0;     // fixed part: every record holds at least this many bytes
    uint16_t maxRecordLength = 0;  // the fixed part for fixed-length files, else kMaxRecordBytes
    std::vector<KeySpec> keys;
};

// Reads a creation buffer of `length` bytes. False when it is malformed or asks for something this
// record manager cannot keep (no key, a segment outside the fixed part, more segments than the buffer
// holds, a key over kMaxKeyBytes, a type other than string, descending or null keys, ...).
bool parseFileSpec(const unsigned char *buffer, std::size_t length, FileSpec &spec);

// The folded, trimmed key value of a record (bytes past the record's length count as zeros).
void storedKey(const KeySpec &key, const unsigned char *record, std::size_t recordLength, std::string &out);

// The key's raw bytes over its full width, as a read hands them back in the key buffer.
void rawKey(const KeySpec &key, const unsigned char *record, std::size_t recordLength, unsigned char *out);

// The folded, trimmed value of a key buffer holding a NUL-terminated string (at most `bufferSize`
// bytes are looked at), taken as the key's bytes followed by zeros.
void searchKey(const KeySpec &key, const char *buffer, std::size_t bufferSize, std::string &out);

}  // namespace btr::detail
