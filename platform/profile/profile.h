#pragma once
// INI files with the semantics of the Windows profile functions, over the suite's one TERMAQV5.INI.
// The file is UTF-8, with LF or CR LF line ends and an optional byte-order mark. Each read opens the
// file afresh, so a change made by another program is seen at once.
//
// Reading, line by line:
//   - "[name]" (blanks around it and around the name allowed) starts the section name; text after "]"
//     is ignored;
//   - "key=value" belongs to the section header above it; key and value are trimmed of blanks and
//     tabs, and a value that starts and ends with the same quotation mark (double or single) loses
//     that one pair ('a b' reads as a b, "" as the empty value; a lone " stays);
//   - lines starting with ";" (comments), lines without "=" and lines above the first header are
//     ignored;
//   - sections and keys match case-insensitively (ASCII letters only) and the first match wins: only
//     the first section of a name is searched, and in it only the first line of a key.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace profile {

// $TERMAQV5_CONFIG_DIR when set, else $XDG_CONFIG_HOME/termaqv5, else ~/.config/termaqv5 (an empty
// or relative $XDG_CONFIG_HOME counts as unset, as the XDG rules say).
std::filesystem::path configFolder();
// configFolder() / "TERMAQV5.INI".
std::filesystem::path iniPath();

// $XDG_DATA_HOME/termaqv5, else ~/.local/share/termaqv5: the per-user data folder, the default of
// [PATH] INSTPATH.
std::filesystem::path defaultDataFolder();

// The value of key in section, or nothing when the file (or reading it), the section or the key is
// missing. A key present with an empty value gives "".
std::optional<std::string> readValue(const std::filesystem::path &file, std::string_view section, std::string_view key);

// GetPrivateProfileString: the value, or defaultValue when the key is missing.
std::string readString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                       std::string_view defaultValue);

// WritePrivateProfileString with a value: sets key in section to value.
//   - The value is written as given; as with the profile functions, blanks around it and one pair of
//     enclosing quotation marks do not survive a read.
//   - Creates the file and its folder when missing; appends a missing section at the end of the file
//     and a missing key at the end of its section (before the blank lines that close it); replaces
//     the value of the first matching key in place, keeping the key as the file spells it. Every other
//     line stays byte for byte; new lines use the file's own line end (LF in a new file).
//   - The write reaches the disk before the call returns: a temporary file in the same folder is
//     written, flushed to disk and renamed over the file (over the file a symbolic link points to), so
//     a reader or a crash sees either the old or the new file. Concurrent writers of the suite are
//     serialised by a lock file beside it, so no write is lost.
//   - Refused (false, file unchanged): a section, key or value holding CR, LF or NUL; an empty section
//     or key (after trimming blanks); a section holding "]"; a key holding "=" or starting with ";"
//     or "[" (it could not be read back).
//   - False as well when the file cannot be read or written (a read-only file included); the old
//     file is then kept whole.
// A write that leaves the text as it was (the key already has that value) touches nothing on disk and
// returns true.
bool writeString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                 std::string_view value);

// writeString, telling why a write failed: no error when the key is written (or already held the
// value); std::errc::invalid_argument for a refused section, key or value; otherwise the system's error
// of the step that failed (making the folder, reading the old file, writing, flushing or renaming the
// new one), the old file kept whole.
std::error_code writeKey(const std::filesystem::path &file, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace profile
