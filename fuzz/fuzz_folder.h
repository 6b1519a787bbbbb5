#pragma once
// The private folder of a fuzz run. Targets write their input to files here, and the suite's
// configuration and data folders point into it, so that neither a run of a target nor the replay test
// reads or writes the user's TERMAQV5.INI, dictionaries or pages.

#include <filesystem>
#include <string_view>

namespace fuzz {

// Made under $TMPDIR (else /tmp) at the first call, which also sets TERMAQV5_CONFIG_DIR, XDG_DATA_HOME
// and XDG_RUNTIME_DIR into it; removed when the process exits normally.
const std::filesystem::path &workFolder();

// Replaces file with bytes; false when it cannot be written.
bool writeFile(const std::filesystem::path &file, std::string_view bytes);

}  // namespace fuzz
