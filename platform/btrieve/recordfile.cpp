#include "platform/btrieve/internal/recordfile.h"

#include "platform/btrieve/btrieve.h"

#include <stdexcept>

namespace btr::detail {

// A key's reads through SQL, before its index is built, number at most the file's records by this.
constexpr int64_t kRecordsPerSqlRead = 32;

namespace {

constexpr int64_t kLookIntervalMs = 100;

}  // namespace

int16_t RecordFile::open(const std::string &path, std::unique_ptr<RecordFile> &out)
{
    std::unique_ptr<RecordFile> file(new RecordFile());
    if (const int16_t st = Store::open(path, file->store_); st != status::Ok) return st;
    if (const int16_t st = file->store_->dataVersion(file->version_); st != status::Ok) return st;
    file->spec_ = file->store_->spec();
    file->indexes_.resize(file->spec_.keys.size());
    file->lastLookMs_ = monotonicMs();
    out = std::move(file);
    return status::Ok;
}

RecordFile::~RecordFile()
{
    if (store_) store_->commitBatch();
}

bool RecordFile::hasState() const
{
    if (!cache_.empty()) return true;
    for (const auto &index : indexes_) {
        if (index) return true;
    }
    return false;
}

void RecordFile::dropState()
{
    for (auto &index : indexes_) index.reset();
    cache_.clear();
}

bool RecordFile::adoptVersion(int64_t version)
{
    if (version == version_) return false;
    dropState();
    version_ = version;
    return true;
}

int16_t RecordFile::settle()
{
    if (!store_->batchOpen()) return status::Ok;
    const int16_t st = store_->commitBatch();
    // The indexes hold the records of the batch, which are gone.
    if (st != status::Ok) dropState();
    return st;
}

int16_t RecordFile::walkKey(int key, std::size_t head, const std::function<void(std::size_t, std::string_view)> &visit)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    return store_->walkKey(key, head, visit);
}

int16_t RecordFile::readCompanion(const std::string &name, std::string &data, bool &found)
{
    found = false;
    if (const int16_t st = settle(); st != status::Ok) return st;
    return store_->readCompanion(name, data, found);
}

int16_t RecordFile::writeCompanion(const std::string &name, const void *data, std::size_t length)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    return store_->writeCompanion(name, data, length);
}

int16_t RecordFile::noticeForeignWrites(bool force)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    const int64_t now = monotonicMs();
    if (!force && now - lastLookMs_ < kLookIntervalMs) return status::Ok;
    lastLookMs_ = now;
    int64_t version = 0;
    if (const int16_t st = store_->dataVersion(version); st != status::Ok) return st;
    adoptVersion(version);
    return status::Ok;
}

bool RecordFile::wantsIndex(int key)
{
    if (indexes_[key] || store_->batchOpen()) return true;
    if (sqlReadBudget_ < 0) {
        // Building an index reads every key value and, for the first, every record: some 0.3 to 0.5 µs
        // a record against 10 to 15 µs for a read through SQL.
        int64_t last = 0;
        if (store_->lastId(last) != status::Ok) return true;
        sqlReadBudget_ = last / kRecordsPerSqlRead;
    }
    if (sqlReads_.size() != indexes_.size()) sqlReads_.assign(indexes_.size(), 0);
    return sqlReads_[key] >= sqlReadBudget_;
}

int16_t RecordFile::seekThroughSql(int key, std::string_view value, int64_t id, std::string &outValue, int64_t &outId,
                                   std::string &data, bool &found)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    ++sqlReads_[key];
    if (const int16_t st = store_->seekKey(key, value, id, outValue, outId, data, found); st != status::Ok) return st;
    // Indexes of other keys kept from before another process wrote must not answer later reads.
    int64_t version = 0;
    if (const int16_t st = store_->dataVersion(version); st != status::Ok) return st;
    adoptVersion(version);
    return status::Ok;
}

int16_t RecordFile::buildIndex(int key, const KeyIndex *&out)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    if (!indexes_[key]) {
        auto built = std::make_unique<KeyIndex>();
        // The first index of a state brings every record along in the same scan of the file: reading
        // them one by one when first asked for costs a query each, some ten times more.
        const bool first = !hasState();
        RecordCache records;
        int64_t version = 0;
        if (const int16_t st = store_->loadKey(key, *built, first ? &records : nullptr, version); st != status::Ok)
            return st;
        // The other keys' indexes and the cache must come from the same version as this one.
        adoptVersion(version);
        if (first) cache_ = std::move(records);
        indexes_[key] = std::move(built);
    }
    out = indexes_[key].get();
    return status::Ok;
}

int16_t RecordFile::fetch(int64_t id, const RecordCache::Entry *&out)
{
    bool found = false;
    if (const int16_t st = store_->fetch(id, fetched_, found); st != status::Ok) return st;
    int64_t version = 0;
    if (const int16_t st = store_->dataVersion(version); st != status::Ok) return st;
    if (adoptVersion(version)) return kStateDropped;
    // The index named a record that SQLite does not have although nobody else wrote: the state is
    // not to be trusted any more.
    if (!found) {
        dropState();
        return status::IoError;
    }
    out = cache_.put(id, reinterpret_cast<const unsigned char *>(fetched_.data()), fetched_.size());
    return out ? status::Ok : status::IoError;
}

int16_t RecordFile::insert(const unsigned char *data, std::size_t length, int64_t &id)
{
    int64_t version = version_;  // stays so when the write fails before SQLite tells it
    bool batchLost = false;
    if (const int16_t st = store_->insert(data, length, id, newKeys_, version, batchLost); st != status::Ok) {
        if (batchLost)
            dropState();
        else
            adoptVersion(version);
        return st;
    }
    if (!adoptVersion(version)) {
        try {
            for (std::size_t k = 0; k < indexes_.size(); ++k) {
                if (indexes_[k]) indexes_[k]->insert(newKeys_[k], id);
            }
        } catch (...) {
            dropState();  // stored, but the index could not follow: build it again when needed
        }
    }
    // The insert that fills the batch or finds it old commits it, and answers for it.
    if (store_->batchDue(monotonicMs())) return settle();
    return status::Ok;
}

int16_t RecordFile::update(int64_t id, const unsigned char *data, std::size_t length)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    int64_t version = version_;
    if (const int16_t st = store_->update(id, data, length, oldKeys_, newKeys_, version); st != status::Ok) {
        adoptVersion(version);
        return st;
    }
    if (adoptVersion(version)) return status::Ok;
    cache_.erase(id);
    try {
        for (std::size_t k = 0; k < indexes_.size(); ++k) {
            if (!indexes_[k] || oldKeys_[k] == newKeys_[k]) continue;
            if (!indexes_[k]->erase(oldKeys_[k], id)) throw std::logic_error("index out of step");
            indexes_[k]->insert(newKeys_[k], id);
        }
    } catch (...) {
        dropState();
    }
    return status::Ok;
}

int16_t RecordFile::erase(int64_t id)
{
    if (const int16_t st = settle(); st != status::Ok) return st;
    int64_t version = version_;
    if (const int16_t st = store_->erase(id, oldKeys_, version); st != status::Ok) {
        adoptVersion(version);
        return st;
    }
    if (adoptVersion(version)) return status::Ok;
    cache_.erase(id);
    for (std::size_t k = 0; k < indexes_.size(); ++k) {
        // An index that did not hold the entry is out of step with SQLite: build it again.
        if (indexes_[k] && !indexes_[k]->erase(oldKeys_[k], id)) {
            dropState();
            break;
        }
    }
    return status::Ok;
}

int16_t RecordFile::retire(bool &keep)
{
    const int16_t st = settle();
    keep = false;
    if (st == status::Ok && hasState()) {
        int64_t version = 0;
        keep = store_->readStamp(stamp_, version) == status::Ok && stamp_ != 0 && version == version_;
    }
    store_.reset();
    if (!keep) dropState();
    return st;
}

int16_t RecordFile::resume(const std::string &path)
{
    std::unique_ptr<Store> store;
    if (const int16_t st = Store::open(path, store); st != status::Ok) return st;
    uint64_t stamp = 0;
    int64_t version = 0;
    if (const int16_t st = store->readStamp(stamp, version); st != status::Ok) return st;
    // A file replaced by another of another key definition carries another stamp as well.
    if (stamp != stamp_ || stamp == 0) dropState();
    store_ = std::move(store);
    spec_ = store_->spec();
    indexes_.resize(spec_.keys.size());
    version_ = version;
    lastLookMs_ = monotonicMs();
    return status::Ok;
}

std::size_t RecordFile::memoryBytes() const
{
    std::size_t total = cache_.memoryBytes();
    for (const auto &index : indexes_) {
        if (index) total += index->memoryBytes();
    }
    return total;
}

}  // namespace btr::detail
