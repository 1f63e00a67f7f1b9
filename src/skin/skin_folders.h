#pragma once
// Where the skin comes from: which Config.ini is read, and where a relative folder named in it
// (SkinDir, BackdropDir, ManualDir) and the files the program ships beside itself (Readme.txt,
// the sounds) are found. The skin loader, the manual window, the menu's file commands and the
// sound layer all ask here, so the program finds its pictures whatever folder it was started
// from, and a user whose program folder is read-only edits a copy of Config.ini of their own.

#include <QString>
#include <QStringList>

namespace mr {

class IniFile;

// The places of one run.
struct SkinPlaces {
    // The executable's folder: the shipped Config.ini, pictures, sounds and texts.
    QString programFolder;
    // $XDG_DATA_HOME/moonrambler: the user's copy of Config.ini and their own pictures.
    QString userFolder;
    // The working directory at start, where relative names were first looked for.
    QString workingFolder;
    // Whether this user may write the program folder; a folder they may write (the build tree's
    // dist folder) keeps its Config.ini the one that is read and edited.
    bool programFolderWritable = true;
    // A skin folder given on the command line (--skin DIR): its Config.ini is the one read,
    // whatever the user's copy, and its relative folders are taken from it alone. Empty: none.
    QString skinFolder;
};

// Why a folder given with --skin cannot be run: it is not there or not a folder, cannot be
// read, or holds no Config.ini that can be; empty when it can. Asked before any window.
QString skinFolderFault(const QString& folder);

class SkinFolders final {
  public:
    // Names taken as they are written: no Config.ini, relative folders left to the working
    // directory of the moment. For tests and tools that read one file.
    SkinFolders() = default;
    // The same, with the Config.ini to read.
    static SkinFolders fixed(const QString& configPath);
    explicit SkinFolders(SkinPlaces places);
    // This run's places: the program folder given, the user's data folder and the working
    // directory from the environment, whether the program folder is writable, and the skin
    // folder of the command line, if any.
    static SkinFolders forProgram(const QString& programFolder, const QString& skinFolder = {});
    // A skin folder on its own, as the skin checker reads it.
    static SkinFolders forSkinFolder(const QString& skinFolder);
    // $XDG_DATA_HOME/moonrambler, ~/.local/share/moonrambler when it is unset or relative.
    static QString userDataFolder();

    const SkinPlaces& places() const { return m_places; }

    // The Config.ini the skin is read from: a skin folder's; else the user's copy when the
    // program folder is not writable and the copy exists; else the program folder's.
    QString configPath() const;
    bool readsUserCopy() const;
    // Where a relative folder named in configPath() is looked for, in order: the skin folder
    // alone for a skin folder's file; the user's folder then the program folder for the user's
    // copy; the working directory then the program folder for the program's own file.
    QStringList folderBases() const;
    // A folder as Config.ini names it (as IniFile::readFolder gives it, '/' separated and ending
    // in '/'). An absolute folder stays as it is; a relative one is taken under the first base
    // where it exists, or under the first base when it exists nowhere (its pictures then show
    // as missing).
    QString resolveFolder(const QString& named) const;
    // The folders the manual's section is read through: a skin folder's own when its
    // Config.ini has a [Manual] section, otherwise the program's (the manual stays the
    // program's when a skin names none). config is configPath() as already read.
    SkinFolders manualFolders(const IniFile& config) const;
    bool manualFromSkinFolder(const IniFile& config) const;

    // A file the program ships, named relative to its folder ("Readme.txt", "Sound/Got.wav"):
    // from the working directory when it is there, else from the program folder.
    QString shippedFile(const QString& relative) const;

    // For "Edit configuration file": when the program folder is not writable and the user has
    // no copy yet, copies the program's Config.ini into the user's folder (made if missing).
    // Returns the file to open: configPath() as it is afterwards (a skin folder's file as it
    // is). A copy that cannot be made leaves the program's file, which opens for reading.
    QString prepareConfigForEditing() const;

  private:
    QString programConfig() const;
    QString userConfig() const;

    SkinPlaces m_places;
    // Set only by fixed(): the Config.ini named outright.
    QString m_fixedConfig;
    bool m_hasPlaces = false;
};

}  // namespace mr
