/*
 * Checks that parseFileSpec turns a creation buffer into a FileSpec of record lengths, keys and
 * segments, and that it refuses malformed buffers. It also checks that storedKey, rawKey and
 * searchKey turn a record or a search buffer into key bytes. Buffers come either from the
 * dictionary's own spec or from creationBuffer, given a record length, a key count and segments of
 * position, length and flags. Each key test parses its spec first, so a change in how flags are
 * read shows up in both groups of tests.
 */
#include "platform/btrieve/keydef.h"

#include "platform/btrieve/tests/test_support.h"

using namespace btr::detail;
using btrtest::creationBuffer;
using btrtest::SegmentSpec;

namespace {

// Passes the vector's own size, so each buffer is read exactly as long as it was built.
bool parses(const std::vector<unsigned char> &b, FileSpec &spec) { return parseFileSpec(b.data(), b.size(), spec); }

// Builds raw bytes from ints so that values above 0x7f, such as the lead byte 0x90, reach the
// string unchanged through the char cast.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

}  // namespace

TEST(FileSpec, ReadsTheDictionaryShape)
{
    FileSpec spec;
    ASSERT_TRUE(parses(btrtest::dictionarySpec(), spec));
    EXPECT_EQ(spec.recordLength, 215);
    EXPECT_EQ(spec.maxRecordLength, btr::kMaxRecordBytes) << "variable-length file";
    ASSERT_EQ(spec.keys.size(), 6u);
    // Key 3 is two 1-byte segments. Key 5 is a 1-byte exact segment followed by the 201-byte
    // folded one: 1 + 201 = 202.
    const std::vector<std::size_t> lengths{201, 9, 10, 2, 7, 202};
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        EXPECT_EQ(spec.keys[k].length, lengths[k]);
        EXPECT_TRUE(spec.keys[k].duplicates);
        EXPECT_TRUE(spec.keys[k].modifiable);
    }
    ASSERT_EQ(spec.keys[3].segments.size(), 2u);
    // Offsets are zero-based while buffer positions start at 1, which is why position 0 is refused
    // below and position 10 parses as offset 9.
    EXPECT_EQ(spec.keys[3].segments[0].offset, 201);
    EXPECT_EQ(spec.keys[3].segments[1].offset, 209);
    ASSERT_EQ(spec.keys[5].segments.size(), 2u);
    EXPECT_FALSE(spec.keys[5].segments[0].caseInsensitive);
    EXPECT_TRUE(spec.keys[5].segments[1].caseInsensitive);
    EXPECT_EQ(spec.keys[5].segments[1].length, 201);
}

TEST(FileSpec, ReadsKeysFromTheBufferNotAFixedShape)
{
    FileSpec spec;
    // Flag 0x0010 chains the segment at position 5 to the next, so key 0 spans 4 + 2 = 6 bytes.
    // 0x0400 folds that second segment, and 0x0001 gives key 1 duplicates.
    ASSERT_TRUE(parses(creationBuffer(20, 2, {{5, 4, 0x0010}, {1, 2, 0x0400}, {10, 11, 0x0001}}, 0, 64), spec));
    EXPECT_EQ(spec.maxRecordLength, 20) << "fixed-length file";
    ASSERT_EQ(spec.keys.size(), 2u);
    EXPECT_EQ(spec.keys[0].length, 6);
    EXPECT_FALSE(spec.keys[0].duplicates);
    EXPECT_FALSE(spec.keys[0].segments[0].caseInsensitive);
    EXPECT_TRUE(spec.keys[0].segments[1].caseInsensitive);
    EXPECT_TRUE(spec.keys[1].duplicates);
    EXPECT_EQ(spec.keys[1].segments[0].offset, 9);
}

TEST(FileSpec, RefusesMalformedBuffers)
{
    struct Case {
        const char *name;
        std::vector<unsigned char> buffer;
    };
    // Sets byte 16 + 10, inside the first segment entry, next to its flag 0x0100, so that the
    // segment declares an extended type the parser must refuse.
    std::vector<unsigned char> extendedInteger = creationBuffer(10, 1, {{1, 4, 0x0100}});
    extendedInteger[16 + 10] = 1;
    // Each case breaks one rule. 210 + 7 - 1 = 216 runs past a 215-byte record, and 201 + 201 =
    // 402 key bytes exceed 255. A chaining flag on the buffer's last segment has no segment to
    // chain to.
    const Case cases[] = {
        {"no key", creationBuffer(215, 0, {})},
        {"segment past the fixed part", creationBuffer(215, 1, {{210, 7, 0x0003}})},
        {"segment at position 0", creationBuffer(215, 1, {{0, 7, 0x0003}})},
        {"segment of length 0", creationBuffer(215, 1, {{1, 0, 0x0003}})},
        {"more keys than segments in the buffer", creationBuffer(215, 3, {{1, 10, 3}, {11, 10, 3}}, 9, 48)},
        {"segmented flag on the buffer's last segment", creationBuffer(215, 1, {{1, 10, 0x0013}}, 9, 32)},
        {"key longer than 255 bytes", creationBuffer(600, 1, {{1, 201, 0x0013}, {202, 201, 3}})},
        {"descending segment", creationBuffer(215, 1, {{1, 10, 0x0040}})},
        {"null key", creationBuffer(215, 1, {{1, 10, 0x0008}})},
        {"extended type other than string", extendedInteger},
        {"record length 0", creationBuffer(0, 1, {{1, 1, 3}})},
        {"record longer than the maximum", creationBuffer(5000, 1, {{1, 1, 3}})},
        {"25 keys", creationBuffer(215, 25, std::vector<SegmentSpec>(25, {1, 1, 3}), 9, 16 + 25 * 16)},
        {"buffer shorter than its header", std::vector<unsigned char>(10, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileSpec spec;
        EXPECT_FALSE(parses(c.buffer, spec));
    }
    FileSpec spec;
    // A null buffer must be refused even when a nonzero length comes with it.
    EXPECT_FALSE(parseFileSpec(nullptr, 528, spec)) << "no buffer";
}

TEST(KeyValue, FoldsAndTrimsAsStored)
{
    FileSpec spec;
    ASSERT_TRUE(parses(btrtest::dictionarySpec(), spec));
    struct Case {
        const char *name;
        btrtest::Rec rec;
        int key;
        std::string stored;
    };
    // Key 1 is JE, No and Typ kept exact, 1 + 7 + 1 = 9 bytes. Key 0 folds the headword and drops
    // the zeros after it, and the folding also reaches the trail byte 0x41 that follows the lead
    // byte 0x90.
    const Case cases[] = {
        {"headword folded, zero tail trimmed", {"AbC", '1'}, 0, "abc"},
        {"trail byte 0x41 of a double-byte character folded", {bytes({0x90, 0x41}), '0'}, 0, bytes({0x90, 0x61})},
        {"JE exact, headword folded", {"XY", '1'}, 5, "1xy"},
        {"key 3 joins JE and Typ", {"x", '1', "0000007", '5'}, 3, "15"},
        {"key 1 is JE, No and Typ exact", {"x", '0', "0012345", '2'}, 1, "000123452"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = btrtest::recordBytes(c.rec);
        std::string out;
        storedKey(spec.keys[c.key], reinterpret_cast<const unsigned char *>(record.data()), record.size(), out);
        EXPECT_EQ(out, c.stored);
    }
}

TEST(KeyValue, KeepsBytesAfterANul)
{
    FileSpec spec;
    // One 8-byte folded segment from position 1. The trailing zeros are trimmed, but the zero
    // inside stays, and only 'B' changes.
    ASSERT_TRUE(parses(creationBuffer(8, 1, {{1, 8, 0x0403}}), spec));
    const unsigned char record[8] = {'a', 0, 'B', 0, 0, 0, 0, 0};
    std::string out;
    storedKey(spec.keys[0], record, 8, out);
    EXPECT_EQ(out, std::string("a\0b", 3));
    unsigned char raw[8];
    // Given a record length of 3, rawKey copies those three bytes unfolded and fills the remaining
    // five key bytes with zeros.
    rawKey(spec.keys[0], record, 3, raw);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(raw), 8), std::string("a\0B\0\0\0\0\0", 8))
        << "raw bytes unfolded, zeros past the record's length";
}

TEST(KeyValue, SearchValueIsTheStringFollowedByZeros)
{
    FileSpec spec;
    ASSERT_TRUE(parses(btrtest::dictionarySpec(), spec));
    std::string out;
    // Zero-filled so only the copied bytes differ. The second memcpy copies 'A' and its NUL, and
    // the old bytes left behind it are hidden by that NUL.
    char buffer[btr::kKeyBufferSize] = {};
    std::memcpy(buffer, "1AB\0junk", 8);
    searchKey(spec.keys[5], buffer, sizeof buffer, out);
    EXPECT_EQ(out, "1ab") << "stops at the NUL; the JE byte is exact, the headword folded";
    std::memcpy(buffer, "A", 2);
    searchKey(spec.keys[5], buffer, sizeof buffer, out);
    EXPECT_EQ(out, "A") << "the first segment of key 5 is not folded";
}
