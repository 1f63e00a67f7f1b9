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

SettingsLock::~SettingsLock() { release(); }

SettingsLock::SettingsLock(SettingsLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

SettingsLock& SettingsLock::operator=(SettingsLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void SettingsLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);  // and with it the lock
        m_fd = -1;
    }
}

SettingsLock::Result SettingsLock::take(const std::string& path, std::chrono::milliseconds wait,
                                        int& error) {
    release();
    const Clock::time_point deadline = Clock::now() + wait;
    int notify = -1;
    int fd = -1;
    const auto finish = [&](Result result, int fdToKeep) {
        if (notify >= 0) {
            ::close(notify);
        }
        if (fd >= 0 && fd != fdToKeep) {
            ::close(fd);
        }
        m_fd = fdToKeep;
        return result;
    };
    for (;;) {
        if (fd < 0) {
            fd = ::open(path.c_str(),
                        O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd < 0) {
                error = errno;
                return finish(Result::Failed, -1);
            }
        }
        struct stat mine {};
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            error = EINVAL;
            return finish(Result::Failed, -1);
        }
        if (tryFlock(fd)) {
            // Someone may have removed the lock file while we waited on it: a lock on a file
            // that no longer has the name keeps nobody out, so take the one that has it.
            struct stat named {};
            if (::stat(path.c_str(), &named) == 0 && named.st_ino == mine.st_ino &&
                named.st_dev == mine.st_dev) {
                return finish(Result::Held, fd);
            }
            ::close(fd);
            fd = -1;
            if (Clock::now() >= deadline) {
                return finish(Result::Busy, -1);
            }
            continue;
        }
        if (errno != EWOULDBLOCK) {
            error = errno;
            return finish(Result::Failed, -1);
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return finish(Result::Busy, -1);
        }
        if (notify < 0) {
            notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (notify >= 0 && ::inotify_add_watch(notify, path.c_str(), IN_CLOSE) < 0) {
                ::close(notify);
                notify = -1;
            }
            if (notify >= 0) {
                continue;  // the holder may have let go before the watch began
            }
        }
        if (notify < 0) {
            // No way to be told: look again every few milliseconds.
            ::usleep(2000);
            continue;
        }
        pollfd events{notify, POLLIN, 0};
        // Bounded also while waiting, in case the news of a close came before our watch.
        const int ready = ::poll(&events, 1, static_cast<int>(std::min<long long>(left, 20)));
        if (ready > 0) {
            std::array<char, 4096> buffer{};
            while (::read(notify, buffer.data(), buffer.size()) > 0) {
            }
            if (spinFor(fd, std::min(deadline, Clock::now() + std::chrono::milliseconds(1)))) {
                continue;  // taken: the loop checks the name and keeps it
            }
        }
    }
}

bool SettingsLock::heldElsewhere(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = !tryFlock(fd) && errno == EWOULDBLOCK;
    ::close(fd);  // and with it our own lock, when we got one
    return held;
}

}  // namespace mr
