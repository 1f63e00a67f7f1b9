#pragma once
// The lock that writers of one settings file take in turn: flock on a lock file beside it. The
// kernel lets go of it when its holder dies, so a killed writer never leaves it taken, and a
// writer that cannot have it within the time it is given goes on without it.

#include "settings/settings_disk.h"

#include <chrono>
#include <string>

namespace mr {

class SettingsLock final {
  public:
    enum class Result {
        Held,    // taken: this object holds it until it goes
        Busy,    // another process held it for the whole wait
        Failed,  // the lock file could not be made or opened (error says why)
    };

    // Takes the lock of the lock file at path (made if missing), waiting for it at most wait:
    // woken when its holder lets go, not polling. error is set for Failed.
    Result take(const std::string& path, std::chrono::milliseconds wait, int& error);
    void release() { m_fd = UniqueFd(); }  // and with it the lock

    // Whether another process holds an flock on the file (false when it is missing).
    static bool heldElsewhere(const std::string& path);

  private:
    UniqueFd m_fd;
};

}  // namespace mr
