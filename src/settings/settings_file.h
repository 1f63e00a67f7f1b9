#pragma once
// The per-user settings store: one text file, $XDG_CONFIG_HOME/Quenlar/MoonRmbl50.conf, shared by
// every instance of the program. A write re-reads the file under a lock that the instances take
// in turn, changes only its own lines and puts a whole new file in place, so two instances never
// lose each other's values and a crash never leaves a damaged file. The user-interface thread
// never waits long for another instance: a write it cannot make at once stays in memory (reads
// here see it) and is tried again from the event loop.

#include "core/seams.h"
#include "core/timer.h"

#include <QString>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace mr {

class SettingsFile final : public SettingsStore {
  public:
    // The store in the user's configuration folder.
    SettingsFile();
    // A store at an explicit path; with a driver, writes that had to wait for another instance
    // are tried again on its timer, else at the next write.
    explicit SettingsFile(const QString& path, TimerDriver* retries = nullptr);
    // Writes still waiting are tried once more, for as long as one write may wait.
    ~SettingsFile() override;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // The value as the file holds it now, also when another process wrote it, or as this store
    // last wrote it when that write is still waiting.
    int readInteger(std::string_view name, int defaultValue) override;
    void writeInteger(std::string_view name, int value) override;
    int raiseInteger(std::string_view name, int value) override;
    std::optional<std::string> readText(std::string_view name) override;

    QString path() const;
    // False while a write is not in the file: another instance held the lock too long, or the
    // file could not be written (a read-only folder, a full disk, something not a file in its
    // place).
    bool lastWriteStored() const { return m_pending.empty(); }
    // Tries the writes still waiting, waiting for the lock at most wait; true when none is left.
    bool flush(std::chrono::milliseconds wait);
    // How long a write waits for another instance to let go of the lock (100 ms: the
    // user-interface thread must not stall). Tools with no window may wait longer.
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

    static QString defaultPath();
    // The lock file that the writers of the settings file at path take in turn.
    static std::string lockPath(const std::string& path);

    // How long the retry timer waits between tries.
    static constexpr int kRetryInterval = 200;

  private:
    // A write not yet in the file: a value to set, or a score to store only if it beats the
    // stored one.
    struct Pending {
        int value = 0;
        bool onlyIfHigher = false;
    };

    // The file's [General] values, empty when it cannot be read (and then said once why).
    std::map<std::string, std::string, std::less<>> fileValues();
    // The wait of a write made now.
    std::chrono::milliseconds writeWait() const;
    void complain(const std::string& message);
    void removeLeftovers(const std::string& target);

    std::string m_path;
    std::map<std::string, Pending, std::less<>> m_pending;
    // What the store held for each name right after this store's last write of it.
    std::map<std::string, int, std::less<>> m_written;
    std::chrono::milliseconds m_lockWait{100};
    std::optional<Timer> m_retry;
    // The problems said on stderr since the last write that worked, each said once.
    std::set<std::string, std::less<>> m_said;
    // Leftovers of killed writers were looked for; done under the lock, at start when it is free.
    bool m_leftoversChecked = false;
    // The last try failed for a reason that waiting for the lock does not mend.
    bool m_retryGivenUp = false;
    // The last try found the lock taken: a new write joins the waiting ones without waiting.
    bool m_lockWasBusy = false;
};

}  // namespace mr
