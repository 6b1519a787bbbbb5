#include "main/termscan/runFolder.h"

#include "platform/host/scratch_place.h"
#include "platform/host/temporary_files.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>

namespace {

// The folder of this process, for the end on a closed output.
RunFolder *current = nullptr;

}  // namespace

RunFolder::RunFolder()
{
    // Left to its default, a closed pipe would end the program in the middle of a write, its folder left.
    std::signal(SIGPIPE, SIG_IGN);
    host::removeLeftScratchFolders();
    path_ = host::createTemporaryFolder(host::scratchPlace(), "termscan");
    current = this;
}

RunFolder::~RunFolder()
{
    remove();
    if (current == this) current = nullptr;
}

QString RunFolder::filePath(const QString &name) const { return QFile::decodeName(path_.c_str()) + u'/' + name; }

void RunFolder::remove()
{
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

void endIfReaderGone()
{
    if (errno != EPIPE) return;
    if (current) current->remove();
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);  // only if the signal could not end the program
}
