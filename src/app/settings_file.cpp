#include "app/settings_file.h"

#include <QDir>
#include <QStandardPaths>

namespace mr {

namespace {

QString keyOf(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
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

SettingsFile::SettingsFile(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

QString SettingsFile::path() const { return m_settings->fileName(); }

int SettingsFile::readInteger(std::string_view name, int defaultValue) {
    const QVariant stored = m_settings->value(keyOf(name));
    if (!stored.isValid()) {
        return defaultValue;
    }
    // QSettings hands back a list for a value with unquoted commas; that is no integer either.
    if (stored.typeId() != QMetaType::QString) {
        return defaultValue;
    }
    int value = defaultValue;
    const QByteArray text = stored.toString().toUtf8();
    return parseStoredInteger(std::string_view(text.constData(), text.size()), value)
               ? value
               : defaultValue;
}

void SettingsFile::writeInteger(std::string_view name, int value) {
    m_settings->setValue(keyOf(name), QString::number(value));
    m_settings->sync();
    // A malformed line met while reading leaves FormatError behind although the write landed
    // (and the rewritten file no longer holds the line); only an access error loses the write.
    m_lastWriteStored = m_settings->status() != QSettings::AccessError;
}

}  // namespace mr
