/*
 * Reads a small file whole within a size limit, and replaces one through a temporary that is
 * renamed over it. Reading checks the path, opens it, checks the open descriptor again and then
 * reads until the end; outcomes come back as a state, with an errno where a call failed.
 * replaceFile() takes no lock, makes no folder and would replace a symbolic link itself, so a
 * caller resolves the path with followLinks(), calls makeFolders() and keeps other writers off the
 * temporary's name first. That temporary must be on the target's file system, since a rename
 * cannot cross to another.
 */
#include "settings/settings_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace mr {

UniqueFd::~UniqueFd() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this check a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int UniqueFd::close() {
    const int result = ::close(m_fd);
    // Forgotten even when close fails: the number may already be free and reused, and the
    // destructor must not close it again. errno is still close's own for the caller.
    m_fd = -1;
    return result;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
// folder in each case.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

OpenedFile openRegularFile(const std::string& path) {
    OpenedFile result;
    if (::stat(path.c_str(), &result.info) != 0) {
        result.error = errno;
        // ENOTDIR means that a part of the path before the last is not a folder, so the file
        // cannot exist either. A link to nothing counts as missing too.
        result.state = errno == ENOENT || errno == ENOTDIR ? OpenedFile::State::Missing
                                                           : OpenedFile::State::Failed;
        return result;
    }
    if (!S_ISREG(result.info.st_mode)) {
        result.state = OpenedFile::State::NotRegular;
        return result;
    }
    // O_NONBLOCK lets the opening of a FIFO return at once, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    result.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (result.fd.get() < 0) {
        result.error = errno;
        // The file can vanish between the look and the opening, which is still only a missing
        // file.
        result.state = errno == ENOENT ? OpenedFile::State::Missing : OpenedFile::State::Failed;
        return result;
    }
    // Overwrites info with the status of what was really opened, so the size and mode used later
    // belong to this descriptor.
    if (::fstat(result.fd.get(), &result.info) != 0 || !S_ISREG(result.info.st_mode)) {
        result.fd = UniqueFd();
        result.state = OpenedFile::State::NotRegular;
        return result;
    }
    result.state = OpenedFile::State::Open;
    return result;
}

FileRead readRegularFile(const std::string& path, std::size_t limit) {
    FileRead result;
    OpenedFile opened = openRegularFile(path);
    switch (opened.state) {
        case OpenedFile::State::Open:
            break;
        case OpenedFile::State::Missing:
            result.error = opened.error;
            result.state = FileRead::State::Missing;
            return result;
        case OpenedFile::State::NotRegular:
            result.state = FileRead::State::NotRegular;
            return result;
        case OpenedFile::State::Failed:
            result.error = opened.error;
            result.state = FileRead::State::Failed;
            return result;
    }
    const UniqueFd& fd = opened.fd;
    const struct stat& info = opened.info;
    // Drops the file type bits and keeps the permissions, in the form fchmod takes in
    // replaceFile().
    result.mode = info.st_mode & 07777;
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        result.state = FileRead::State::TooLarge;
        return result;
    }
    // Room for the size it has and one byte more, to tell a file that grew meanwhile; it may
    // grow up to one byte past the limit.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (got > limit) {
                break;
            }
            // Doubles up to limit + 1 bytes. With a limit of 1000, a file of 100 bytes starts with
            // 101; if it grows, the buffer goes to 202, 404, 808 and 1001, and filling that last
            // one proves it too large.
            result.bytes.resize(std::min(limit + 1, got * 2));
        }
        const ssize_t n = ::read(fd.get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.error = errno;
            result.state = FileRead::State::Failed;
            result.bytes.clear();
            return result;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) {
        result.state = FileRead::State::TooLarge;
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(got);
    result.state = FileRead::State::Read;
    return result;
}

std::string followLinks(const std::string& path) {
    std::string current = path;
    // The bound ends a loop of links; the name reached by then is returned.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        // A target that fills the buffer may have been cut short, so the link's own name is
        // returned instead.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            return current;
        }
        target.resize(static_cast<std::size_t>(n));
        // A link /a/conf to ../b/conf becomes /a/../b/conf, which the system resolves on use.
        current = target.front() == '/' ? target : folderOf(current) + '/' + target;
    }
    return current;
}

int makeFolders(const std::string& folder) {
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) == 0) {
        return 0;
    }
    const std::string parent = folderOf(folder);
    // folderOf() gives "/" and "." back unchanged, which ends the recursion there.
    if (parent != folder) {
        if (const int error = makeFolders(parent); error != 0) {
            return error;
        }
    }
    // EEXIST is fine: another process may have made the folder since the stat above.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

int replaceFile(const std::string& path, std::string_view bytes, const std::string& temporary,
                std::optional<mode_t> mode) {
    ::unlink(temporary.c_str());
    // O_EXCL fails if the name has reappeared since the unlink, rather than writing into a file
    // someone else made.
    UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        return errno;
    }
    // Takes the errno by value, before unlink can change it.
    const auto fail = [&temporary](int error) {
        ::unlink(temporary.c_str());
        return error;
    };
    // Set explicitly because the umask would trim a mode given to open.
    if (mode && ::fchmod(fd.get(), *mode) != 0) {
        return fail(errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in for it.
            return fail(n < 0 ? errno : EIO);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd.get()) != 0 || fd.close() != 0) {
        return fail(errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    // The rename itself is on disk once the folder is.
    UniqueFd folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is already in place, so a failure here does not turn the result into an error.
    if (folder.get() >= 0) {
        ::fsync(folder.get());
    }
    return 0;
}

}  // namespace mr
