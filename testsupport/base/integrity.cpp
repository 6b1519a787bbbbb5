/*
 * Runs SQLite's integrity_check on a file opened read-only through a URI with immutable=1. Every
 * row it reports is joined with "; ", and SQLite's error message is appended when the run did not
 * end in SQLITE_DONE.
 */
#include "testsupport/base/integrity.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace testsupport {

std::string integrityAlone(const std::filesystem::path &file)
{
    // Immutable: SQLite reads the file as it stands and never looks for a log beside it.
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        // Only ASCII letters, digits and /.-_~ pass as they are; every other byte, including ? and
        // # and each byte of a UTF-8 name, is percent-encoded, e.g. a space becomes %20.
        if ((c < 0x80 && std::isalnum(c)) || std::strchr("/.-_~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?immutable=1";
    sqlite3 *db = nullptr;
    std::string findings;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt *check = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    // A failed open or prepare skips the loop, so its error reaches findings below.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            if (!findings.empty()) findings += "; ";
            findings += reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
        }
    }
    if (rc != SQLITE_DONE) findings += (findings.empty() ? "" : "; ") + std::string(sqlite3_errmsg(db));
    sqlite3_finalize(check);
    sqlite3_close(db);
    return findings;
}

}  // namespace testsupport
