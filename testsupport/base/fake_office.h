#pragma once
// A stand-in for the office suite's launcher, for the tests of the .doc conversion: a script that, like
// the real launcher, starts a converter proper of its own and waits for it. The converter proper
// (fake_converter.cpp) listens on a socket file, makes a folder in its TMPDIR, writes its process id and
// then keeps writing into the profile folder it was given until something ends it, as the real one goes
// on converting when only its launcher is ended and leaves its socket and folders when it is killed.
// And the tests' own temporary folder, in which the code under test makes its temporary folders, so
// that what it leaves is seen.

#include "testsupport/base/files.h"

#include <string>

namespace testsupport {

struct FakeOfficeOptions {
    bool ignoresTerm = false;   // the converter proper takes no notice of SIGTERM
    bool launcherEnds = false;  // the launcher copies the source as the converted file and ends at once,
                                // leaving the converter proper running
    int launcherWorksMs = 0;    // with launcherEnds: how long the launcher works before it copies
};

class FakeOffice {
public:
    explicit FakeOffice(FakeOfficeOptions options = {});
    // Ends a converter proper that is still running, so that no test leaves one behind.
    ~FakeOffice();
    FakeOffice(const FakeOffice &) = delete;
    FakeOffice &operator=(const FakeOffice &) = delete;

    // The launcher, to be started as the office suite's "soffice" is started.
    const std::string &program() const { return program_; }
    // The converter proper has started (its process id is written).
    bool converterStarted() const { return converterPid() > 0; }
    // Its process id once it has started, else 0.
    long converterPid() const;
    // The converter proper lives (one that has ended and waits to be collected does not).
    bool converterRunning() const;
    // The socket file the converter proper listened on is still there.
    bool socketLeft() const;

private:
    TempFolder folder_{"fake-office"};
    std::string program_;
    std::string pidFile_;
    std::string socket_;
};

// Points TMPDIR at a folder of its own while it lives.
class RedirectedTemp {
public:
    RedirectedTemp();
    ~RedirectedTemp();
    RedirectedTemp(const RedirectedTemp &) = delete;
    RedirectedTemp &operator=(const RedirectedTemp &) = delete;

    const std::filesystem::path &path() const { return folder_.path(); }
    // What is left in the folder.
    std::set<std::string> left() const { return folder_.names(); }

private:
    TempFolder folder_{"redirected-temp"};
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace testsupport
