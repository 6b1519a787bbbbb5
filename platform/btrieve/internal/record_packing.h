#pragma once
// The packed form of a record's bytes: runs of [literal count u16][zero count u16][literal bytes]
// until the record's length is reached, every run but the last ending in at least eight zero bytes.
// A dictionary record is mostly the zero tails of its fixed-width fields (215 bytes pack to about
// 40). The record cache keeps records in this form, and files of the current schema store it.

#include <cstddef>
#include <string>
#include <string_view>

namespace btr::detail {

// The most bytes packRecord writes for a record of `length` bytes.
std::size_t packedBound(std::size_t length);

// Writes the packed form of the record into `out` (packedBound(length) bytes) and returns its size.
// Records are at most 65535 bytes.
std::size_t packRecord(const unsigned char *data, std::size_t length, unsigned char *out);

// Writes the first `count` bytes of a record from its packed form, which must hold at least that many.
void unpackRecord(const unsigned char *packed, unsigned char *out, std::size_t count);

// Unpacks a stored packed form whose length nobody vouches for: false when it is not one (runs past
// its end, or a record over 65535 bytes). With `head`, only the record's first `head` bytes.
bool unpackStored(std::string_view packed, std::string &out, std::size_t head = std::string::npos);

}  // namespace btr::detail
