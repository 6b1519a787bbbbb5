#pragma once
// The headword table of a dictionary: every record's JE and Midashi bytes in key-5 order, for the
// prefix growth of the term check, which then reads no record. Stored in the dictionary file as
// companion data by DicCreate; a file without it (or whose records changed since) gets it built from
// its records at the first use after an open.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dllqv5 {

class HeadwordTable {
public:
    HeadwordTable() = default;
    HeadwordTable(const HeadwordTable &) = delete;  // the entries are viewed where they are kept
    HeadwordTable &operator=(const HeadwordTable &) = delete;

    // Every record of the dictionary open in posBlock, walked on key 5.
    int32_t buildFromRecords(void *posBlock);
    // The stored form, kept as the table's own bytes; false (and the table left empty) when the bytes
    // are not a table.
    bool parse(std::string stored);
    std::string serialize() const;

    uint32_t size() const { return static_cast<uint32_t>(heads_.size()); }
    // Entry i: the record's JE byte, then its Midashi up to the NUL.
    std::string_view entry(uint32_t i) const
    {
        return std::string_view(text_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]);
    }
    // Narrows [low, high), whose entries' folded values all begin with the first depth bytes of key,
    // to those that begin with all of key (folded as key 5 folds: A-Z on every byte after the first).
    void narrow(uint32_t &low, uint32_t &high, uint32_t depth, std::string_view key) const;

private:
    bool index();                         // heads and buckets from the entries; whether the entries are in order
    bool tailsOrdered(uint32_t i) const;  // entry i - 1 against entry i, whose heads are equal
    bool headsInOrder(uint32_t from, uint32_t to);  // heads [from, to); whether they and their entries are in order
    unsigned char foldedAt(uint32_t i, std::size_t j) const;

    std::vector<uint32_t> offsets_{0};
    std::string storage_;            // the entries' bytes, perhaps after the rest of the stored form
    std::string_view text_;          // the entries' bytes in storage_
    std::vector<uint64_t> heads_;    // each entry's first 8 folded bytes, big-endian, zero-padded
    std::vector<uint32_t> buckets_;  // 65537: first entry whose first two folded bytes are at least b
};

// The companion name the table is stored under.
inline constexpr const char *kHeadwordCompanion = "headwords";

// Builds the table of the dictionary open in posBlock from its records and stores it in the file. The
// answer is the walk's: DbioOk, or the record manager's status of a read, the first of which commits a
// pending batch of inserts and so answers for it. Whether the table could be stored is told apart
// (stored): a file without a current table costs only speed.
int32_t storeHeadwordTable(void *posBlock, bool &stored);

// The record writes through a block: DBIO_Close stores the table of a dictionary written through the
// block being closed, so that every dictionary a program writes (a build, a merge, an edit) carries a
// current one.
void noteRecordWrite(const void *posBlock);
bool takeRecordWrites(const void *posBlock);  // whether any, forgetting them

// Drops the table kept for posBlock (its close, or an open into it) and the writes noted.
void forgetHeadwordTable(const void *posBlock);

}  // namespace dllqv5
