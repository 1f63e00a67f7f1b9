// Where the skin comes from: which Config.ini is read, where its relative folders and the
// program's own files are found, and the user's copy made for editing when the program folder is
// read-only. Three folders in a temporary tree stand for the program folder, the user's data
// folder and a working directory elsewhere.
#include "skin/skin_folders.h"

#include "core/lcd/lcd_model.h"
#include "picture_fixtures.h"
#include "skin/qt_picture.h"
#include "skin/skin_config.h"
#include "skin/skin_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace mr {
namespace {

class SkinFoldersTest : public ::testing::Test {
  protected:
    QString program() const { return m_root.filePath(QStringLiteral("program")); }
    QString user() const { return m_root.filePath(QStringLiteral("user")); }
    QString working() const { return m_root.filePath(QStringLiteral("elsewhere")); }

    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        for (const QString& folder : {program(), working()}) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
    }

    // The places of a run; the user's folder is only made when something is put in it.
    SkinFolders folders(bool programWritable) const {
        return SkinFolders(SkinPlaces{program(), user(), working(), programWritable, {}});
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString in(const QString& base, const char* relative) const {
        return base + u'/' + QString::fromLatin1(relative);
    }

    QTemporaryDir m_root;
};

TEST_F(SkinFoldersTest, TheUserCopyIsReadOnlyWhenTheProgramFolderIsNotWritable) {
    struct Case {
        bool writable;
        bool copyExists;
        bool expectCopy;
    };
    const Case cases[] = {
        {true, false, false},
        {true, true, false},  // a writable program folder behaves as it always did
        {false, false, false},
        {false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "writable " << c.writable << ", copy " << c.copyExists);
        QDir(user()).removeRecursively();
        write(in(program(), "Config.ini"), "[Common]\n");
        if (c.copyExists) {
            write(in(user(), "Config.ini"), "[Common]\n");
        }
        const SkinFolders f = folders(c.writable);
        EXPECT_EQ(f.readsUserCopy(), c.expectCopy);
        EXPECT_EQ(f.configPath(), in(c.expectCopy ? user() : program(), "Config.ini"));
    }
}

TEST_F(SkinFoldersTest, RelativeFoldersAreFoundInTheirOrderOfPlaces) {
    enum Where { None = 0, Working = 1, Program = 2, User = 4 };
    struct Case {
        bool userCopy;
        int existsIn;
        QString expectBase;  // empty: the folder as written (absolute)
    };
    const QString absolute = m_root.filePath(QStringLiteral("absolute/pics/"));
    const Case cases[] = {
        // The program's own Config.ini: the working directory, then the program folder.
        {false, Working | Program, working()},
        {false, Program, program()},
        {false, Working, working()},
        {false, None, working()},
        {false, User | Program, program()},  // the user's folder counts only for their copy
        // The user's copy: the user's folder, then the program folder.
        {true, User | Program, user()},
        {true, Program, program()},
        {true, Working | Program, program()},
        {true, None, user()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "user copy " << c.userCopy << ", in " << c.existsIn);
        for (const QString& base : {working(), program(), user()}) {
            QDir(base + QStringLiteral("/Graphics")).removeRecursively();
        }
        QFile::remove(in(user(), "Config.ini"));
        if (c.userCopy) {
            write(in(user(), "Config.ini"), "[Common]\n");
        }
        const std::pair<int, QString> places[] = {
            {Working, working()}, {Program, program()}, {User, user()}};
        for (const auto& [flag, base] : places) {
            if (c.existsIn & flag) {
                ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Graphics/Skin")));
            }
        }
        const SkinFolders f = folders(!c.userCopy);
        EXPECT_EQ(f.resolveFolder(QStringLiteral("Graphics/Skin/")),
                  c.expectBase + QStringLiteral("/Graphics/Skin/"));
        EXPECT_EQ(f.resolveFolder(absolute), absolute);
    }
}

TEST_F(SkinFoldersTest, NamesAreTakenAsWrittenWithoutPlaces) {
    const SkinFolders f = SkinFolders::fixed(QStringLiteral("/some/where/Config.ini"));
    EXPECT_EQ(f.configPath(), QStringLiteral("/some/where/Config.ini"));
    EXPECT_EQ(f.resolveFolder(QStringLiteral("Graphics/Skin/")), QStringLiteral("Graphics/Skin/"));
    EXPECT_EQ(f.shippedFile(QStringLiteral("Readme.txt")), QStringLiteral("Readme.txt"));
    EXPECT_EQ(f.prepareConfigForEditing(), QStringLiteral("/some/where/Config.ini"));
}

TEST_F(SkinFoldersTest, ShippedFilesComeFromTheWorkingDirectoryThenTheProgramFolder) {
    write(in(program(), "Readme.txt"), "program");
    write(in(program(), "Sound/Got.wav"), "program");
    write(in(working(), "Sound/Got.wav"), "working");
    const SkinFolders f = folders(true);
    EXPECT_EQ(f.shippedFile(QStringLiteral("Readme.txt")), in(program(), "Readme.txt"));
    EXPECT_EQ(f.shippedFile(QStringLiteral("Sound/Got.wav")), in(working(), "Sound/Got.wav"));
    // Found nowhere: the program folder's name, which opens nothing.
    EXPECT_EQ(f.shippedFile(QStringLiteral("Whatsnew.txt")), in(program(), "Whatsnew.txt"));
}

TEST_F(SkinFoldersTest, EditingInAReadOnlyProgramFolderCopiesConfigIniOnce) {
    write(in(program(), "Config.ini"), "[Common]\nGameWidth=558\n");
    // A writable program folder: its own file opens, nothing is copied.
    EXPECT_EQ(folders(true).prepareConfigForEditing(), in(program(), "Config.ini"));
    EXPECT_FALSE(QFileInfo::exists(user()));

    const SkinFolders readOnly = folders(false);
    EXPECT_FALSE(readOnly.readsUserCopy());
    EXPECT_EQ(readOnly.prepareConfigForEditing(), in(user(), "Config.ini"));
    EXPECT_EQ(read(in(user(), "Config.ini")), "[Common]\nGameWidth=558\n");
    EXPECT_TRUE(QFileInfo(in(user(), "Config.ini")).isWritable());
    EXPECT_TRUE(readOnly.readsUserCopy());
    EXPECT_FALSE(QFileInfo::exists(in(user(), "Config.ini.partial")));

    // The user's edits are theirs: a second command opens the copy as it is.
    write(in(user(), "Config.ini"), "[Common]\nGameWidth=600\n");
    EXPECT_EQ(readOnly.prepareConfigForEditing(), in(user(), "Config.ini"));
    EXPECT_EQ(read(in(user(), "Config.ini")), "[Common]\nGameWidth=600\n");
}

// The copy is the user's file: it gets what their umask leaves of read and write for all,
// whatever the installed file's permissions.
TEST_F(SkinFoldersTest, TheUserCopyIsMadeAsTheUmaskSays) {
    write(in(program(), "Config.ini"), "[Common]\n");
    ASSERT_EQ(::chmod(QFile::encodeName(in(program(), "Config.ini")).constData(), 0444), 0);
    for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{002}}) {
        SCOPED_TRACE(mask);
        QDir(user()).removeRecursively();
        const mode_t saved = ::umask(mask);
        const QString copy = folders(false).prepareConfigForEditing();
        ::umask(saved);
        ASSERT_EQ(copy, in(user(), "Config.ini"));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
        EXPECT_EQ(read(copy), "[Common]\n");
    }
}

TEST_F(SkinFoldersTest, ACopyThatCannotBeMadeLeavesTheProgramFile) {
    write(in(program(), "Config.ini"), "[Common]\n");
    // The user's data folder is a file: no folder can be made there.
    write(user(), "not a folder");
    const SkinFolders f = folders(false);
    EXPECT_EQ(f.prepareConfigForEditing(), in(program(), "Config.ini"));
    EXPECT_FALSE(f.readsUserCopy());
}

TEST_F(SkinFoldersTest, UserDataFolderFollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(SkinFolders::userDataFolder(), QStringLiteral("/data/home/moonrambler"));
    qputenv("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(SkinFolders::userDataFolder(), QDir::homePath() + "/.local/share/moonrambler");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SkinFolders::userDataFolder(), QDir::homePath() + "/.local/share/moonrambler");
    if (!saved.isNull()) {
        qputenv("XDG_DATA_HOME", saved);
    }
}

// The loader started from another folder: the skin's default relative folders are taken from
// the program folder, so the face shows instead of a placeholder.
TEST_F(SkinFoldersTest, TheLoaderFindsTheSkinFromAnyWorkingDirectory) {
    write(in(program(), "Config.ini"),
          "[Common]\n[Image1]\nFilename=face.png\nWidth=20\nHeight=10\n"
          "[Fullscreen]\nBackdropFile=back.png\n");
    ASSERT_TRUE(QDir().mkpath(in(program(), "Graphics/Skin")));
    ASSERT_TRUE(QDir().mkpath(in(program(), "Graphics/Backdrops")));
    ASSERT_TRUE(test::solidImage(20, 10, Qt::green).save(in(program(), "Graphics/Skin/face.png")));
    ASSERT_TRUE(
        test::solidImage(30, 30, Qt::blue).save(in(program(), "Graphics/Backdrops/back.png")));
    const SkinFolders f = folders(true);
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "full screen" : "windowed");
        LcdModel lcd;
        const SkinOutcome out =
            Gfx_Load_Skin(lcd, SkinRequest{f.configPath(), fullscreen, {800, 600}, f});
        ASSERT_TRUE(out.messages.isEmpty()) << out.messages.join(u'\n').toStdString();
        const QtPicture* face = qtPicture(lcd[El::im_background].picture);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(QSize(face->width(), face->height()), QSize(20, 10));
        EXPECT_EQ(face->imageFor(false).pixel(5, 5), QColor(Qt::green).rgb());
        EXPECT_EQ(lcd.visible(El::im_backdrop), fullscreen);
    }
}

// --skin DIR: the folder's Config.ini wins over the user's copy, its relative folders come from
// it alone, editing opens it as it is, and the manual stays the program's unless it has its own.
TEST_F(SkinFoldersTest, ASkinFolderOfTheCommandLineComesFirstAndAlone) {
    const QString skin = m_root.filePath(QStringLiteral("myskin"));
    write(in(program(), "Config.ini"), "[Manual]\nManualWidth=300\n");
    write(in(user(), "Config.ini"), "[Common]\n");
    write(in(skin, "Config.ini"), "[Common]\n");
    ASSERT_TRUE(QDir().mkpath(in(program(), "Graphics/Skin")));
    ASSERT_TRUE(QDir().mkpath(in(working(), "Graphics/Skin")));
    SkinPlaces places{program(), user(), working(), false, skin};
    const SkinFolders f(places);
    EXPECT_FALSE(f.readsUserCopy());
    EXPECT_EQ(f.configPath(), in(skin, "Config.ini"));
    EXPECT_EQ(f.folderBases(), QStringList{skin});
    // Missing in the skin folder, though the program has it: the skin's pictures show missing.
    EXPECT_EQ(f.resolveFolder(QStringLiteral("Graphics/Skin/")), in(skin, "Graphics/Skin/"));
    EXPECT_EQ(f.prepareConfigForEditing(), in(skin, "Config.ini"));
    EXPECT_EQ(read(in(user(), "Config.ini")), "[Common]\n");
    // Sounds and texts stay the program's.
    write(in(program(), "Sound/Got.wav"), "program");
    EXPECT_EQ(f.shippedFile(QStringLiteral("Sound/Got.wav")), in(program(), "Sound/Got.wav"));

    // No [Manual] in the skin: the program's Config.ini (here the user's copy), as without it.
    const auto config = [&f] { return readSkinConfig(f.configPath()); };
    EXPECT_FALSE(f.manualFromSkinFolder(config()));
    EXPECT_EQ(f.manualFolders(config()).configPath(), in(user(), "Config.ini"));
    write(in(skin, "Config.ini"), "[Manual]\nManualDir=pages\n");
    EXPECT_TRUE(f.manualFromSkinFolder(config()));
    EXPECT_EQ(f.manualFolders(config()).configPath(), in(skin, "Config.ini"));

    // The checker's view of a folder: the same reading, no other place.
    const SkinFolders alone = SkinFolders::forSkinFolder(skin);
    EXPECT_EQ(alone.configPath(), in(skin, "Config.ini"));
    EXPECT_EQ(alone.folderBases(), QStringList{skin});
}

// While alive, the process's effective user is "nobody" when it runs as root, so that file
// modes apply to it as to a user.
class AsNobody {
  public:
    AsNobody() : m_switched(::geteuid() == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0) {}
    ~AsNobody() {
        if (m_switched) {
            [[maybe_unused]] const int u = ::seteuid(0);
            [[maybe_unused]] const int g = ::setegid(0);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

  private:
    bool m_switched;
};

TEST(SkinFolderFault, SaysWhyAFolderCannotBeRun) {
    QTemporaryDir root;
    const auto in = [&root](const char* name) { return root.filePath(QString::fromUtf8(name)); };
    QDir().mkpath(in("skin"));
    QFile(in("skin/Config.ini")).open(QIODevice::WriteOnly);
    QDir().mkpath(in("empty"));
    QDir().mkpath(in("config_folder/Config.ini"));
    QDir().mkpath(in("config_fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(in("config_fifo/Config.ini")).constData(), 0600), 0);
    QFile(in("a_file")).open(QIODevice::WriteOnly);
    const struct {
        const char* folder;
        const char* fault;
    } cases[] = {
        {"skin", ""},
        {"missing", "no such folder"},
        {"a_file", "not a folder"},
        {"empty", "holds no Config.ini"},
        {"config_folder", "its Config.ini is not a regular file"},
        {"config_fifo", "its Config.ini is not a regular file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skinFolderFault(in(c.folder)).toStdString(), c.fault) << c.folder;
    }
    EXPECT_EQ(skinFolderFault("/").toStdString(), "holds no Config.ini");

    // What the user may not read, as the user.
    QDir().mkpath(in("locked"));
    QFile(in("locked/Config.ini")).open(QIODevice::WriteOnly);
    QDir().mkpath(in("closed_config"));
    QFile(in("closed_config/Config.ini")).open(QIODevice::WriteOnly);
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(root.path(), open);
    QFile::setPermissions(in("locked"), {});
    QFile::setPermissions(in("closed_config"), open);
    QFile::setPermissions(in("closed_config/Config.ini"), {});
    {
        AsNobody nobody;
        EXPECT_EQ(skinFolderFault(in("locked")).toStdString(), "cannot be read: Permission denied");
        EXPECT_EQ(skinFolderFault(in("closed_config")).toStdString(),
                  "Config.ini cannot be read: Permission denied");
    }
    QFile::setPermissions(in("locked"), open);
}

}  // namespace
}  // namespace mr
