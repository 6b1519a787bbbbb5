#include "recordfile.h"

#include "btrieve.h"

#include <stdexcept>
#include <time.h>

namespace btr::detail {

namespace {

constexpr int64_t kLookIntervalMs = 100;

// The coarse clock is read without leaving user space and costs a few nanoseconds, which matters on
// a path that answers in a fraction of a microsecond; its resolution (a few ms) is plenty here.
int64_t nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

int16_t RecordFile::open(const std::string &path, std::unique_ptr<RecordFile> &out)
{
    std::unique_ptr<RecordFile> file(new RecordFile());
    if (const int16_t st = Store::open(path, file->store_); st != status::Ok) return st;
    if (const int16_t st = file->store_->dataVersion(file->version_); st != status::Ok) return st;
    file->indexes_.resize(file->spec().keys.size());
    file->lastLookMs_ = nowMs();
    out = std::move(file);
    return status::Ok;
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

int16_t RecordFile::noticeForeignWrites(bool force)
{
    const int64_t now = nowMs();
    if (!force && now - lastLookMs_ < kLookIntervalMs) return status::Ok;
    lastLookMs_ = now;
    int64_t version = 0;
    if (const int16_t st = store_->dataVersion(version); st != status::Ok) return st;
    adoptVersion(version);
    return status::Ok;
}

int16_t RecordFile::index(int key, const KeyIndex *&out)
{
    if (!indexes_[key]) {
        auto built = std::make_unique<KeyIndex>();
        int64_t version = 0;
        if (const int16_t st = store_->loadKey(key, *built, version); st != status::Ok) return st;
        // The other keys' indexes and the cache must come from the same version as this one.
        adoptVersion(version);
        indexes_[key] = std::move(built);
    }
    out = indexes_[key].get();
    return status::Ok;
}

int16_t RecordFile::record(int64_t id, const RecordCache::Entry *&out)
{
    if ((out = cache_.find(id))) return status::Ok;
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
    if (const int16_t st = store_->insert(data, length, id, newKeys_, version); st != status::Ok) {
        adoptVersion(version);
        return st;
    }
    if (adoptVersion(version)) return status::Ok;
    try {
        for (std::size_t k = 0; k < indexes_.size(); ++k) {
            if (indexes_[k]) indexes_[k]->insert(newKeys_[k], id);
        }
    } catch (...) {
        dropState();  // committed, but the index could not follow: build it again when needed
    }
    return status::Ok;
}

int16_t RecordFile::update(int64_t id, const unsigned char *data, std::size_t length)
{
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

}  // namespace btr::detail
