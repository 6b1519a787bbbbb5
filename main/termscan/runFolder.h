#pragma once
// termscan's folder for the configuration it runs with (TERMAQV5.INI and the data folder beneath it),
// so that the user's are never touched: a temporary folder of the suite's in the scratch place
// (platform/host/scratch_place.h). It goes when termscan ends, also when the reader of its output
// leaves early; what a killed termscan left goes at the next start of termscan or of a program of the
// suite. One per process.

#include <QString>

#include <filesystem>

class RunFolder {
public:
    // Sweeps what killed processes left in the scratch place, then makes the folder. From here on a
    // write to a closed output fails instead of ending the program at once (endIfReaderGone).
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    bool isValid() const { return !path_.empty(); }
    QString filePath(const QString &name) const;
    // Removes the folder with everything in it.
    void remove();

private:
    std::filesystem::path path_;
};

// To be called at once after a write to the output failed. When its reader has gone (a pipe closed
// early, as `head` closes it), the folder goes and the program ends quietly as a closed pipe ends any
// filter, by SIGPIPE; any other failure returns, for the caller to report.
void endIfReaderGone();
