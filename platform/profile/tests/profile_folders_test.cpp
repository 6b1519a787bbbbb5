/*
 * Checks how the config and data folders follow the environment. Each case of kFolders sets HOME
 * and the three variables through EnvironmentScope, which puts the old values back when the case
 * ends, then compares configFolder, iniPath and defaultDataFolder with the expected paths. A
 * second test removes HOME and checks that the password database still gives an absolute folder
 * ending in .config/termaqv5.
 */
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the environment for one case and puts the old values back afterwards.
class EnvironmentScope {
public:
    // A null value unsets the variable; old values are copied into strings, because what getenv
    // points to may change with the next setenv.
    explicit EnvironmentScope(const std::vector<std::pair<const char *, const char *>> &values)
    {
        for (const auto &[name, value] : values) {
            const char *old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~EnvironmentScope()
    {
        for (const auto &[name, value] : saved_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

private:
    // Names stay pointers; the callers pass string literals, which outlive the scope.
    std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
};

struct FolderCase {
    const char *name;
    const char *ownDir;      // TERMAQV5_CONFIG_DIR
    const char *configHome;  // XDG_CONFIG_HOME
    const char *dataHome;    // XDG_DATA_HOME
    // The expected configFolder and defaultDataFolder results.
    const char *config;
    const char *data;
};

// HOME is fixed at /home/u for every case, so the fallbacks are known; the first case shows
// TERMAQV5_CONFIG_DIR getting no termaqv5 subfolder while the data folder still follows
// XDG_DATA_HOME.
const FolderCase kFolders[] = {
    {"own variable wins", "/etc/terma", "/cfg", "/dat", "/etc/terma", "/dat/termaqv5"},
    {"XDG folders", nullptr, "/cfg", "/dat", "/cfg/termaqv5", "/dat/termaqv5"},
    {"empty own variable counts as unset", "", "/cfg", nullptr, "/cfg/termaqv5", "/home/u/.local/share/termaqv5"},
    {"defaults under the home folder", nullptr, nullptr, nullptr, "/home/u/.config/termaqv5",
     "/home/u/.local/share/termaqv5"},
    {"relative XDG folders are ignored", nullptr, "rel/cfg", "rel/dat", "/home/u/.config/termaqv5",
     "/home/u/.local/share/termaqv5"},
    {"empty XDG folders are ignored", nullptr, "", "", "/home/u/.config/termaqv5", "/home/u/.local/share/termaqv5"},
};

TEST(ProfileFolders, FollowTheEnvironment)
{
    for (const auto &c : kFolders) {
        SCOPED_TRACE(c.name);
        // All four variables are set or unset in each case, so nothing leaks in from the process
        // or an earlier case.
        const EnvironmentScope scope({{"HOME", "/home/u"},
                                      {"TERMAQV5_CONFIG_DIR", c.ownDir},
                                      {"XDG_CONFIG_HOME", c.configHome},
                                      {"XDG_DATA_HOME", c.dataHome}});
        EXPECT_EQ(profile::configFolder(), std::filesystem::path(c.config));
        EXPECT_EQ(profile::iniPath(), std::filesystem::path(c.config) / "TERMAQV5.INI");
        EXPECT_EQ(profile::defaultDataFolder(), std::filesystem::path(c.data));
    }
}

TEST(ProfileFolders, WithoutHomeTheUserDatabaseNamesIt)
{
    // XDG_DATA_HOME is left as it is, since only configFolder is checked.
    const EnvironmentScope scope({{"HOME", nullptr}, {"TERMAQV5_CONFIG_DIR", nullptr}, {"XDG_CONFIG_HOME", nullptr}});
    const std::filesystem::path folder = profile::configFolder();
    // The home folder is unknown in advance, so only absoluteness and the last two components are
    // checked.
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_EQ(folder.filename(), "termaqv5");
    EXPECT_EQ(folder.parent_path().filename(), ".config");
}

}  // namespace
