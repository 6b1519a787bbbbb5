#pragma once
// A sandbox for Kd4Result: its own TERMAQV5.INI whose [PATH] names a data folder and a figure folder,
// fixture dictionaries built from small source texts, and runs of the built program.

#include "testsupport/base/files.h"

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_kd4 {

// Shift-JIS of a UTF-8 text, and back.
std::string sjis(std::string_view utf8);
std::string utf8(std::string_view cp932);

using testsupport::readBytes;
using testsupport::writeBytes;

class Sandbox {
public:
    // Creates a fresh folder with config/ (TERMAQV5_CONFIG_DIR points there for this process and the
    // programs it starts), data/ (INSTPATH) and img/ (KD4IMGPATH) unless other names are given.
    explicit Sandbox(std::string_view dataName = "data", std::string_view imgName = "img");
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    // Writes TERMAQV5.INI with [PATH] INSTPATH and KD4IMGPATH.
    void writeIni(const std::filesystem::path &data, const std::filesystem::path &img);

    const std::filesystem::path &root() const { return folder_.path(); }
    const std::filesystem::path &data() const { return data_; }
    const std::filesystem::path &img() const { return img_; }

private:
    testsupport::TempFolder folder_{"kd4result"};
    std::filesystem::path data_;
    std::filesystem::path img_;
    std::string previousConfig_;
    bool hadConfig_ = false;
};

// Builds a dictionary with DicCreate from entry lines (UTF-8, columns separated by TAB; the two
// header lines are added), numbering entries 1, 2, 3, ... Returns DicCreate's result.
int buildDictionary(const std::filesystem::path &dictionary, const std::vector<std::string> &entryLines);

struct RunResult {
    int exitCode = -1000;  // as the shell sees it, 0..255
    std::string out;       // standard output
    std::string err;       // standard error
};
// Runs Kd4Result with the arguments (no shell); with a file-size limit, its files may not grow past
// that many bytes, as on a disk that is full.
RunResult runKd4Result(const std::vector<std::string> &arguments, rlim_t fileSizeLimit = RLIM_INFINITY);

// Replaces the calling process (a child of the test) by Kd4Result with the arguments.
[[noreturn]] void execKd4Result(const std::vector<std::string> &arguments);

// A page written by Kd4Result, decoded to UTF-8 with "\n" line ends. Fails the current test when a
// line feed is not preceded by a carriage return or a carriage return stands alone.
std::string readPage(const std::filesystem::path &file);

// A GIF header of the given logical screen size (the 10 bytes the pages read, then a few more).
std::string gifBytes(unsigned width, unsigned height);

}  // namespace testing_kd4
