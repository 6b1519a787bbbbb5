/*
 * Turns a record file's creation buffer into a FileSpec, and turns records or search buffers into
 * key values. parseFileSpec reads a 16-byte header, then one 16-byte descriptor per segment, and
 * chains segments into one key while the Segmented flag is set. storedKey has rawKey build the
 * full-width bytes, then trims the trailing zeros and folds only the bytes that remain. searchKey
 * gives a NUL-terminated buffer the same trimmed and folded form, so stored and searched values
 * compare byte by byte.
 */
#include "platform/btrieve/keydef.h"

#include "platform/btrieve/btrieve.h"

#include <algorithm>
#include <cstring>

namespace btr::detail {

namespace {

constexpr std::size_t kSpecHeaderBytes = 16;
constexpr std::size_t kSegmentBytes = 16;
// A segment carrying any flag outside this set makes parseFileSpec reject the whole buffer.
constexpr uint16_t kKnownKeyFlags =
    keyflag::Duplicates | keyflag::Modifiable | keyflag::Segmented | keyflag::ExtendedType | keyflag::CaseInsensitive;
// The one extended type accepted, read from byte 10 of a segment descriptor.
constexpr uint8_t kExtendedString = 0;

// Little-endian read with the low byte first: bytes 0x34 0x12 give 0x1234.
uint16_t le16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Only ASCII A-Z are folded; bytes from 0x80 up pass unchanged.
inline unsigned char fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

void trimZeros(std::string &out)
{
    std::size_t n = out.size();
    while (n > 0 && out[n - 1] == '\0') --n;
    out.resize(n);
}

// The length without the trailing zero bytes, eight at a time: a headword key is mostly its zero tail.
std::size_t trimmedLength(const unsigned char *bytes, std::size_t n)
{
    // Works back from the end a word at a time, with memcpy to avoid an unaligned load. For 20
    // bytes of "ab" and 18 zeros, n goes 20 to 12 to 4, and the byte loop then drops two more
    // zeros, giving 2.
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, bytes + n - 8, 8);
        if (word != 0) break;
        n -= 8;
    }
    while (n > 0 && bytes[n - 1] == 0) --n;
    return n;
}

}  // namespace

bool parseFileSpec(const unsigned char *buffer, std::size_t length, FileSpec &spec)
{
    // The spec is reset before any check, but a false return can still leave it partly filled.
    spec = FileSpec{};
    if (!buffer || length < kSpecHeaderBytes) return false;
    // Header offsets read: 0 is the record length, 4 the key count, 10 the file flags.
    const uint16_t recordLength = le16(buffer);
    const uint16_t keyCount = le16(buffer + 4);
    const uint16_t fileFlags = le16(buffer + 10);
    if (recordLength == 0 || recordLength > kMaxRecordBytes) return false;
    if (keyCount == 0 || keyCount > kMaxKeys) return false;
    spec.recordLength = recordLength;
    spec.maxRecordLength =
        (fileFlags & fileflag::VariableLength) ? static_cast<uint16_t>(kMaxRecordBytes) : recordLength;
    std::size_t at = kSpecHeaderBytes;
    for (uint16_t k = 0; k < keyCount; ++k) {
        KeySpec key;
        bool more = true;
        // Each pass takes one descriptor; a key ends at the first segment without Segmented, and
        // running out of buffer in mid-chain rejects the file.
        for (bool first = true; more; first = false) {
            if (at + kSegmentBytes > length) return false;
            const unsigned char *seg = buffer + at;
            at += kSegmentBytes;
            // Descriptor offsets: 0 is the 1-based position, 2 the length, 4 the flags.
            const uint16_t position = le16(seg);
            const uint16_t segLength = le16(seg + 2);
            const uint16_t flags = le16(seg + 4);
            if (flags & ~kKnownKeyFlags) return false;
            if ((flags & keyflag::ExtendedType) && seg[10] != kExtendedString) return false;
            if (position == 0 || segLength == 0) return false;
            // The position is 1-based: position 1 with length recordLength covers the fixed part
            // exactly, and position 2 with that length overruns it by one byte.
            if (std::size_t(position) - 1 + segLength > recordLength) return false;
            if (std::size_t(key.length) + segLength > kMaxKeyBytes) return false;
            // Duplicates and Modifiable come from a key's first segment only; case-insensitivity
            // is kept per segment.
            if (first) {
                key.duplicates = flags & keyflag::Duplicates;
                key.modifiable = flags & keyflag::Modifiable;
            }
            key.segments.push_back(
                Segment{static_cast<uint16_t>(position - 1), segLength, (flags & keyflag::CaseInsensitive) != 0});
            key.length = static_cast<uint16_t>(key.length + segLength);
            more = flags & keyflag::Segmented;
        }
        spec.keys.push_back(std::move(key));
    }
    return true;
}

void storedKey(const KeySpec &key, const unsigned char *record, std::size_t recordLength, std::string &out)
{
    out.resize(key.length);
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    rawKey(key, record, recordLength, bytes);
    // Trimming comes before folding, because folding never produces a zero byte, so only the first
    // n bytes need folding.
    const std::size_t n = trimmedLength(bytes, key.length);
    std::size_t at = 0;
    for (const Segment &s : key.segments) {
        // Segments lying wholly in the trimmed tail are skipped, and a segment cut by the trim is
        // folded only up to n.
        if (at >= n) break;
        if (s.caseInsensitive) {
            const std::size_t end = std::min<std::size_t>(at + s.length, n);
            for (std::size_t i = at; i < end; ++i) bytes[i] = fold(bytes[i]);
        }
        at += s.length;
    }
    out.resize(n);
}

void rawKey(const KeySpec &key, const unsigned char *record, std::size_t recordLength, unsigned char *out)
{
    for (const Segment &s : key.segments) {
        const std::size_t available =
            s.offset < recordLength ? std::min<std::size_t>(s.length, recordLength - s.offset) : 0;
        if (available) std::memcpy(out, record + s.offset, available);
        std::memset(out + available, 0, s.length - available);
        out += s.length;
    }
}

void searchKey(const KeySpec &key, const char *buffer, std::size_t bufferSize, std::string &out)
{
    // The value stops at the first NUL, at the key's width or at bufferSize, whichever comes
    // first; bytes after a NUL are never looked at.
    const std::size_t given = strnlen(buffer, std::min<std::size_t>(bufferSize, key.length));
    out.assign(buffer, given);
    std::size_t at = 0;
    for (const Segment &s : key.segments) {
        if (at >= given) break;
        if (s.caseInsensitive) {
            const std::size_t end = std::min<std::size_t>(at + s.length, given);
            for (std::size_t i = at; i < end; ++i) out[i] = static_cast<char>(fold(static_cast<unsigned char>(out[i])));
        }
        at += s.length;
    }
    trimZeros(out);
}

}  // namespace btr::detail
