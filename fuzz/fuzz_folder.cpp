/*
 * Makes one folder per process with mkdtemp, under $TMPDIR or /tmp, with config, data and run
 * subfolders, and points the suite's environment at them. An atexit handler, registered once,
 * deletes the folder. writeFile truncates and writes raw bytes.
 */
#include "fuzz/fuzz_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

namespace {

std::filesystem::path makeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/terma-fuzz-XXXXXX";
    // With no folder there is nowhere to write the input, so the process aborts.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path folder(pattern);
    std::filesystem::create_directories(folder / "config");
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directories(folder / "run");
    // owner_all gives mode 0700, the access the XDG runtime directory requires.
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    setenv("TERMAQV5_CONFIG_DIR", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    return folder;
}

}  // namespace

const std::filesystem::path &workFolder()
{
    static const std::filesystem::path folder = makeFolder();
    // A folder per process: libFuzzer's workers and the replay test must not share one.
    static const bool removal = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)removal;
    return folder;
}

bool writeFile(const std::filesystem::path &file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so the flush then reports false.
    return static_cast<bool>(out.flush());
}

}  // namespace fuzz
