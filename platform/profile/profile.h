#pragma once
// INI files with the semantics of the Windows profile functions, over the suite's one TERMAQV5.INI.
// Sections and keys match case-insensitively (ASCII letters) and the first match wins; values are
// trimmed of blanks; a line "key=value" belongs to the section header above it. The file is UTF-8.
// Each read opens the file afresh, so a change made by another program is seen at once.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace profile {

// $TERMAQV5_CONFIG_DIR when set, else $XDG_CONFIG_HOME/termaqv5, else ~/.config/termaqv5.
std::filesystem::path configFolder();
// configFolder() / "TERMAQV5.INI".
std::filesystem::path iniPath();

// $XDG_DATA_HOME/termaqv5, else ~/.local/share/termaqv5: the per-user data folder, the default of
// [PATH] INSTPATH.
std::filesystem::path defaultDataFolder();

// The value of key in section, or nothing when the file, the section or the key is missing.
std::optional<std::string> readValue(const std::filesystem::path &file, std::string_view section,
                                     std::string_view key);

// GetPrivateProfileString: the value, or defaultValue when the key is missing.
std::string readString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                       std::string_view defaultValue);

}  // namespace profile
