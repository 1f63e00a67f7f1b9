// A second program writing the settings file through the same store as the simulator, for the
// durability tests. Usage:
//   settings_writer PATH NAME [--count N] [--file-size-limit BYTES] [--killed-past BYTES]
//                   [--once VALUE]
//   settings_writer PATH --hold
// It writes NAME = 1, 2, 3 ..., printing "wrote N" after each write, until its standard input
// closes or N writes are done; then it prints "last N". With
// --once it writes VALUE a single time and prints "stored 1" or "stored 0". A file size limit
// makes the system refuse to let a file grow past it, as a full disk would; --killed-past makes
// the system kill the writer (SIGXFSZ) the moment a file it writes grows past the size, in the
// middle of a write. With --hold it takes
// the store's lock, prints "holding" and keeps it until its standard input closes, as an
// instance caught in the middle of a write would (a test stops it there).

#include "settings/settings_file.h"
#include "settings/settings_lock.h"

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
    if (args.size() == 3 && args[2] == u"--hold") {
        mr::SettingsLock lock;
        int error = 0;
        if (lock.take(mr::SettingsFile::lockPath(args[1].toStdString()), std::chrono::seconds(60),
                      error) != mr::SettingsLock::Result::Held) {
            return 1;
        }
        std::printf("holding\n");
        std::fflush(stdout);
        char buffer[256];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        return 0;
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: settings_writer PATH NAME [options]\n");
        return 2;
    }
    long long sizeLimit = -1;
    bool killedPastLimit = false;
    int count = -1;
    bool once = false;
    int onceValue = 0;
    for (int i = 3; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--count") {
            count = args[i + 1].toInt();
        } else if (args[i] == u"--file-size-limit") {
            sizeLimit = args[i + 1].toLongLong();
        } else if (args[i] == u"--killed-past") {
            sizeLimit = args[i + 1].toLongLong();
            killedPastLimit = true;
        } else if (args[i] == u"--once") {
            once = true;
            onceValue = args[i + 1].toInt();
        }
    }
    if (sizeLimit >= 0) {
        if (killedPastLimit) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
        } else {
            // Past the limit a write fails with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
        }
        const rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    mr::SettingsFile store(args[1]);
    // No window to keep alive: it waits for the other instance as long as it takes.
    store.setLockWait(std::chrono::seconds(60));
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
