/*
 * Finds the profile folders from the environment and reads single values. configFolder and
 * defaultDataFolder try their variables in order and fall back to folders under homeFolder, which
 * prefers $HOME and then the password database. readValue reads the file afresh on each call,
 * parses it with the shared line model and looks up the section, then the key, then the value;
 * readString puts the default in when any of these steps finds nothing.
 */
#include "platform/profile/profile.h"

#include "platform/profile/internal/ini_file.h"
#include "platform/profile/internal/ini_text.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace profile {

namespace {

constexpr const char *kFolderName = "termaqv5";
constexpr const char *kIniName = "TERMAQV5.INI";

std::optional<std::filesystem::path> absoluteEnv(const char *name)
{
    const char *value = std::getenv(name);
    // Unset, empty and relative values all give nothing, and the caller falls back to the home
    // folder.
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path homeFolder()
{
    if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // Without $HOME (a service start, a scrubbed environment) the password database still knows it.
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    // The reentrant call fills entry from the caller's buffer; a failure, no entry or no home
    // folder falls through to "/".
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir)
        return found->pw_dir;
    // The root folder, so the folders built on it are still absolute.
    return "/";
}

}  // namespace

std::filesystem::path configFolder()
{
    // Used as it is, relative or not, and with no termaqv5 subfolder; only an empty value counts
    // as unset.
    if (const char *own = std::getenv("TERMAQV5_CONFIG_DIR"); own != nullptr && *own != '\0') return own;
    if (auto xdg = absoluteEnv("XDG_CONFIG_HOME")) return *xdg / kFolderName;
    return homeFolder() / ".config" / kFolderName;
}

std::filesystem::path iniPath() { return configFolder() / kIniName; }

std::filesystem::path defaultDataFolder()
{
    if (auto xdg = absoluteEnv("XDG_DATA_HOME")) return *xdg / kFolderName;
    return homeFolder() / ".local" / "share" / kFolderName;
}

std::optional<std::string> readValue(const std::filesystem::path &file, std::string_view section, std::string_view key)
{
    // A blank section or key gives nothing without opening the file, even where a line such as
    // "=1" holds an empty key.
    if (detail::trimBlanks(section).empty() || detail::trimBlanks(key).empty()) return std::nullopt;
    std::string text;
    // Missing and Failed both read as an absent value; no error is asked for.
    if (detail::readFile(file, text) != detail::ReadResult::Ok) return std::nullopt;
    const detail::IniText ini = detail::parseIni(text);
    const auto range = detail::findSection(ini, section);
    if (!range) return std::nullopt;
    const auto line = detail::findKey(ini, *range, key);
    if (!line) return std::nullopt;
    // Copied out, because the view points into text, which ends with this call.
    return std::string(detail::valueOf(ini, ini.lines[*line]));
}

std::string readString(const std::filesystem::path &file, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    std::optional<std::string> value = readValue(file, section, key);
    // An empty value present in the file is returned as empty; the default comes only when
    // readValue gave nothing.
    return value ? std::move(*value) : std::string(defaultValue);
}

}  // namespace profile
