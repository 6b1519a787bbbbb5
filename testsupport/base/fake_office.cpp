#include "testsupport/base/fake_office.h"

#include <cstdlib>
#include <filesystem>
#include <signal.h>

namespace testsupport {

FakeOffice::FakeOffice(FakeOfficeOptions options)
    : program_(folder_.file("soffice")), pidFile_(folder_.file("converter.pid")), socket_(folder_.file("pipe"))
{
    // Arguments: -env:UserInstallation=file://PROFILE --headless --convert-to EXT --outdir DIR SOURCE
    std::string script = "#!/bin/sh\n"
                         "profile=${1#-env:UserInstallation=file://}\n\"" FAKE_OFFICE_CONVERTER "\" \"" +
                         pidFile_ + "\" \"" + socket_ + "\" \"$profile\"" +
                         (options.ignoresTerm ? " --ignore-term" : "") + " &\n";
    if (options.launcherEnds) {
        // The converter writes its pid to a .tmp file and renames it, so a non-empty pid file
        // holds the whole number; launcherWorksMs 250 becomes "sleep 0.250000", after which $7 is
        // copied into $6 with extension $4.
        script += "while [ ! -s \"" + pidFile_ +
                  "\" ]; do sleep 0.02; done\n"
                  "sleep " + std::to_string(options.launcherWorksMs / 1000.0) + "\n"
                  "base=$(basename \"$7\"); cp \"$7\" \"$6/${base%.*}.$4\"\n";
    } else {
        script += "wait\n";
    }
    writeBytes(program_, script);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
}

FakeOffice::~FakeOffice()
{
    // converterRunning is false for pid 0, which kill would take as this whole process group.
    if (converterRunning()) ::kill(static_cast<pid_t>(converterPid()), SIGKILL);
}

long FakeOffice::converterPid() const
{
    const std::optional<std::string> text = readBytes(pidFile_);
    return text ? std::atol(text->c_str()) : 0;
}

bool FakeOffice::converterRunning() const
{
    const long pid = converterPid();
    if (pid <= 0) return false;
    const std::optional<std::string> stat = readBytes("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return false;
    // "pid (name) S ...": the state follows the last ')'.
    const size_t at = stat->find_first_not_of(' ', stat->rfind(')') + 1);
    // A zombie (Z) or dead (X) process still has a stat entry, yet it counts as not running.
    return at != std::string::npos && (*stat)[at] != 'Z' && (*stat)[at] != 'X';
}

bool FakeOffice::socketLeft() const { return std::filesystem::exists(std::filesystem::symlink_status(socket_)); }

RedirectedTemp::RedirectedTemp()
{
    // Whether TMPDIR was set at all is recorded, so the destructor can unset it again rather than
    // leave an empty value.
    if (const char *old = std::getenv("TMPDIR")) {
        old_ = old;
        hadOld_ = true;
    }
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
}

RedirectedTemp::~RedirectedTemp()
{
    if (hadOld_)
        ::setenv("TMPDIR", old_.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace testsupport
