// The eight record exports of the library: each is one call of the record manager with fixed buffers,
// plus the Japanese correction of the two keyed reads on key 5.

#include "lib/dictdb/dllqv5.h"
#include "lib/dictdb/internal/headword_table.h"
#include "lib/dictdb/internal/library_paths.h"

#include "platform/btrieve/btrieve.h"

#include <algorithm>
#include <cstring>
#include <string>

#define DLLQV5_EXPORT extern "C" __attribute__((visibility("default")))

static_assert(sizeof(DicRecord) == DicRecordSize);
static_assert(sizeof(DicFileSpec) == DicFileSpecSize);
static_assert(sizeof(DicKeySegmentSpec) == 16);
static_assert(sizeof(PosBlock) == btr::kPositionBlockSize);

namespace {

constexpr int16_t kDataLengthMax = DicRecordSize;
constexpr std::size_t kPathBufferSize = 256;
constexpr std::size_t kKeyBufferSize = 255;
constexpr int16_t kPathRefused = btr::status::FileNameTooLong;
constexpr int16_t kKeyRefused = btr::status::KeyBufferTooShort;

// The one way into the record manager. A null data length stands for the length 0.
int32_t BtrCall(btr::Op op, void *posBlock, void *data, int16_t *dataLength, char *key, int16_t keyNumber)
{
    uint16_t length = dataLength ? static_cast<uint16_t>(*dataLength) : 0;
    const int16_t result = btr::call(op, posBlock, data, length, key, keyNumber);
    if (dataLength) *dataLength = static_cast<int16_t>(length);
    return result;
}

DicKeySegmentSpec segment(uint16_t position, uint16_t length, uint16_t flags)
{
    DicKeySegmentSpec spec{};
    spec.Position = position;
    spec.Length = length;
    spec.Flags = flags;
    return spec;
}

// The creation buffer of a dictionary file: record length 215, six keys in eight segments.
const DicFileSpec &dictionaryFileSpec()
{
    static const DicFileSpec spec = [] {
        DicFileSpec s{};
        s.RecordLength = DicFixedPartSize;
        s.PageSize = 4096;
        s.KeyCount = 6;
        s.FileFlags = 9;
        s.Segments[0] = segment(1, 201, 0x0503);
        s.Segments[1] = segment(202, 9, 0x0103);
        s.Segments[2] = segment(202, 10, 0x0103);
        s.Segments[3] = segment(202, 1, 0x0113);
        s.Segments[4] = segment(210, 1, 0x0103);
        s.Segments[5] = segment(203, 7, 0x0103);
        s.Segments[6] = segment(202, 1, 0x0113);
        s.Segments[7] = segment(1, 201, 0x0503);
        return s;
    }();
    return spec;
}

// A path already in double quotes is taken as it is; any other is quoted. The quoted Shift-JIS path
// must fit the 256-byte path buffer with its NUL; it reaches the record manager as UTF-8.
bool quotedPath(const char *path, std::string &utf8Path)
{
    if (!path) return false;
    const std::size_t length = std::strlen(path);
    const bool quoted = length >= 2 && path[0] == '"' && path[length - 1] == '"';
    std::string cp932Path = quoted ? std::string(path, length) : "\"" + std::string(path, length) + "\"";
    if (cp932Path.size() + 1 > kPathBufferSize) return false;
    utf8Path = dllqv5::pathToUtf8(cp932Path);
    return utf8Path.size() < btr::kMaxPathBytes;
}

inline char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalFolded(const char *a, const char *b, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (a[i] != b[i] && foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

// One read into the caller's record buffer, which ends up as if it had been zeroed before the read:
// the record manager writes the record's bytes and never touches the buffer past them, so only that
// tail is cleared (the whole buffer when nothing was read). The engine reads a record for every
// character it examines; clearing 3,925 bytes each time was a good part of a read.
int32_t readRecord(btr::Op op, void *posBlock, void *record, int16_t *dataLength, char *keyBuffer, int16_t keyNumber)
{
    *dataLength = kDataLengthMax;
    const int32_t status = BtrCall(op, posBlock, record, dataLength, keyBuffer, keyNumber);
    std::size_t written = 0;
    if (status == DbioOk || status == btr::status::DataBufferTooShort)
        written = std::min<std::size_t>(static_cast<uint16_t>(*dataLength), DicRecordSize);
    std::memset(static_cast<char *>(record) + written, 0, DicRecordSize - written);
    return status;
}

// Key 5 compares headwords with A-Z folded on every byte, trail bytes included, so a Japanese key can
// land on a different character whose trail byte differs only by case. Such records are skipped.
int32_t correctJapaneseMatch(void *posBlock, void *record, int16_t *dataLength, const char *key, std::size_t keyLength,
                             char *keyBuffer)
{
    for (;;) {
        if (!equalFolded(keyBuffer, key, keyLength)) return DbioOk;      // beyond the range
        if (std::memcmp(keyBuffer, key, keyLength) == 0) return DbioOk;  // a true match
        const int32_t status = readRecord(btr::Op::GetNext, posBlock, record, dataLength, keyBuffer, KeyJEMidashi);
        if (status != DbioOk) return status;
    }
}

int32_t keyedRead(btr::Op op, void *posBlock, void *record, int16_t *dataLength, const char *key, int32_t keyNumber)
{
    if (!record || !key) return btr::status::InvalidOperation;
    const std::size_t keyLength = strnlen(key, kKeyBufferSize);
    if (keyLength >= kKeyBufferSize) return kKeyRefused;
    int16_t localLength = 0;
    if (!dataLength) dataLength = &localLength;
    // The record manager reads the key up to its NUL and writes the key of the record read over the
    // start of the buffer; the correction compares only the key's own length. So the rest of the
    // buffer needs no clearing.
    char keyBuffer[kKeyBufferSize];
    std::memcpy(keyBuffer, key, keyLength + 1);
    const int32_t status = readRecord(op, posBlock, record, dataLength, keyBuffer, static_cast<int16_t>(keyNumber));
    if (status != DbioOk) return status;
    if (keyNumber != KeyJEMidashi || key[0] != '0') return DbioOk;
    return correctJapaneseMatch(posBlock, record, dataLength, key, keyLength, keyBuffer);
}

}  // namespace

DLLQV5_EXPORT int32_t DBIO_Create(const char *path)
{
    std::string utf8Path;
    if (!quotedPath(path, utf8Path)) return kPathRefused;
    DicFileSpec spec = dictionaryFileSpec();
    int16_t length = DicFileSpecSize;
    return BtrCall(btr::Op::Create, nullptr, &spec, &length, utf8Path.data(), 0);
}

DLLQV5_EXPORT int32_t DBIO_Open(const char *path, void *posBlock)
{
    std::string utf8Path;
    if (!quotedPath(path, utf8Path)) return kPathRefused;
    dllqv5::forgetHeadwordTable(posBlock);
    static char workArea[DicRecordSize];  // carries no owner name
    int16_t length = DicRecordSize;
    return BtrCall(btr::Op::Open, posBlock, workArea, &length, utf8Path.data(), 0);
}

DLLQV5_EXPORT int32_t DBIO_Close(void *posBlock)
{
    // The growth of the term check reads the headword table instead of the records, so a dictionary
    // written through this block gets its table stored before it closes. The table's walk is the first
    // read after the writes and answers for a batch of inserts not yet committed: its failure is the
    // close's, as the commit's would have been.
    int32_t walked = DbioOk;
    if (dllqv5::takeRecordWrites(posBlock)) {
        try {
            bool stored = false;
            walked = dllqv5::storeHeadwordTable(posBlock, stored);
        } catch (...) {
            walked = DbioOk;  // out of memory for the table: the records are whole, the table is made at an open
        }
    }
    dllqv5::forgetHeadwordTable(posBlock);
    const int32_t closed = BtrCall(btr::Op::Close, posBlock, nullptr, nullptr, nullptr, 0);
    return closed != DbioOk ? closed : walked;
}

DLLQV5_EXPORT int32_t DBIO_Insert(void *posBlock, const void *record, int32_t storedLength)
{
    if (!record) return btr::status::InvalidOperation;
    char keyArea[256] = {};
    int16_t length = static_cast<int16_t>(storedLength & 0xFFFF);
    const int32_t status = BtrCall(btr::Op::Insert, posBlock, const_cast<void *>(record), &length, keyArea, 0);
    if (status == DbioOk) dllqv5::noteRecordWrite(posBlock);
    return status;
}

DLLQV5_EXPORT int32_t DBIO_Update(void *posBlock, const void *record)
{
    if (!record) return btr::status::InvalidOperation;
    char keyArea[256] = {};
    int16_t length = static_cast<int16_t>(DicStoredLength(record));
    const int32_t status = BtrCall(btr::Op::Update, posBlock, const_cast<void *>(record), &length, keyArea, 0);
    if (status == DbioOk) dllqv5::noteRecordWrite(posBlock);
    return status;
}

DLLQV5_EXPORT int32_t DBIO_Delete(void *posBlock)
{
    char workArea[1] = {};
    char keyArea[256] = {};
    int16_t length = 0;
    const int32_t status = BtrCall(btr::Op::Delete, posBlock, workArea, &length, keyArea, 0);
    if (status == DbioOk) dllqv5::noteRecordWrite(posBlock);
    return status;
}

DLLQV5_EXPORT int32_t DBIO_GetFirstExtKey(void *posBlock, void *record, int16_t *dataLength, const char *key,
                                          int32_t keyNumber)
{
    return keyedRead(btr::Op::GetGreaterOrEqual, posBlock, record, dataLength, key, keyNumber);
}

DLLQV5_EXPORT int32_t DBIO_GetNextExtKey(void *posBlock, void *record, int16_t *dataLength, const char *key,
                                         int32_t keyNumber)
{
    return keyedRead(btr::Op::GetNext, posBlock, record, dataLength, key, keyNumber);
}

DLLQV5_EXPORT int32_t DicStoredLength(const void *record)
{
    const auto *r = static_cast<const DicRecord *>(record);
    auto textLength = [](const char *field, std::size_t width) { return strnlen(field, width); };
    if (r->Kaisetu[0]) return DicOffKaisetu + static_cast<int32_t>(textLength(r->Kaisetu, sizeof r->Kaisetu));
    if (r->Bunya[0]) return DicOffBunya + static_cast<int32_t>(textLength(r->Bunya, sizeof r->Bunya));
    if (r->ImgFiles[0]) return DicOffImgFiles + static_cast<int32_t>(textLength(r->ImgFiles, sizeof r->ImgFiles));
    if (r->Yomi[0]) return DicOffYomi + static_cast<int32_t>(textLength(r->Yomi, sizeof r->Yomi));
    if (r->TagMidashiFlg[0] == '1')
        return DicOffTagMidashi + static_cast<int32_t>(textLength(r->TagMidashi, sizeof r->TagMidashi));
    return DicFixedPartSize;
}
