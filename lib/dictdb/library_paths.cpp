/*
 * Converts code page 932 paths to UTF-8 and reads folders from section [PATH] of the profile,
 * putting the default data folder or one of its subfolders in place of an empty value.
 */
#include "lib/dictdb/internal/library_paths.h"

#include "platform/cp932/cp932.h"
#include "platform/profile/profile.h"

namespace dllqv5 {

std::string pathToUtf8(std::string_view cp932Path) { return cp932::toUtf8(cp932Path); }

namespace {

// A missing key reads as an empty string, so callers treat a missing key and an empty one alike.
std::string valueOrEmpty(std::string_view key) { return profile::readString(profile::iniPath(), "PATH", key, ""); }

std::string installFolder()
{
    const std::string value = valueOrEmpty("INSTPATH");
    return value.empty() ? profile::defaultDataFolder().string() : value;
}

}  // namespace

std::string configuredFolder(std::string_view key)
{
    const std::string value = valueOrEmpty(key);
    if (!value.empty()) return value;
    if (key == "INSTPATH") return installFolder();
    if (key == "TMPPATH") return installFolder() + "/TMP";
    if (key == "KD4DICPATH") return installFolder() + "/DIC";
    if (key == "KD4IMGPATH") return installFolder() + "/IMG";
    // A key other than the four named above has no default and gives an empty string.
    return "";
}

}  // namespace dllqv5
