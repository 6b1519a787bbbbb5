#pragma once
// Exclusive use of an existing record file while it is being replaced. Every connection that has the
// file open, in any process, holds a lock on it (an idle connection in WAL mode keeps a shared lock
// on the database file), so a connection that gets the file's exclusive lock knows that no one else
// has it open, and no one can open it until that connection lets go. The lock is SQLite's own, taken
// through SQLite, so that connections of this process are seen as well and none of their locks is
// lost (a plain close() of the file would drop every POSIX lock this process holds on it).

#include <cstdint>
#include <string>

struct sqlite3;

namespace btr::detail {

class Claim {
public:
    Claim() = default;
    ~Claim() { release(); }
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;

    // Takes `path` for this object alone: FileInUse when another connection has it open. A file that
    // is no SQLite database, or that this process may not write, cannot be open in the record
    // manager for writing, so it is answered Ok without a claim (held() is false). The file is left in
    // rollback-journal mode with its log folded in, so that letting go later touches no log file of
    // whatever then bears its name.
    int16_t take(const std::string &path);
    bool held() const { return db_ != nullptr; }
    // The file's stamp, read under the claim (0 when the file has none).
    uint64_t stamp();
    void release();

private:
    sqlite3 *db_ = nullptr;
};

}  // namespace btr::detail
