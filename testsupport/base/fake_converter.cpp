// The converter proper of the fake office suite (fake_office.h), started by its launcher script:
//   fake_office_converter PIDFILE SOCKET PROFILE [--ignore-term]
// Listens on the socket SOCKET, as the office suite's single-instance pipe does, makes a folder of its
// own in TMPDIR, writes its process id to PIDFILE, and then keeps writing into the folder PROFILE until
// something ends it. Nothing of this is removed when it is killed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 4) return 2;
    const std::string pidFile = argv[1], socketPath = argv[2], profile = argv[3];
    if (argc > 4 && std::strcmp(argv[4], "--ignore-term") == 0) ::signal(SIGTERM, SIG_IGN);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0)
        return 3;

    const char *temp = std::getenv("TMPDIR");
    std::string own = std::string(temp && *temp ? temp : "/tmp") + "/fake-office-XXXXXX";
    if (::mkdtemp(own.data()) == nullptr) return 4;

    std::ofstream(pidFile + ".tmp") << ::getpid() << '\n';
    std::rename((pidFile + ".tmp").c_str(), pidFile.c_str());
    for (;;) {
        std::error_code ignored;
        std::filesystem::create_directories(profile, ignored);
        std::ofstream(profile + "/late") << "late\n";
        ::usleep(50 * 1000);
    }
}
