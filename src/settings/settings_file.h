#pragma once
// The per-user settings store: one INI file in the user's configuration folder,
// $XDG_CONFIG_HOME/Quenlar/MoonRmbl50.conf. Values are written as text and every write is synced
// through a temporary file renamed into place, so a crash never leaves a damaged file.

#include "core/seams.h"

#include <QSettings>
#include <QString>
#include <memory>

namespace mr {

class SettingsFile final : public SettingsStore {
  public:
    // The store in the user's configuration folder.
    SettingsFile();
    // A store at an explicit path (tests).
    explicit SettingsFile(const QString& path);

    // The value as the file holds it now, also when another process wrote it.
    int readInteger(std::string_view name, int defaultValue) override;
    void writeInteger(std::string_view name, int value) override;
    std::optional<std::string> readText(std::string_view name) override;

    QString path() const;
    // False when the last write could not be stored (for example a read-only folder).
    bool lastWriteStored() const { return m_lastWriteStored; }

    static QString defaultPath();

  private:
    std::unique_ptr<QSettings> m_settings;
    bool m_lastWriteStored = true;
};

}  // namespace mr
