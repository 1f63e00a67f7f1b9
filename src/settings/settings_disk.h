#pragma once
// Reading and replacing a small file with plain POSIX calls. Only a regular file is read, opened
// without blocking, so a FIFO or a device put in its place can neither hang nor flood the reader;
// a new file replaces the old one whole (a temporary beside it, synced, renamed over it, the
// folder synced), so a reader or a crash only ever meets the old file or the new one.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mr {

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
