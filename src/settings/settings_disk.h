#pragma once
// Reading and replacing a small file with plain POSIX calls. Only a regular file is read, opened
// without blocking, so a FIFO or a device put in its place can neither hang nor flood the reader;
// a new file replaces the old one whole (a temporary beside it, synced, renamed over it, the
// folder synced), so a reader or a crash only ever meets the old file or the new one.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mr {

// A file descriptor closed when it goes.
class UniqueFd final {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor over to whoever closes it then.
    int release();
    // Closes it now; close reports a write that failed late (on some file systems).
    int close();

  private:
    int m_fd = -1;
};

// A file opened for reading, or why not.
struct OpenedFile {
    enum class State {
        Open,        // fd is open on a regular file, info is its status
        Missing,     // nothing by that name (nor the folder)
        NotRegular,  // a FIFO, device, socket or directory: never read
        Failed,      // error says why
    };
    State state = State::Missing;
    UniqueFd fd;
    int error = 0;  // the errno, when Missing or Failed
    struct stat info {};
};

// Opens a regular file for reading, links followed, so that nothing can block: what stands at
// the path is looked at before it is opened (opening some devices does something by itself),
// the opening never waits, and a FIFO or a device put in its place between the look and the
// opening is refused like one found at the look.
OpenedFile openRegularFile(const std::string& path);

struct FileRead {
    enum class State {
        Missing,     // nothing by that name (nor the folder)
        Read,        // a regular file, whole in bytes
        NotRegular,  // a FIFO, device, socket or directory
        TooLarge,    // a regular file over the limit
        Failed,      // could not be opened or read: error says why
    };
    State state = State::Missing;
    std::string bytes;
    int error = 0;
    mode_t mode = 0;  // the permissions of a file read
};

FileRead readRegularFile(const std::string& path, std::size_t limit);

// The file a path names once symbolic links at its end are followed (up to 40 of them): a
// relative link is taken from the link's folder. The file need not exist.
std::string followLinks(const std::string& path);

std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// Makes the folder and any missing parents, each with the permissions the umask leaves of 0777.
// Returns 0 or the errno of the step that failed.
int makeFolders(const std::string& folder);

// Replaces path with bytes through the temporary named (removed first if left there, and gone
// again on every path out). The new file gets mode, or what the umask leaves of 0666. Returns 0
// or the errno of the step that failed, the old file unchanged then.
int replaceFile(const std::string& path, std::string_view bytes, const std::string& temporary,
                std::optional<mode_t> mode);

}  // namespace mr
