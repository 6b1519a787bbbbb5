// The call interface: the table of open files that position blocks name, the currency of each, and
// the eight operations over the shared record files.

#include "platform/btrieve/btrieve.h"

#include "platform/btrieve/internal/keyindex.h"
#include "platform/btrieve/internal/recordfile.h"
#include "platform/btrieve/keydef.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace btr {

namespace {

using detail::KeyIndex;
using detail::RecordCache;
using detail::RecordFile;

constexpr uint32_t kBlockMagic = 0x52544231;  // "1BTR" in memory order
// A read that finds the file changed by another process starts again on the rebuilt state; changes
// landing between every attempt would be a file rewritten without pause, answered as an I/O error.
constexpr int kReadAttempts = 3;
// States of closed files kept for the next open: a term check opens its dictionary again and again.
constexpr std::size_t kKeptFiles = 4;
constexpr std::size_t kKeptBytes = std::size_t(512) << 20;

struct BlockHeader {
    uint32_t magic;
    uint32_t slot;
    uint64_t generation;
};
static_assert(sizeof(BlockHeader) <= kPositionBlockSize);

struct Handle {
    bool open = false;
    uint64_t generation = 0;
    const void *block = nullptr;
    std::string path;  // canonical, the name of the shared file
    std::shared_ptr<RecordFile> file;

    // Currency: a place on `key` given by (keyValue, id), the stored key value and the record id.
    int key = -1;
    bool placed = false;
    bool atEnd = false;    // the last read on `key` ran past the last record
    bool current = false;  // the record at the place exists, so update and delete may act on it
    int64_t id = 0;
    std::string keyValue;
    // Where the place was found in the index, good while the index has this version.
    uint64_t hintVersion = 0;
    KeyIndex::Pos hint;
    // The place came from a Get Greater or Equal with this search value (every entry before it lies
    // before that value), so a look-up with a value at least as great can start there.
    bool searched = false;
    std::string lastSearch;
};

// The state of a closed file, kept for its next open.
struct Kept {
    std::string path;
    std::shared_ptr<RecordFile> file;
};

struct Manager {
    std::mutex mutex;
    std::vector<Handle> handles;
    std::vector<uint32_t> freeSlots;
    uint64_t nextGeneration = 1;
    std::map<std::string, std::weak_ptr<RecordFile>> files;
    std::list<Kept> kept;  // most recently closed first
    std::string search;
    std::string sqlValue, sqlRecord;  // a read through SQL
    std::vector<unsigned char> unpacked = std::vector<unsigned char>(0x10000);
};

Manager &manager()
{
    static Manager m;
    return m;
}

Handle *validate(Manager &m, void *position)
{
    if (!position) return nullptr;
    BlockHeader h;
    std::memcpy(&h, position, sizeof h);
    if (h.magic != kBlockMagic || h.slot >= m.handles.size()) return nullptr;
    Handle &handle = m.handles[h.slot];
    if (!handle.open || handle.generation != h.generation || handle.block != position) return nullptr;
    return &handle;
}

int16_t pathOf(const char *key, std::string &path)
{
    if (!key) return status::FileNameTooLong;
    std::size_t n = strnlen(key, kMaxPathBytes);
    if (n == kMaxPathBytes) return status::FileNameTooLong;
    const char *start = key;
    if (n >= 2 && key[0] == '"' && key[n - 1] == '"') {
        ++start;
        n -= 2;
    }
    if (n == 0) return status::FileNameTooLong;
    path.assign(start, n);
    return status::Ok;
}

bool canonical(const std::string &path, std::string &out)
{
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    out = resolved;
    std::free(resolved);
    return true;
}

void resetCurrency(Handle &h)
{
    h.key = -1;
    h.placed = h.atEnd = h.current = false;
    h.id = 0;
    h.keyValue.clear();
    h.hintVersion = 0;
    h.searched = false;
}

std::shared_ptr<RecordFile> takeKept(Manager &m, const std::string &path)
{
    for (auto it = m.kept.begin(); it != m.kept.end(); ++it) {
        if (it->path != path) continue;
        std::shared_ptr<RecordFile> file = std::move(it->file);
        m.kept.erase(it);
        return file;
    }
    return nullptr;
}

void keep(Manager &m, const std::string &path, std::shared_ptr<RecordFile> file)
{
    m.kept.push_front(Kept{path, std::move(file)});
    std::size_t count = 0, bytes = 0;
    for (auto it = m.kept.begin(); it != m.kept.end();) {
        bytes += it->file->memoryBytes();
        if (++count > kKeptFiles || bytes > kKeptBytes)
            it = m.kept.erase(it);
        else
            ++it;
    }
}

// Closes the block. The close of any block on a file commits the file's batch of inserts, and its
// status is the close's answer; the last close keeps the file's state for the next open.
int16_t release(Manager &m, Handle &h, void *position)
{
    const uint32_t slot = static_cast<uint32_t>(&h - m.handles.data());
    int16_t st = status::Ok;
    if (h.file.use_count() == 1) {
        m.files.erase(h.path);  // not open any more, even while its state is kept
        bool worth = false;
        st = h.file->retire(worth);
        if (worth) keep(m, h.path, std::move(h.file));
    } else {
        st = h.file->settle();
    }
    h.file.reset();
    h.open = false;
    h.block = nullptr;
    h.path.clear();
    resetCurrency(h);
    m.freeSlots.push_back(slot);
    std::memset(position, 0, sizeof(BlockHeader));
    return st;
}

int16_t doCreate(Manager &m, const void *data, uint16_t dataLength, const char *key, int16_t keyNumber)
{
    std::string path;
    if (const int16_t st = pathOf(key, path); st != status::Ok) return st;
    detail::FileSpec spec;
    if (!detail::parseFileSpec(static_cast<const unsigned char *>(data), data ? dataLength : 0, spec))
        return status::InvalidFileSpec;
    // An existing file is replaced where it really lies: a symbolic link to it stays a link.
    std::string canon;
    if (canonical(path, canon)) {
        const auto it = m.files.find(canon);
        if (it != m.files.end() && !it->second.expired()) return status::FileInUse;
        takeKept(m, canon);  // the state of the file being replaced
        path = canon;
    }
    return detail::Store::create(path, static_cast<const unsigned char *>(data), dataLength, keyNumber != -1);
}

int16_t doOpen(Manager &m, void *position, const char *key)
{
    if (!position) return status::FileNotOpen;
    std::string path;
    if (const int16_t st = pathOf(key, path); st != status::Ok) return st;
    if (Handle *old = validate(m, position)) release(m, *old, position);

    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR: return status::FileNotFound;
        case ENAMETOOLONG: return status::FileNameTooLong;
        case EACCES: return status::AccessDenied;
        default: return status::IoError;
        }
    }
    if (!S_ISREG(info.st_mode)) return status::NotARecordFile;
    std::string canon;
    if (!canonical(path, canon)) return status::FileNotFound;

    std::shared_ptr<RecordFile> file = m.files[canon].lock();
    if (file) {
        if (const int16_t st = file->noticeForeignWrites(true); st != status::Ok) return st;
    } else if ((file = takeKept(m, canon))) {
        if (const int16_t st = file->resume(canon); st != status::Ok) {
            m.files.erase(canon);
            return st;
        }
        m.files[canon] = file;
    } else {
        std::unique_ptr<RecordFile> opened;
        if (const int16_t st = RecordFile::open(canon, opened); st != status::Ok) {
            m.files.erase(canon);
            return st;
        }
        file = std::move(opened);
        m.files[canon] = file;
    }

    uint32_t slot;
    if (!m.freeSlots.empty()) {
        slot = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m.handles.size());
        m.handles.emplace_back();
    }
    Handle &h = m.handles[slot];
    h.open = true;
    h.generation = m.nextGeneration++;
    h.block = position;
    h.path = canon;
    h.file = std::move(file);
    resetCurrency(h);
    const BlockHeader header{kBlockMagic, slot, h.generation};
    std::memset(position, 0, kPositionBlockSize);
    std::memcpy(position, &header, sizeof header);
    return status::Ok;
}

bool recordLengthFits(const detail::FileSpec &spec, const void *data, uint16_t length)
{
    return data && length >= spec.recordLength && length <= spec.maxRecordLength;
}

int16_t doInsert(Handle &h, const void *data, uint16_t dataLength, char *key, int16_t keyNumber)
{
    const detail::FileSpec &spec = h.file->spec();
    if (keyNumber < -1 || keyNumber >= static_cast<int>(spec.keys.size())) return status::InvalidKeyNumber;
    if (!recordLengthFits(spec, data, dataLength)) return status::InvalidRecordLength;
    const auto *bytes = static_cast<const unsigned char *>(data);
    int64_t id = 0;
    if (const int16_t st = h.file->insert(bytes, dataLength, id); st != status::Ok) return st;
    if (keyNumber >= 0) {
        const detail::KeySpec &k = spec.keys[keyNumber];
        resetCurrency(h);
        h.key = keyNumber;
        h.placed = h.current = true;
        h.id = id;
        detail::storedKey(k, bytes, dataLength, h.keyValue);
        if (key) detail::rawKey(k, bytes, dataLength, reinterpret_cast<unsigned char *>(key));
    }
    return status::Ok;
}

int16_t doUpdate(Handle &h, const void *data, uint16_t dataLength)
{
    const detail::FileSpec &spec = h.file->spec();
    if (!h.current) return status::InvalidPositioning;
    if (!recordLengthFits(spec, data, dataLength)) return status::InvalidRecordLength;
    const auto *bytes = static_cast<const unsigned char *>(data);
    const int16_t st = h.file->update(h.id, bytes, dataLength);
    if (st == status::InvalidPositioning) h.current = false;  // deleted through another block or process
    if (st != status::Ok) return st;
    detail::storedKey(spec.keys[h.key], bytes, dataLength, h.keyValue);
    h.hintVersion = 0;
    return status::Ok;
}

int16_t doDelete(Handle &h)
{
    if (!h.current) return status::InvalidPositioning;
    const int16_t st = h.file->erase(h.id);
    if (st == status::Ok || st == status::InvalidPositioning) {
        // The place stays, so the next record is still the one after the deleted one.
        h.current = false;
        h.hintVersion = 0;
    }
    return st;
}

// A read of a key whose index is not built: the entry and its record straight from SQLite. The place
// is the entry's (value, id), as an index read leaves it, without a position in an index.
int16_t readThroughSql(Manager &m, Handle &h, bool first, void *data, uint16_t &dataLength, char *key,
                       int16_t keyNumber)
{
    int64_t id = 0;
    bool found = false;
    const int16_t st = first
                           ? h.file->seekThroughSql(keyNumber, m.search, INT64_MIN, m.sqlValue, id, m.sqlRecord, found)
                           : h.file->seekThroughSql(keyNumber, h.keyValue, h.id, m.sqlValue, id, m.sqlRecord, found);
    if (st != status::Ok) return st;
    if (!found) {
        resetCurrency(h);
        h.key = keyNumber;
        h.atEnd = true;
        return status::EndOfFile;
    }
    const std::string &record = m.sqlRecord;
    const std::size_t capacity = data ? dataLength : 0;
    const std::size_t copied = std::min(record.size(), capacity);
    if (copied) std::memcpy(data, record.data(), copied);
    detail::rawKey(h.file->spec().keys[keyNumber], reinterpret_cast<const unsigned char *>(record.data()),
                   record.size(), reinterpret_cast<unsigned char *>(key));
    h.key = keyNumber;
    h.placed = h.current = true;
    h.atEnd = false;
    h.id = id;
    h.keyValue.swap(m.sqlValue);
    h.hintVersion = 0;
    h.searched = false;
    dataLength = static_cast<uint16_t>(copied);
    return copied < record.size() ? status::DataBufferTooShort : status::Ok;
}

int16_t doRead(Manager &m, Handle &h, bool first, void *data, uint16_t &dataLength, char *key, int16_t keyNumber)
{
    const detail::FileSpec &spec = h.file->spec();
    if (keyNumber < 0 || keyNumber >= static_cast<int>(spec.keys.size())) return status::InvalidKeyNumber;
    if (!key) return status::KeyBufferTooShort;
    if (first) {
        if (const int16_t st = h.file->noticeForeignWrites(false); st != status::Ok) return st;
        detail::searchKey(spec.keys[keyNumber], key, kKeyBufferSize, m.search);
    } else {
        if (h.key < 0 || (!h.placed && !h.atEnd)) return status::InvalidPositioning;
        if (keyNumber != h.key) return status::DifferentKeyNumber;
        if (h.atEnd) return status::EndOfFile;
    }
    if (!h.file->wantsIndex(keyNumber)) return readThroughSql(m, h, first, data, dataLength, key, keyNumber);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const KeyIndex *index = nullptr;
        if (const int16_t st = h.file->index(keyNumber, index); st != status::Ok) return st;
        KeyIndex::Pos pos;
        const bool grown =
            h.searched && h.key == keyNumber && h.hintVersion == index->version() && m.search >= h.lastSearch;
        if (first && grown) {
            pos = index->lowerBoundFrom(h.hint, m.search, INT64_MIN);
        } else if (first) {
            pos = index->lowerBound(m.search, INT64_MIN);
        } else if (h.hintVersion == index->version()) {
            pos = h.hint;
            index->advance(pos);
        } else {
            pos = index->lowerBound(h.keyValue, h.id);
            if (!index->atEnd(pos) && index->idAt(pos) == h.id && index->keyAt(pos) == h.keyValue) index->advance(pos);
        }
        if (index->atEnd(pos)) {
            resetCurrency(h);
            h.key = keyNumber;
            h.atEnd = true;
            return status::EndOfFile;
        }
        const int64_t id = index->idAt(pos);
        const RecordCache::Entry *record = nullptr;
        const int16_t st = h.file->record(id, record);
        if (st == detail::kStateDropped) continue;  // the index went with the state: look again
        if (st != status::Ok) return st;

        const std::size_t capacity = data ? dataLength : 0;
        const std::size_t copied = std::min<std::size_t>(record->length, capacity);
        const unsigned char *bytes;
        if (copied == record->length) {
            RecordCache::unpack(*record, static_cast<unsigned char *>(data), copied);
            bytes = static_cast<const unsigned char *>(data);
        } else {
            RecordCache::unpack(*record, m.unpacked.data(), record->length);
            if (copied) std::memcpy(data, m.unpacked.data(), copied);
            bytes = m.unpacked.data();
        }
        detail::rawKey(spec.keys[keyNumber], bytes, record->length, reinterpret_cast<unsigned char *>(key));

        h.key = keyNumber;
        h.placed = h.current = true;
        h.atEnd = false;
        h.id = id;
        h.keyValue.assign(index->keyAt(pos));
        h.hint = pos;
        h.hintVersion = index->version();
        h.searched = first;
        if (first) h.lastSearch.swap(m.search);
        dataLength = static_cast<uint16_t>(copied);
        return copied < record->length ? status::DataBufferTooShort : status::Ok;
    }
    return status::IoError;
}

int16_t dispatch(Manager &m, Op op, void *position, void *data, uint16_t &dataLength, char *key, int16_t keyNumber)
{
    switch (op) {
    case Op::Create: return doCreate(m, data, dataLength, key, keyNumber);
    case Op::Open: return doOpen(m, position, key);
    case Op::Close:
    case Op::Insert:
    case Op::Update:
    case Op::Delete:
    case Op::GetNext:
    case Op::GetGreaterOrEqual: break;
    default: return status::InvalidOperation;
    }
    Handle *h = validate(m, position);
    if (!h) return status::FileNotOpen;
    switch (op) {
    case Op::Close: return release(m, *h, position);
    case Op::Insert: return doInsert(*h, data, dataLength, key, keyNumber);
    case Op::Update: return doUpdate(*h, data, dataLength);
    case Op::Delete: return doDelete(*h);
    case Op::GetNext: return doRead(m, *h, false, data, dataLength, key, keyNumber);
    case Op::GetGreaterOrEqual: return doRead(m, *h, true, data, dataLength, key, keyNumber);
    default: return status::InvalidOperation;
    }
}

}  // namespace

int16_t call(Op op, void *position, void *data, uint16_t &dataLength, char *key, int16_t keyNumber)
{
    try {
        Manager &m = manager();
        std::lock_guard lock(m.mutex);
        return dispatch(m, op, position, data, dataLength, key, keyNumber);
    } catch (...) {
        return status::IoError;  // out of memory: nothing was changed that SQLite did not commit
    }
}

int16_t walkKey(void *position, int keyNumber, std::size_t head,
                const std::function<void(std::size_t rank, std::string_view record)> &visit)
{
    try {
        Manager &m = manager();
        std::lock_guard lock(m.mutex);
        Handle *h = validate(m, position);
        if (!h) return status::FileNotOpen;
        if (keyNumber < 0 || keyNumber >= static_cast<int>(h->file->spec().keys.size()))
            return status::InvalidKeyNumber;
        return h->file->walkKey(keyNumber, head, visit);
    } catch (...) {
        return status::IoError;
    }
}

int16_t writeCompanion(void *position, const char *name, const void *data, std::size_t length)
{
    try {
        Manager &m = manager();
        std::lock_guard lock(m.mutex);
        Handle *h = validate(m, position);
        if (!h) return status::FileNotOpen;
        if (!name || (!data && length)) return status::InvalidOperation;
        return h->file->writeCompanion(name, data, length);
    } catch (...) {
        return status::IoError;
    }
}

int16_t readCompanion(void *position, const char *name, std::string &data)
{
    try {
        Manager &m = manager();
        std::lock_guard lock(m.mutex);
        Handle *h = validate(m, position);
        if (!h) return status::FileNotOpen;
        if (!name) return status::InvalidOperation;
        bool found = false;
        if (const int16_t st = h->file->readCompanion(name, data, found); st != status::Ok) return st;
        return found ? status::Ok : status::KeyNotFound;
    } catch (...) {
        return status::IoError;
    }
}

uint64_t sqlStatementCount() { return detail::statementCount(); }

}  // namespace btr
