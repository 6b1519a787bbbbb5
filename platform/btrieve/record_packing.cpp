/*
 * Packs a record into segments and unpacks it again. Each segment is a two-byte literal length, a
 * two-byte count of zero bytes, and then the literal bytes. packRecord moves a zero run into a
 * segment's zero count only when the run is at least kMinZeroRun long or ends the record; shorter
 * runs stay in the literal. unpackRecord rebuilds the first bytes of a packing it does not check,
 * while unpackStored checks every header against the input before copying the record's head.
 */
#include "platform/btrieve/internal/record_packing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace btr::detail {

namespace {

constexpr std::size_t kMinZeroRun = 8;
constexpr std::size_t kMaxRecordBytes = 0xFFFF;

// Stores the low 16 bits of v, low byte first, and moves p past them.
void putU16(unsigned char *&p, std::size_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p += 2;
}

std::size_t getU16(const unsigned char *&p)
{
    const std::size_t v = p[0] | (std::size_t(p[1]) << 8);
    p += 2;
    return v;
}

// The end of the run of zero bytes starting at i, eight at a time: a dictionary record's zero tails
// are long.
std::size_t zeroRunEnd(const unsigned char *data, std::size_t i, std::size_t length)
{
    for (uint64_t word; i + 8 <= length; i += 8) {
        std::memcpy(&word, data + i, 8);
        if (word != 0) break;
    }
    while (i < length && data[i] == 0) ++i;
    return i;
}

}  // namespace

// Every segment but the last ends in at least kMinZeroRun zeros, so there are at most length / 8 +
// 1 segments of 4 header bytes each. For 16 bytes the bound is 16 + 4 * 4 = 32.
std::size_t packedBound(std::size_t length) { return length + 4 * (length / kMinZeroRun + 2); }

std::size_t packRecord(const unsigned char *data, std::size_t length, unsigned char *out)
{
    unsigned char *p = out;
    std::size_t i = 0;
    while (i < length) {
        const std::size_t start = i;
        std::size_t zeros = 0;
        while (i < length) {
            const void *zero = std::memchr(data + i, 0, length - i);
            if (!zero) {
                i = length;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const unsigned char *>(zero) - data);
            const std::size_t j = zeroRunEnd(data, i, length);
            // Example: "AB" followed by eight zeros finds a run from i = 2 to j = 10, so the
            // segment is 02 00 08 00 'A' 'B'. A run of three zeros inside the record would stay in
            // the literal instead.
            if (j - i >= kMinZeroRun || j == length) {
                zeros = j - i;
                break;
            }
            i = j;
        }
        const std::size_t literal = i - start;
        putU16(p, literal);
        putU16(p, zeros);
        std::memcpy(p, data + start, literal);
        p += literal;
        i += zeros;
    }
    // An empty record writes nothing and packs to 0 bytes.
    return static_cast<std::size_t>(p - out);
}

void unpackRecord(const unsigned char *packed, unsigned char *out, std::size_t count)
{
    const unsigned char *p = packed;
    std::size_t at = 0;
    while (at < count) {
        const std::size_t literal = getU16(p);
        const std::size_t zeros = getU16(p);
        // count must not exceed the record's unpacked length, since the loop reads segment headers
        // until count bytes are written; clamping lets it stop inside a segment.
        const std::size_t l = std::min(literal, count - at);
        std::memcpy(out + at, p, l);
        at += l;
        // The whole literal is skipped even when clamped, so p lands on the next header.
        p += literal;
        const std::size_t z = std::min(zeros, count - at);
        std::memset(out + at, 0, z);
        at += z;
    }
}

bool unpackStored(std::string_view packed, std::string &out, std::size_t head)
{
    out.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(packed.data());
    const unsigned char *const end = p + packed.size();
    std::size_t total = 0;
    while (p != end) {
        if (end - p < 4) return false;
        const std::size_t literal = getU16(p);
        const std::size_t zeros = getU16(p);
        total += literal + zeros;
        // Counting zeros into total refuses headers that would expand past 65535 bytes, and a
        // literal longer than the remaining input fails the call.
        if (static_cast<std::size_t>(end - p) < literal || total > kMaxRecordBytes) return false;
        // Only the first head bytes are kept, but every later segment is still walked so that all
        // of the input is checked.
        if (out.size() < head) out.append(reinterpret_cast<const char *>(p), std::min(literal, head - out.size()));
        if (out.size() < head) out.append(std::min(zeros, head - out.size()), '\0');
        p += literal;
    }
    return true;
}

}  // namespace btr::detail
