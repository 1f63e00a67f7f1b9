// A second program writing the settings file through the same store as the simulator, for the
// durability tests. Usage:
//   settings_writer PATH NAME [--count N] [--file-size-limit BYTES] [--once VALUE]
// It writes NAME = 1, 2, 3 ..., printing "wrote N" after each write, until its standard input
// closes or N writes are done; then it prints "last N". With
// --once it writes VALUE a single time and prints "stored 1" or "stored 0". A file size limit
// makes the system refuse to let a file grow past it, as a full disk would.

#include "settings/settings_file.h"

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

bool inputClosed() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) {
        return false;
    }
    char buffer[256];
    return read(STDIN_FILENO, buffer, sizeof buffer) <= 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: settings_writer PATH NAME [options]\n");
        return 2;
    }
    long long sizeLimit = -1;
    int count = -1;
    bool once = false;
    int onceValue = 0;
    for (int i = 3; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--count") {
            count = args[i + 1].toInt();
        } else if (args[i] == u"--file-size-limit") {
            sizeLimit = args[i + 1].toLongLong();
        } else if (args[i] == u"--once") {
            once = true;
            onceValue = args[i + 1].toInt();
        }
    }
    if (sizeLimit >= 0) {
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    mr::SettingsFile store(args[1]);
    const QByteArray name = args[2].toUtf8();
    const std::string_view key(name.constData(), static_cast<std::size_t>(name.size()));
    if (once) {
        store.writeInteger(key, onceValue);
        std::printf("stored %d\n", store.lastWriteStored() ? 1 : 0);
        return 0;
    }
    int n = 0;
    while (n != count && !inputClosed()) {
        ++n;
        store.writeInteger(key, n);
        std::printf("wrote %d\n", n);
        std::fflush(stdout);
    }
    std::printf("last %d\n", n);
    return 0;
}
