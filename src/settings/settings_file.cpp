#include "settings/settings_file.h"

#include "settings/settings_disk.h"
#include "settings/settings_lock.h"
#include "settings/settings_text.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace mr {

namespace {

// The file holds a few dozen short lines; anything far bigger is not ours to read or rewrite.
constexpr std::size_t kSizeLimit = 1024 * 1024;

std::string lockPathOf(const std::string& target) {
    return folderOf(target) + "/." + nameOf(target) + ".lock";
}

std::string temporaryOf(const std::string& target) { return target + ".new"; }

std::string notRegular(const std::string& path) {
    return path + " is not a regular file: settings are neither read nor written";
}

std::string tooLarge(const std::string& path) {
    return path + " is too large for a settings file: settings are neither read nor written";
}

bool allOf(std::string_view text, int (*test)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [test](char c) {
        return test(static_cast<unsigned char>(c)) != 0;
    });
}

// What writers of this file may leave beside it when they are killed: our own temporary, and
// what earlier versions of the program left (Qt's lock file, a second name for the old file made
// to put it back after a short write). The rare whole copy that Qt's save file could leave under
// a random six-letter name stays: it cannot be told from a user's "MoonRmbl50.conf.backup".
enum class Leftover { None, Temporary, OldLock, OldRollback };

Leftover leftoverKind(std::string_view entry, std::string_view name) {
    if (entry.size() <= name.size() + 1 || !entry.starts_with(name) || entry[name.size()] != '.') {
        return Leftover::None;
    }
    const std::string_view rest = entry.substr(name.size() + 1);
    if (rest == "new") {
        return Leftover::Temporary;
    }
    if (rest == "lock") {
        return Leftover::OldLock;
    }
    if (rest.starts_with("previous-") && allOf(rest.substr(9), isdigit)) {
        return Leftover::OldRollback;
    }
    return Leftover::None;
}

std::vector<std::pair<std::string, Leftover>> leftoversBeside(const std::string& target) {
    std::vector<std::pair<std::string, Leftover>> found;
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (!folder) {
        return found;
    }
    const std::string name = nameOf(target);
    while (const dirent* entry = ::readdir(folder)) {
        const Leftover kind = leftoverKind(entry->d_name, name);
        if (kind != Leftover::None) {
            found.emplace_back(folderOf(target) + '/' + entry->d_name, kind);
        }
    }
    ::closedir(folder);
    return found;
}

// Whether a leftover may go: nobody can be writing through our temporary while we hold the
// lock; an earlier version's lock goes when no process holds it, its rollback name when the
// process named in it is gone.
bool abandoned(const std::string& path, Leftover kind) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    switch (kind) {
        case Leftover::OldLock:
            return !SettingsLock::heldElsewhere(path);
        case Leftover::OldRollback: {
            const long pid = std::strtol(path.c_str() + path.rfind('-') + 1, nullptr, 10);
            return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        }
        default:
            return true;
    }
}

}  // namespace

QString SettingsFile::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/Quenlar/MoonRmbl50.conf");
}

SettingsFile::SettingsFile() : SettingsFile(defaultPath()) {}

SettingsFile::SettingsFile(const QString& path, TimerDriver* retries)
    : m_path(QFile::encodeName(path).toStdString()) {
    if (retries) {
        m_retry.emplace(*retries, "SettingsRetry");
        m_retry->setInterval(kRetryInterval);
        m_retry->setHandler([this] {
            if (flush(std::chrono::milliseconds(0)) || m_retryGivenUp) {
                m_retry->setEnabled(false);
            }
        });
    }
    // Only when something is left over is the lock taken, and not waited for: a start with
    // another instance writing cleans up at this store's first write instead.
    const std::string target = followLinks(m_path);
    if (leftoversBeside(target).empty()) {
        m_leftoversChecked = true;
        return;
    }
    SettingsLock lock;
    int error = 0;
    if (lock.take(lockPathOf(target), std::chrono::milliseconds(0), error) ==
        SettingsLock::Result::Held) {
        removeLeftovers(target);
    }
}

SettingsFile::~SettingsFile() {
    if (!m_pending.empty()) {
        flush(m_lockWait);
    }
    if (!m_pending.empty() && m_lockWasBusy) {
        complain("another instance kept " + m_path + " locked: the last settings are not saved");
    }
}

std::string SettingsFile::lockPath(const std::string& path) {
    return lockPathOf(followLinks(path));
}

std::chrono::milliseconds SettingsFile::writeWait() const {
    // While an instance holds the lock for long (stopped, or under a debugger), each setting
    // changed meanwhile would stall the window once more.
    return m_lockWasBusy ? std::chrono::milliseconds(0) : m_lockWait;
}

QString SettingsFile::path() const { return QFile::decodeName(m_path.c_str()); }

void SettingsFile::complain(const std::string& message) {
    if (m_said.insert(message).second) {
        std::fprintf(stderr, "moonrambler: %s\n", message.c_str());
    }
}

void SettingsFile::removeLeftovers(const std::string& target) {
    for (const auto& [path, kind] : leftoversBeside(target)) {
        if (abandoned(path, kind)) {
            ::unlink(path.c_str());
        }
    }
    m_leftoversChecked = true;
}

std::map<std::string, std::string, std::less<>> SettingsFile::fileValues() {
    FileRead file = readRegularFile(m_path, kSizeLimit);
    switch (file.state) {
        case FileRead::State::Read:
            return readGeneralValues(file.bytes);
        case FileRead::State::Missing:
            break;
        case FileRead::State::NotRegular:
            complain(notRegular(m_path));
            break;
        case FileRead::State::TooLarge:
            complain(tooLarge(m_path));
            break;
        case FileRead::State::Failed:
            complain(m_path + ": " + std::strerror(file.error) + ": settings are not read");
            break;
    }
    return {};
}

int SettingsFile::readInteger(std::string_view name, int defaultValue) {
    int value = defaultValue;
    const std::optional<std::string> text = readText(name);
    return text && parseStoredInteger(*text, value) ? value : defaultValue;
}

std::optional<std::string> SettingsFile::readText(std::string_view name) {
    const auto pending = m_pending.find(name);
    if (pending != m_pending.end() && !pending->second.onlyIfHigher) {
        return std::to_string(pending->second.value);
    }
    const auto values = fileValues();
    const auto stored = values.find(name);
    std::optional<std::string> text;
    if (stored != values.end()) {
        text = stored->second;
    }
    if (pending != m_pending.end()) {
        int value = 0;
        if (!text || !parseStoredInteger(*text, value) || value < pending->second.value) {
            text = std::to_string(pending->second.value);
        }
    }
    return text;
}

void SettingsFile::writeInteger(std::string_view name, int value) {
    m_pending.insert_or_assign(std::string(name), Pending{value, false});
    flush(writeWait());
}

int SettingsFile::raiseInteger(std::string_view name, int value) {
    const auto pending = m_pending.find(name);
    if (pending == m_pending.end()) {
        m_pending.emplace(std::string(name), Pending{value, true});
    } else {
        // A value still to be set, or a score still to be compared: the better of the two.
        pending->second.value = std::max(pending->second.value, value);
    }
    if (flush(writeWait())) {
        const auto written = m_written.find(name);
        return written != m_written.end() ? written->second : value;
    }
    // Still waiting: the better of what the file shows now and this store's own.
    return readInteger(name, value);
}

bool SettingsFile::flush(std::chrono::milliseconds wait) {
    m_retryGivenUp = false;
    if (m_pending.empty()) {
        return true;
    }
    // What the waiting writes make of the file's values: the integers to set, what the file holds
    // for each name afterwards, and whether it holds all of them already. Such a file needs no
    // lock: another writer coming after it is as if it came after our write.
    struct Plan {
        std::vector<std::pair<std::string, int>> changes;
        std::map<std::string, int, std::less<>> results;
        bool satisfied = true;
    };
    const auto planFor = [this](const std::map<std::string, std::string, std::less<>>& values) {
        Plan plan;
        for (const auto& [name, pending] : m_pending) {
            const auto stored = values.find(name);
            int value = 0;
            const bool isInteger =
                stored != values.end() && parseStoredInteger(stored->second, value);
            if (pending.onlyIfHigher && isInteger && value >= pending.value) {
                plan.results.insert_or_assign(name, value);
                continue;
            }
            plan.satisfied = plan.satisfied && !pending.onlyIfHigher && isInteger &&
                             stored->second == std::to_string(pending.value);
            plan.changes.emplace_back(name, pending.value);
            plan.results.insert_or_assign(name, pending.value);
        }
        return plan;
    };
    const auto landed = [this](const Plan& plan) {
        for (const auto& [name, value] : plan.results) {
            m_written.insert_or_assign(name, value);
        }
        m_pending.clear();
        m_said.clear();
        return true;
    };
    const std::string target = followLinks(m_path);
    FileRead file = readRegularFile(target, kSizeLimit);
    if (file.state == FileRead::State::Read) {
        if (const Plan plan = planFor(readGeneralValues(file.bytes)); plan.satisfied) {
            return landed(plan);
        }
    }
    const auto failed = [this](const std::string& why) {
        complain("settings not saved (kept for this run): " + m_path + ": " + why);
        m_retryGivenUp = true;
        return false;
    };
    if (const int error = makeFolders(folderOf(target)); error != 0) {
        return failed(std::strerror(error));
    }
    SettingsLock lock;
    int error = 0;
    switch (lock.take(lockPathOf(target), wait, error)) {
        case SettingsLock::Result::Held:
            m_lockWasBusy = false;
            break;
        case SettingsLock::Result::Busy:
            m_lockWasBusy = true;
            complain("settings: another instance is writing " + m_path + "; trying again");
            if (m_retry) {
                m_retry->setEnabled(true);
            }
            return false;
        case SettingsLock::Result::Failed:
            return failed(std::strerror(error));
    }
    if (!m_leftoversChecked) {
        removeLeftovers(target);
    }
    // Under the lock the file is read again: it is the one this write changes.
    file = readRegularFile(target, kSizeLimit);
    switch (file.state) {
        case FileRead::State::Read:
        case FileRead::State::Missing:
            break;
        case FileRead::State::NotRegular:
            complain(notRegular(m_path));
            m_retryGivenUp = true;
            return false;
        case FileRead::State::TooLarge:
            complain(tooLarge(m_path));
            m_retryGivenUp = true;
            return false;
        case FileRead::State::Failed:
            return failed(std::strerror(file.error));
    }
    // A file made read-only by its user is left as it is.
    if (file.state == FileRead::State::Read && ::access(target.c_str(), W_OK) != 0) {
        return failed(std::strerror(errno));
    }
    const auto values = readGeneralValues(file.bytes);
    const Plan plan = planFor(values);
    if (plan.satisfied) {
        return landed(plan);
    }
    // The new text must read as the old one with these changes and no other: a value of the
    // user's or of another instance that the rewrite damaged would be lost for good.
    const std::string text = withIntegers(file.bytes, plan.changes);
    auto expected = values;
    for (const auto& [name, value] : plan.changes) {
        expected.insert_or_assign(name, std::to_string(value));
    }
    if (readGeneralValues(text) != expected) {
        return failed("its text cannot be rewritten without changing other values");
    }
    const std::optional<mode_t> mode =
        file.state == FileRead::State::Read ? std::optional<mode_t>(file.mode) : std::nullopt;
    if (const int replaced = replaceFile(target, text, temporaryOf(target), mode); replaced != 0) {
        return failed(std::strerror(replaced));
    }
    return landed(plan);
}

}  // namespace mr
