/*
 * Turns the places of a run into paths: which Config.ini is read, and where relative names are
 * searched for. A factory fills the places once, and the queries derive their answers from them,
 * looking at the disk again on each call where a file's presence matters. configPath and
 * folderBases both follow readsUserCopy, so the file read and the folders searched stay in step.
 * An instance without places hands names back unchanged.
 */
#include "skin/skin_folders.h"

#include "settings/settings_disk.h"
#include "skin/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace mr {

namespace {

const QString kConfigName = QStringLiteral("Config.ini");
// Far above any skin's Config.ini; a file past it is not copied.
constexpr std::size_t kConfigCopyLimit = 64 * 1024 * 1024;

QString joined(const QString& base, const QString& relative) {
    return QDir(base).filePath(relative);
}

// The system's reason for errno, as Qt words it ("Permission denied").
QString systemReason() { return qt_error_string(errno); }

}  // namespace

QString skinFolderFault(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat status {};
    // stat follows symbolic links, so a link to a folder passes as a folder.
    if (::stat(path.constData(), &status) != 0) {
        return errno == ENOENT ? QStringLiteral("no such folder") : systemReason();
    }
    if (!S_ISDIR(status.st_mode)) {
        return QStringLiteral("not a folder");
    }
    // stat succeeds even on a folder whose entries this user may not list; opening it for reading
    // is what brings that out.
    const int dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return QStringLiteral("cannot be read: %1").arg(systemReason());
    }
    ::close(dir);
    // Looked at and opened without waiting, so that a FIFO in its place is told, not waited on.
    const OpenedFile config =
        openRegularFile(QFile::encodeName(joined(folder, kConfigName)).toStdString());
    switch (config.state) {
        case OpenedFile::State::Open:
            return {};
        case OpenedFile::State::Missing:
            return QStringLiteral("holds no Config.ini");
        case OpenedFile::State::NotRegular:
            return QStringLiteral("its Config.ini is not a regular file");
        case OpenedFile::State::Failed:
            break;
    }
    // Only Failed comes this far. The reason is taken from config.error, since errno may have been
    // overwritten by later calls.
    return QStringLiteral("Config.ini cannot be read: %1").arg(qt_error_string(config.error));
}

SkinFolders SkinFolders::fixed(const QString& configPath) {
    SkinFolders folders;
    folders.m_fixedConfig = configPath;
    return folders;
}

// The flag, not the content of the places, tells this kind of instance from a fixed one, so even
// empty places count as given.
SkinFolders::SkinFolders(SkinPlaces places) : m_places(std::move(places)), m_hasPlaces(true) {}

SkinFolders SkinFolders::forProgram(const QString& programFolder, const QString& skinFolder) {
    SkinPlaces places;
    // An empty name must stay empty: QDir("") means the current directory, and its absolute path
    // would make every run look as if a skin folder had been given.
    places.skinFolder = skinFolder.isEmpty() ? QString() : QDir(skinFolder).absolutePath();
    places.programFolder = QDir(programFolder).absolutePath();
    places.userFolder = userDataFolder();
    places.workingFolder = QDir::currentPath();
    places.programFolderWritable = QFileInfo(places.programFolder).isWritable();
    return SkinFolders(std::move(places));
}

SkinFolders SkinFolders::forSkinFolder(const QString& skinFolder) {
    SkinPlaces places;
    places.skinFolder = QDir(skinFolder).absolutePath();
    return SkinFolders(std::move(places));
}

QString SkinFolders::userDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value counts as unset, because it would name a different folder for each working
    // directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return base + QStringLiteral("/moonrambler");
}

QString SkinFolders::programConfig() const {
    return m_hasPlaces ? joined(m_places.programFolder, kConfigName) : m_fixedConfig;
}

QString SkinFolders::userConfig() const {
    return m_hasPlaces && !m_places.userFolder.isEmpty() ? joined(m_places.userFolder, kConfigName)
                                                         : QString();
}

// The writable flag is the one stored with the places, but the copy is looked for on every call,
// so the answer can turn true within a run once prepareConfigForEditing has made the file.
bool SkinFolders::readsUserCopy() const {
    return m_hasPlaces && m_places.skinFolder.isEmpty() && !m_places.programFolderWritable &&
           !userConfig().isEmpty() && QFileInfo(userConfig()).isFile();
}

QString SkinFolders::configPath() const {
    if (m_hasPlaces && !m_places.skinFolder.isEmpty()) {
        return joined(m_places.skinFolder, kConfigName);
    }
    return readsUserCopy() ? userConfig() : programConfig();
}

QStringList SkinFolders::folderBases() const {
    if (!m_hasPlaces) {
        return {};
    }
    QStringList bases;
    const auto add = [&bases](const QString& folder) {
        if (folder.isEmpty()) {
            return;
        }
        const QString clean = QDir::cleanPath(folder);
        // Paths are compared after cleaning, so a program started from its own folder has that
        // folder searched once.
        if (!bases.contains(clean)) {
            bases << clean;
        }
    };
    if (!m_places.skinFolder.isEmpty()) {
        // A skin folder's pictures are its own: nothing is borrowed from the program's.
        add(m_places.skinFolder);
        return bases;
    }
    add(readsUserCopy() ? m_places.userFolder : m_places.workingFolder);
    add(m_places.programFolder);
    return bases;
}

QString SkinFolders::resolveFolder(const QString& named) const {
    if (QDir::isAbsolutePath(named)) {
        return named;
    }
    const QStringList bases = folderBases();
    // Without places there are no bases, and front() below must not be called on an empty list.
    if (bases.isEmpty()) {
        return named;
    }
    for (const QString& base : bases) {
        if (QFileInfo(joined(base, named)).isDir()) {
            // The first base that holds the folder wins: with bases /home/a and /opt/p, "Skin/"
            // found only in the second gives "/opt/p/Skin/".
            return base + u'/' + named;
        }
    }
    return bases.front() + u'/' + named;
}

bool SkinFolders::manualFromSkinFolder(const IniFile& config) const {
    return m_hasPlaces && !m_places.skinFolder.isEmpty() && config.hasSection(u"Manual");
}

SkinFolders SkinFolders::manualFolders(const IniFile& config) const {
    if (!m_hasPlaces || m_places.skinFolder.isEmpty() || manualFromSkinFolder(config)) {
        return *this;
    }
    SkinPlaces program = m_places;
    // With the skin folder cleared, the copy answers as a run without --skin would: the user's
    // copy or the program's file, and their bases. The instance itself is not changed.
    program.skinFolder.clear();
    return SkinFolders(std::move(program));
}

QString SkinFolders::shippedFile(const QString& relative) const {
    if (!m_hasPlaces || QDir::isAbsolutePath(relative)) {
        return relative;
    }
    if (!m_places.workingFolder.isEmpty()) {
        const QString here = joined(m_places.workingFolder, relative);
        if (QFileInfo::exists(here)) {
            return here;
        }
    }
    // Returned without a look at the disk, so the caller may get a path where no file exists.
    return joined(m_places.programFolder, relative);
}

QString SkinFolders::prepareConfigForEditing() const {
    // In these cases there is nothing to copy: the names are fixed, the skin folder's own file is
    // used, the program's file can be edited in place, or there is no user folder.
    if (!m_hasPlaces || !m_places.skinFolder.isEmpty() || m_places.programFolderWritable ||
        userConfig().isEmpty()) {
        return configPath();
    }
    // The order matters: an existing user copy is left untouched, and the folder is made only when
    // there is a program file to put into it.
    if (!QFileInfo(userConfig()).isFile() && QFileInfo(programConfig()).isFile() &&
        QDir().mkpath(m_places.userFolder)) {
        // Copied through a temporary name, so a copy cut short is never taken for the user's;
        // the installed file is read-only, the copy is the user's own, made as their umask says.
        const FileRead program =
            readRegularFile(QFile::encodeName(programConfig()).toStdString(), kConfigCopyLimit);
        const std::string copy = QFile::encodeName(userConfig()).toStdString();
        if (program.state == FileRead::State::Read) {
            replaceFile(copy, program.bytes, copy + ".partial", std::nullopt);
        }
    }
    // Asked afresh after the attempt: it gives the user's file if the copy now exists and the
    // program's if reading or writing failed, so neither result needs handling above.
    return configPath();
}

}  // namespace mr
