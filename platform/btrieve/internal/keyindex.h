#pragma once
// The in-memory ordered index of one key: every record's stored key value with its record id, in key
// order and then by id. Entries live in 4 KiB pages (a slot array growing up, the key bytes growing
// down, as in a B-tree leaf), so 400,000 headword keys take about 15 MB, a write moves at most one
// page's slots, and a search is a binary search over the pages' first keys and then within one page.
// Every slot, and every page in one array of "fences", carries the first 8 bytes of its key as a
// number: most comparisons are one integer compare on memory already in cache, and a look-up
// touches the key bytes of one or two entries only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace btr::detail {

class KeyIndex {
public:
    // A place in the index; page == pageCount() is the end.
    struct Pos {
        uint32_t page = 0;
        uint32_t slot = 0;
    };

    KeyIndex();
    ~KeyIndex();
    KeyIndex(const KeyIndex &) = delete;
    KeyIndex &operator=(const KeyIndex &) = delete;

    // Bulk load: entries must arrive in (key, id) order. Keys are at most 255 bytes.
    void append(std::string_view key, int64_t id);

    // The first entry at or after (key, id).
    Pos lowerBound(std::string_view key, int64_t id) const;
    // The same, given a place `from` with every entry before it lying before (key, id), as the answer
    // of a look-up with a smaller key has. A key grown by a character mostly lands in from's page,
    // which is then the only page looked at.
    Pos lowerBoundFrom(Pos from, std::string_view key, int64_t id) const;
    bool atEnd(Pos p) const { return p.page >= pages_.size(); }
    void advance(Pos &p) const;
    std::string_view keyAt(Pos p) const;
    int64_t idAt(Pos p) const;

    void insert(std::string_view key, int64_t id);
    bool erase(std::string_view key, int64_t id);  // false when the entry is not there

    std::size_t size() const { return size_; }
    std::size_t pageCount() const { return pages_.size(); }
    std::size_t memoryBytes() const;
    // Changes at every insert, erase and append; never repeats across indexes, so a remembered Pos is
    // still good while the version it was taken at is current.
    uint64_t version() const { return version_; }

    // For tests: pages non-empty and in order, fences right, counts adding up.
    bool consistent(std::string *why) const;

    static int compare(std::string_view a, int64_t idA, std::string_view b, int64_t idB);

private:
    struct Page;
    bool firstIsBefore(std::size_t page, std::string_view key, int64_t id, uint64_t fence) const;
    void insertAt(std::size_t page, std::size_t slot, std::string_view key, int64_t id);
    void split(std::size_t page);
    void removePage(std::size_t page);
    void mergeIfSparse(std::size_t page);
    void refreshFence(std::size_t page);
    void touch();

    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<uint64_t> fences_;  // big-endian first 8 bytes of each page's first key, zero-padded
    std::size_t size_ = 0;
    uint64_t version_ = 0;
};

}  // namespace btr::detail
