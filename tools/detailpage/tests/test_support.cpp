/*
 * Helpers for tests that run Kd4Result: conversion between UTF-8 and Shift-JIS (cp932), a Sandbox
 * that owns a temporary folder, fixture dictionaries built from source lines, and runs of the
 * built program with its output captured. A Sandbox points TERMAQV5_CONFIG_DIR at its config
 * folder for as long as it lives and writes a TERMAQV5.INI there. Its destructor restores the
 * variable's earlier value, or removes it. Programs started while the Sandbox lives inherit the
 * variable, so they read its INI.
 */
#include "tools/detailpage/tests/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "platform/cp932/cp932.h"
#include "testsupport/base/dictionary.h"

namespace testing_kd4 {

std::string sjis(std::string_view text) { return cp932::fromUtf8(text); }
std::string utf8(std::string_view text) { return cp932::toUtf8(text); }

Sandbox::Sandbox(std::string_view dataName, std::string_view imgName)
{
    // The folders are created before writeIni, which writes into config.
    data_ = root() / std::string(dataName);
    img_ = root() / std::string(imgName);
    std::filesystem::create_directories(root() / "config");
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(img_);
    // The earlier value is remembered so the destructor can restore it; when there was none, the
    // destructor unsets the variable.
    if (const char *previous = std::getenv("TERMAQV5_CONFIG_DIR")) {
        hadConfig_ = true;
        previousConfig_ = previous;
    }
    ::setenv("TERMAQV5_CONFIG_DIR", (root() / "config").c_str(), 1);
    writeIni(data_, img_);
}

Sandbox::~Sandbox()
{
    if (hadConfig_)
        ::setenv("TERMAQV5_CONFIG_DIR", previousConfig_.c_str(), 1);
    else
        ::unsetenv("TERMAQV5_CONFIG_DIR");
}

void Sandbox::writeIni(const std::filesystem::path &data, const std::filesystem::path &img)
{
    // For example: "[PATH]\nINSTPATH=<root>/data\nKD4IMGPATH=<root>/img\n".
    writeBytes(root() / "config" / "TERMAQV5.INI",
               "[PATH]\nINSTPATH=" + data.string() + "\nKD4IMGPATH=" + img.string() + "\n");
}

int buildDictionary(const std::filesystem::path &dictionary, const std::vector<std::string> &entryLines)
{
    // The two header lines end in LF, while each entry line ends in CRLF. The whole text goes to
    // Shift-JIS and is written beside the dictionary under the same stem, so t.qv5 is built from
    // t.txt.
    std::string source = "reading\tnotation\n(header)\n";
    for (const std::string &line : entryLines) source += line + "\r\n";
    const std::filesystem::path sourceFile = dictionary.parent_path() / (dictionary.stem().string() + ".txt");
    return testsupport::buildDictionary(sjis(source), sourceFile, dictionary).code;
}

namespace {

std::string kd4ResultProgram()
{
    const char *binDir = std::getenv("TERMA_BIN_DIR");
    // TERMA_BIN_DIR, when set, overrides the path fixed at build time.
    return binDir != nullptr ? std::string(binDir) + "/Kd4Result" : KD4RESULT_PATH;
}

// argv of a Kd4Result run; the strings live in arguments and program.
std::vector<char *> argvOf(const std::string &program, const std::vector<std::string> &arguments)
{
    // The pointers stay valid only while program and arguments live, so callers keep both alive
    // across execv; the trailing null is required by execv.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    // Reads until end of file or an error, then closes the descriptor.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

}  // namespace

void execKd4Result(const std::vector<std::string> &arguments)
{
    // The path is kept in a local so that its c_str stays valid during execv, which returns only
    // when it fails.
    const std::string program = kd4ResultProgram();
    ::execv(program.c_str(), argvOf(program, arguments).data());
    ::_exit(127);
}

RunResult runKd4Result(const std::vector<std::string> &arguments, rlim_t fileSizeLimit)
{
    const std::string program = kd4ResultProgram();
    std::vector<char *> argv = argvOf(program, arguments);
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // After dup2 the child closes all four original ends, so only its stdout and stderr hold
        // the write sides.
        for (const int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
        if (fileSizeLimit != RLIM_INFINITY) {
            // A write past the limit fails with EFBIG, as on a full disk, instead of ending the program.
            std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is set; the hard limit stays unlimited.
            const rlimit limit{fileSizeLimit, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent closed its write ends just above, so each readAll ends once the child's copies
    // close at exit. If fork failed, both reads end at once with empty text.
    RunResult result;
    // The program writes a line at most to either, far less than a pipe holds: reading one after the
    // other cannot stall it.
    result.out = readAll(out[0]);
    result.err = readAll(err[0]);
    // A failed fork is reported only here, after the reads; exitCode then stays -1000.
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // exitCode stays -1000 when the child ends by a signal.
    if (WIFEXITED(wstatus)) result.exitCode = WEXITSTATUS(wstatus);
    // 127 is taken as a failed exec, matching the child's _exit(127).
    if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127) ADD_FAILURE() << "cannot start " << program;
    return result;
}

std::string readPage(const std::filesystem::path &file)
{
    // A missing file reads as an empty page.
    const std::string bytes = readBytes(file).value_or(std::string());
    std::string lf;
    // CRLF becomes LF, so "a\r\nb" gives "a\nb". A lone CR is dropped and a bare LF is kept, but
    // each one fails the test.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << file << ": lone CR at byte " << i;
            continue;
        }
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << ": bare LF at byte " << i;
        }
        lf += bytes[i];
    }
    return utf8(lf);
}

std::string gifBytes(unsigned width, unsigned height)
{
    // The width and height follow the signature, each as a little-endian 16-bit value: width 300
    // gives bytes 0x2C, 0x01. Sizes above 65535 do not fit.
    std::string bytes = "GIF89a";
    bytes += static_cast<char>(width & 0xFF);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(height & 0xFF);
    bytes += static_cast<char>(height >> 8);
    bytes += std::string("\xF7\x00\x00", 3);
    return bytes;
}

}  // namespace testing_kd4
