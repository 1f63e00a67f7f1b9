#include "settings/settings_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace mr {

namespace {

using Clock = std::chrono::steady_clock;

bool tryFlock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// The kernel tells the close of the holder's file before it drops the holder's lock: right after
// the news the lock may still be taken for a moment, which is worth a short spin rather than
// another wait (a writer that lets go and takes it again at once would win every time).
bool spinFor(int fd, Clock::time_point until) {
    while (Clock::now() < until) {
        if (tryFlock(fd)) {
            return true;
        }
        sched_yield();
    }
    return false;
}

}  // namespace

SettingsLock::Result SettingsLock::take(const std::string& path, std::chrono::milliseconds wait,
                                        int& error) {
    release();
    const Clock::time_point deadline = Clock::now() + wait;
    UniqueFd notify;
    UniqueFd fd;
    for (;;) {
        if (fd.get() < 0) {
            fd = UniqueFd(
                ::open(path.c_str(),
                       O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
            if (fd.get() < 0) {
                error = errno;
                return Result::Failed;
            }
        }
        struct stat mine {};
        if (::fstat(fd.get(), &mine) != 0 || !S_ISREG(mine.st_mode)) {
            error = EINVAL;
            return Result::Failed;
        }
        if (tryFlock(fd.get())) {
            // Someone may have removed the lock file while we waited on it: a lock on a file
            // that no longer has the name keeps nobody out, so take the one that has it.
            struct stat named {};
            if (::stat(path.c_str(), &named) == 0 && named.st_ino == mine.st_ino &&
                named.st_dev == mine.st_dev) {
                m_fd = std::move(fd);
                return Result::Held;
            }
            fd = UniqueFd();
            if (Clock::now() >= deadline) {
                return Result::Busy;
            }
            continue;
        }
        if (errno != EWOULDBLOCK) {
            error = errno;
            return Result::Failed;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return Result::Busy;
        }
        if (notify.get() < 0) {
            notify = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
            if (notify.get() >= 0 &&
                ::inotify_add_watch(notify.get(), path.c_str(), IN_CLOSE) < 0) {
                notify = UniqueFd();
            }
            if (notify.get() >= 0) {
                continue;  // the holder may have let go before the watch began
            }
        }
        if (notify.get() < 0) {
            // No way to be told: look again every few milliseconds.
            ::usleep(2000);
            continue;
        }
        pollfd events{notify.get(), POLLIN, 0};
        // Bounded also while waiting, in case the news of a close came before our watch.
        const int ready = ::poll(&events, 1, static_cast<int>(std::min<long long>(left, 20)));
        if (ready > 0) {
            std::array<char, 4096> buffer{};
            while (::read(notify.get(), buffer.data(), buffer.size()) > 0) {
            }
            if (spinFor(fd.get(),
                        std::min(deadline, Clock::now() + std::chrono::milliseconds(1)))) {
                continue;  // taken: the loop checks the name and keeps it
            }
        }
    }
}

bool SettingsLock::heldElsewhere(const std::string& path) {
    const UniqueFd fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    // Closing fd lets go of our own lock, when we got one.
    return !tryFlock(fd.get()) && errno == EWOULDBLOCK;
}

}  // namespace mr
