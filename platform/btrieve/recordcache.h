#pragma once
// Stored bytes of the records already read, so that reading a record again costs no SQL. A record is
// kept with its runs of eight or more zero bytes left out (a dictionary record is mostly the zero tail
// of its fixed-width fields: 215 bytes shrink to about 40), in blocks of one arena, and found through
// an open-addressing table of record ids (one cache miss to the slot, one to the record). When the
// arena passes its budget the whole cache is dropped: a full scan then does not hold every record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace btr::detail {

class RecordCache {
public:
    explicit RecordCache(std::size_t budgetBytes = std::size_t(64) << 20);

    // A kept record, followed in the arena by its packed bytes.
    struct Entry {
        uint32_t packedLength;
        uint16_t length;  // the record's stored length
        uint16_t unused;
        const unsigned char *packed() const { return reinterpret_cast<const unsigned char *>(this + 1); }
    };

    const Entry *find(int64_t id) const;
    // Null when the record is too long to keep (over 65535 bytes). Ids are positive.
    const Entry *put(int64_t id, const unsigned char *data, std::size_t length);
    void erase(int64_t id);
    void clear();

    // Writes the first `count` bytes of the record (count <= entry.length).
    static void unpack(const Entry &entry, unsigned char *out, std::size_t count);

    std::size_t memoryBytes() const;

private:
    struct Slot {
        int64_t id;  // 0 = free
        const Entry *entry;
    };
    std::size_t home(int64_t id) const;
    void grow();
    unsigned char *allocate(std::size_t bytes);

    std::vector<Slot> slots_;  // a power of two, at most half full
    std::size_t count_ = 0;
    unsigned shift_ = 64;  // the multiplicative hash keeps the top log2(slots) bits
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t arenaBytes_ = 0;
    std::size_t budget_;
};

}  // namespace btr::detail
