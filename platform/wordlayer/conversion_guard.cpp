// terma_convert_guard: runs one converter for the program that started it, and takes the converter
// down when that program is gone, however it ended (kill -9 included).
//
//   terma_convert_guard OWNER_PID TEMP_FOLDER PROGRAM [ARGUMENT...]
//
// The owner starts this guard with its standard input a pipe whose other end only the owner holds:
// end of file on it means the owner is gone. The guard starts PROGRAM with the arguments in a process
// group of its own (the office suite's launcher starts the converter proper, which may start helpers),
// its input /dev/null, its output the guard's own. Then:
// - PROGRAM ends: what it left running in its group is ended, and the guard ends as PROGRAM did (its
//   exit code, or the same signal);
// - SIGTERM, SIGINT or SIGHUP (the owner's stop): the whole group is ended, then the guard ends by
//   that signal;
// - end of file (the owner is gone): the whole group is ended, then the conversion folders of the
//   owner in TEMP_FOLDER (conversion_folder.h) are removed, and the guard ends.
// A parent's death signal alone would not do: it reaches only the guard, not what the converter starts.
#include "platform/host/process_group.h"
#include "platform/wordlayer/conversion_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void noteSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// End of file on the owner's pipe. Bytes the owner writes mean nothing and are dropped.
bool ownerPipeClosed()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (::poll(&input, 1, 0) > 0) {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return true;
        if (got < 0) return false;
    }
    return false;
}

// Whether the owner is gone for sure: its pipe closes as it dies, a moment before this guard is given
// to another parent. An owner that only closed the pipe keeps its folders.
bool ownerDied(pid_t owner)
{
    for (int waited = 0; ::getppid() == owner && waited < 2000; waited += 20) ::usleep(20 * 1000);
    return ::getppid() != owner;
}

// Ends the guard the way the converter ended, so that the owner reads its status unchanged.
[[noreturn]] void endLike(int signal, int exitCode)
{
    if (signal == 0) std::exit(exitCode);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);  // the converter's crash has already been reported by itself
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    std::exit(128 + signal);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: terma_convert_guard OWNER_PID TEMP_FOLDER PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t owner = static_cast<pid_t>(std::atol(argv[1]));
    const std::filesystem::path tempFolder = argv[2];

    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 2;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, noteSignal);

    QCoreApplication app(argc, argv);
    QProcess converter;
    converter.setProgram(QFile::decodeName(argv[3]));
    QStringList arguments;
    for (int n = 4; n < argc; ++n) arguments << QFile::decodeName(argv[n]);
    converter.setArguments(arguments);
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.setProcessChannelMode(QProcess::ForwardedChannels);
    host::runInOwnGroup(converter);
    converter.start();
    if (!converter.waitForStarted(-1)) {
        std::fprintf(stderr, "%s: %s\n", argv[3], qPrintable(converter.errorString()));
        return 127;
    }
    const qint64 group = converter.processId();

    bool finishing = false;
    int endSignal = 0;
    int endCode = 0;
    bool ownerGone = false;
    auto finish = [&](int signal, int code) {
        if (finishing) return;
        finishing = true;
        endSignal = signal;
        endCode = code;
        // The converter's whole group, also after a normal end, for anything its launcher left running.
        host::endProcessGroup(converter, group);
        ownerGone = ownerGone || ownerPipeClosed();
        if (ownerGone) wordlayer::removeLeftConversionFolders(tempFolder, ownerDied(owner) ? owner : 0);
        QCoreApplication::exit(0);
    };

    QObject::connect(&converter, &QProcess::finished, [&](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::CrashExit ? code : 0, code);
    });
    QSocketNotifier ownerPipe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&ownerPipe, &QSocketNotifier::activated, [&] {
        if (!ownerPipeClosed()) return;
        ownerPipe.setEnabled(false);
        ownerGone = true;
        finish(0, 0);
    });
    QSocketNotifier stopSignals(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopSignals, &QSocketNotifier::activated, [&] {
        unsigned char byte = 0;
        if (::read(signalPipe[0], &byte, 1) == 1) finish(byte, 0);
    });

    QCoreApplication::exec();
    // Nobody waits for a guard whose owner is gone: its status does not matter.
    if (ownerGone) return 0;
    endLike(endSignal, endCode);
}
