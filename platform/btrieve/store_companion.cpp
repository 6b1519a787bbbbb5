// Companion data: byte strings a program derives from a file's records and keeps in the file's meta
// table beside them, each with the stamp of the records it was made from.

#include "platform/btrieve/internal/store.h"

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/internal/sqlite_query.h"
#include "platform/btrieve/internal/store_statements.h"

#include <cstring>

namespace btr::detail {

namespace {

constexpr std::size_t kStampBytes = sizeof(uint64_t);

std::string metaName(const std::string &name) { return "companion:" + name; }

// The stamp as the meta table holds it (an integer), or 0 when the file has none.
int16_t stampIn(sqlite3_stmt *readStamp, uint64_t &stamp)
{
    Query q(readStamp);
    const int rc = q.step();
    stamp = rc == SQLITE_ROW ? static_cast<uint64_t>(q.int64(0)) : 0;
    return (rc == SQLITE_ROW || rc == SQLITE_DONE) ? status::Ok : statusOf(rc);
}

}  // namespace

int16_t Store::readCompanion(const std::string &name, std::string &data, bool &found)
{
    found = false;
    {
        Query begin(stmt(Begin));
        if (const int rc = begin.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    uint64_t stamp = 0;
    int16_t st = stampIn(stmt(ReadStamp), stamp);
    if (st == status::Ok && stamp != 0) {
        const std::string key = metaName(name);
        Query q(stmt(ReadCompanion));
        // meta's names are TEXT: bound as a BLOB the name would never equal one.
        sqlite3_bind_text(stmt(ReadCompanion), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = q.step();
        if (rc == SQLITE_ROW) {
            const std::string_view value = q.blob(0);
            uint64_t madeFor = 0;
            if (value.size() >= kStampBytes) std::memcpy(&madeFor, value.data(), kStampBytes);
            if (value.size() >= kStampBytes && madeFor == stamp) {
                data.assign(value.substr(kStampBytes));
                found = true;
            }
        } else if (rc != SQLITE_DONE) {
            st = statusOf(rc);
        }
    }
    Query end(stmt(st == status::Ok ? Commit : Rollback));
    end.step();
    return st;
}

int16_t Store::writeCompanion(const std::string &name, const void *data, std::size_t length)
{
    if (readOnly_) return writeRefusal_;
    if (const int16_t st = commitBatch(); st != status::Ok) return st;
    {
        Query begin(stmt(BeginImmediate));
        if (const int rc = begin.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    uint64_t stamp = 0;
    int16_t st = stampIn(stmt(ReadStamp), stamp);
    // A file without a stamp cannot tell later whether its records changed.
    if (st == status::Ok && stamp == 0) st = status::InvalidOperation;
    if (st == status::Ok) {
        std::string value(kStampBytes + length, '\0');
        std::memcpy(value.data(), &stamp, kStampBytes);
        if (length) std::memcpy(value.data() + kStampBytes, data, length);
        const std::string key = metaName(name);
        Query q(stmt(WriteCompanion));
        sqlite3_bind_text(stmt(WriteCompanion), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        q.bind(2, value);
        const int rc = q.step();
        if (rc != SQLITE_DONE) st = statusOf(rc);
    }
    if (st == status::Ok) {
        Query commit(stmt(Commit));
        st = statusOf(commit.step());
    }
    if (st != status::Ok && !sqlite3_get_autocommit(db_)) Query(stmt(Rollback)).step();
    return st;
}

}  // namespace btr::detail
