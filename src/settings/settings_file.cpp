#include "settings/settings_file.h"

#include "settings/settings_ini_format.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace mr {

namespace {

QString keyOf(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// True while a live writer holds the lock file: Qt's lock takes an flock on it right after
// making it, before writing its name into it, and the kernel lets go of it when the writer dies.
bool heldByALiveWriter(const QString& lockPath) {
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // and with it our own flock, when we got one
    return held;
}

// A writer killed between making its lock file and writing its name into it leaves an empty
// lock, which QSettings would wait 30 seconds for at the next write; nobody holds it. An empty
// lock that is held is another instance's between those two steps, writing right now: taking
// it away would let both write at once and one lose the other's values.
void removeAbandonedLock(const QString& path) {
    const QFileInfo lock(path + QStringLiteral(".lock"));
    if (lock.isFile() && lock.size() == 0 && !heldByALiveWriter(lock.filePath())) {
        QFile::remove(lock.filePath());
    }
}

// QSettings takes a short write (a full disk) for success and renames the cut-off file into
// place; a whole file ends in a line break and holds the value just written.
bool landedWhole(const QString& path, const QString& key, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = "\n" + file.readAll();
    return bytes.endsWith('\n') && bytes.contains(("\n" + key + u'=' + text + u'\n').toUtf8());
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

SettingsFile::SettingsFile(const QString& path) {
    removeAbandonedLock(path);
    m_settings = std::make_unique<QSettings>(path, settingsIniFormat());
}

QString SettingsFile::path() const { return m_settings->fileName(); }

int SettingsFile::readInteger(std::string_view name, int defaultValue) {
    // Another instance may have written the file since: a read gives the file as it is now
    // (QSettings reads it again only when its size or time changed).
    m_settings->sync();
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

std::optional<std::string> SettingsFile::readText(std::string_view name) {
    const QVariant stored = m_settings->value(keyOf(name));
    if (!stored.isValid()) {
        return std::nullopt;
    }
    // QSettings splits a value with unquoted commas into a list; the file held them joined.
    if (stored.typeId() == QMetaType::QStringList) {
        return stored.toStringList().join(u',').toStdString();
    }
    return stored.toString().toStdString();
}

void SettingsFile::writeInteger(std::string_view name, int value) {
    const QString key = keyOf(name);
    const QString text = QString::number(value);
    const QString file = path();
    // A value the file already holds, whole, and that reads back as it is, is not written again:
    // rewriting it would change nothing a reader sees but cost a synced write (seven of them at
    // every start, for the keys). A file that holds the line but reads otherwise (the key twice,
    // a line in another section) is written as before, which sets it straight.
    const QVariant stored = m_settings->value(key);
    if (stored.typeId() == QMetaType::QString && stored.toString() == text &&
        landedWhole(file, key, text)) {
        m_lastWriteStored = QFileInfo(file).isWritable();
        return;
    }
    // A second name for the file as it is, to put back if the new one does not land whole.
    const QString previous = file + QStringLiteral(".previous-%1").arg(getpid());
    QFile::remove(previous);
    const bool kept =
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(previous).constData()) == 0;
    m_settings->setValue(key, text);
    m_settings->sync();
    // Only an access error loses the write (the format reads any bytes without complaint).
    m_lastWriteStored = m_settings->status() != QSettings::AccessError;
    if (m_lastWriteStored && !landedWhole(file, key, text)) {
        m_lastWriteStored = false;
        if (kept) {
            ::rename(QFile::encodeName(previous).constData(), QFile::encodeName(file).constData());
        }
    }
    if (kept) {
        QFile::remove(previous);
    }
}

}  // namespace mr
