// The settings store on disk: where the file lands, the text it holds, how text reads back, what
// a damaged file or an unwritable folder does, and how it shares the file with other instances:
// the lock, writes waiting for it, high scores compared under it, leftovers of killed writers,
// things that are not files in its place, links and permissions.
#include "settings/settings_file.h"

#include "core/virtual_clock.h"
#include "input/pad_mapping.h"
#include "settings/settings_lock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mr {
namespace {

// Points XDG_CONFIG_HOME (and HOME) at a fresh temporary folder for one test.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_savedConfig = saved("XDG_CONFIG_HOME");
        m_savedHome = saved("HOME");
        useConfigHome(m_dir.path());
        qputenv("HOME", (m_dir.path() + "/home").toUtf8());
    }
    void TearDown() override {
        restore("XDG_CONFIG_HOME", m_savedConfig);
        restore("HOME", m_savedHome);
    }

    void useConfigHome(const QString& folder) {
        m_configHome = folder;
        qputenv("XDG_CONFIG_HOME", folder.toUtf8());
    }

    QString filePath() const { return m_configHome + "/Quenlar/MoonRmbl50.conf"; }
    std::string lockPath() const { return SettingsFile::lockPath(filePath().toStdString()); }

    QByteArray fileBytes() const {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The names in the settings folder.
    QStringList folderEntries() const {
        return QDir(m_configHome + "/Quenlar")
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    void writeFile(const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(m_configHome + "/Quenlar"));
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // The file's "name=value" lines, as text.
    std::map<std::string, std::string> fileValues() const {
        std::map<std::string, std::string> values;
        QFile file(filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return values;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            const auto eq = line.indexOf('=');
            if (eq > 0) {
                values[line.left(eq).trimmed().toStdString()] =
                    line.mid(eq + 1).trimmed().toStdString();
            }
        }
        return values;
    }

    QTemporaryDir m_dir;
    QString m_configHome;

  private:
    static std::optional<QByteArray> saved(const char* name) {
        if (!qEnvironmentVariableIsSet(name)) {
            return std::nullopt;
        }
        return qgetenv(name);
    }
    static void restore(const char* name, const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    std::optional<QByteArray> m_savedConfig;
    std::optional<QByteArray> m_savedHome;
};

// Integers as decimal text, Booleans as "1" and "0", every value directly under the store.
// A value the file already holds is not written again, so its bytes stay as they are; a file
// that holds the line but reads otherwise is written, which sets it straight.
TEST_F(SettingsFileTest, AValueAlreadyStoredIsNotRewrittenUnlessItReadsOtherwise) {
    const QByteArray stored = "[General]\nKey1=2\nSoundMode=0\n";
    writeFile(stored);
    {
        SettingsFile store;
        store.writeInteger("Key1", 2);
        EXPECT_TRUE(store.lastWriteStored());
    }
    QFile same(filePath());
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), stored);
    same.close();

    // Key1=2 is in the file, but a reader takes the other line.
    writeFile("[General]\nKey1=7\n[Other]\nKey1=2\n");
    {
        SettingsFile store;
        ASSERT_EQ(store.readInteger("Key1", -1), 7);
        store.writeInteger("Key1", 2);
    }
    SettingsFile again;
    EXPECT_EQ(again.readInteger("Key1", -1), 2);
}

TEST_F(SettingsFileTest, LandsInTheConfigFolderAsText) {
    SettingsFile store;
    EXPECT_EQ(store.path(), filePath());
    store.writeInteger("HiScore1", 1234);
    store.writeInteger("HiScore2", 0);
    store.writeInteger("SoundMode", -1);
    store.writeInteger("Key4", 27);
    store.writeBool("FullscreenMode", true);
    store.writeBool("SplashScreen", false);
    EXPECT_TRUE(store.lastWriteStored());
    ASSERT_TRUE(QFile::exists(filePath()));
    EXPECT_EQ(fileValues(), (std::map<std::string, std::string>{{"HiScore1", "1234"},
                                                                {"HiScore2", "0"},
                                                                {"SoundMode", "-1"},
                                                                {"Key4", "27"},
                                                                {"FullscreenMode", "1"},
                                                                {"SplashScreen", "0"}}));
    // No other section than the default one.
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count('['), 1) << text.toStdString();
}

// Each write is in the file when the call returns: a second reader sees it at once.
TEST_F(SettingsFileTest, WriteIsOnDiskWhenTheCallReturns) {
    SettingsFile store;
    const std::vector<std::pair<const char*, int>> writes = {
        {"HiScore1", 5}, {"HiScore1", 7}, {"Key1", 40}, {"SoundMode", 2}, {"HiScore1", 123456}};
    int n = 0;
    for (const auto& [name, value] : writes) {
        store.writeInteger(name, value);
        // Qt's reader, on a copy of its own: it keeps what it read of a path for the whole
        // process while the file's size and time look the same.
        const QString copy = m_dir.path() + "/copy" + QString::number(n++) + ".conf";
        ASSERT_TRUE(QFile::copy(filePath(), copy));
        QSettings fresh(copy, QSettings::IniFormat);
        EXPECT_EQ(fresh.value(QString::fromUtf8(name)).toString().toStdString(),
                  std::to_string(value));
        EXPECT_EQ(fileValues()[name], std::to_string(value));
        SettingsFile other(filePath());
        EXPECT_EQ(other.readInteger(name, -99), value);
    }
    store.writeBool("FullscreenMode", false);
    EXPECT_EQ(fileValues()["FullscreenMode"], "0");
    SettingsFile other;
    EXPECT_FALSE(other.readBool("FullscreenMode", true));
}

// What stored text reads as: an integer, or the default for anything else; a Boolean is an
// integer that is not 0.
TEST_F(SettingsFileTest, ReadsTextAsTheRulesSay) {
    struct Case {
        const char* line;
        int asInteger;  // read with default 555
        bool asBoolFromTrue;
        bool asBoolFromFalse;
    };
    const std::vector<Case> cases = {
        {"Value=42", 42, true, true},
        {"Value=-7", -7, true, true},
        {"Value=0", 0, false, false},
        {"Value=1", 1, true, true},
        {"Value=2", 2, true, true},
        {"Value=2147483647", 2147483647, true, true},
        {"Value=-2147483648", -2147483648, true, true},
        {"Value=2147483648", 555, true, false},
        {"Value=99999999999", 555, true, false},
        {"Value=abc", 555, true, false},
        {"Value=12abc", 555, true, false},
        {"Value=1.5", 555, true, false},
        {"Value=0x10", 555, true, false},
        {"Value=", 555, true, false},
        {"Value=true", 555, true, false},
        {"Value=1,2", 555, true, false},
        {"Value=\"8\"", 8, true, true},
        {"Other=3", 555, true, false},  // missing
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A folder of its own for each case: a file rewritten within the same second at the
        // same size would look unchanged to the settings cache of this process.
        useConfigHome(m_dir.path() + "/case" + QString::number(n++));
        writeFile(QByteArray("[General]\n") + c.line + "\n");
        SettingsFile store;
        EXPECT_EQ(store.readInteger("Value", 555), c.asInteger);
        EXPECT_EQ(store.readBool("Value", true), c.asBoolFromTrue);
        EXPECT_EQ(store.readBool("Value", false), c.asBoolFromFalse);
    }
}

// A pad list as a user types it into the file, commas and all, reads back as the same text; a
// value the file does not hold reads as none.
TEST_F(SettingsFileTest, ReadsListsAsTheirText) {
    writeFile("[General]\nPad4=b,dpleft\nPad5=\"y, rightshoulder\"\nPad6=\nPad7=a\nKey1=2\n");
    SettingsFile store;
    EXPECT_EQ(store.readText("Pad4"), "b,dpleft");
    EXPECT_EQ(store.readText("Pad5"), "y, rightshoulder");
    EXPECT_EQ(store.readText("Pad6"), "");
    EXPECT_EQ(store.readText("Pad7"), "a");
    EXPECT_EQ(store.readText("Key1"), "2");
    EXPECT_EQ(store.readText("Pad1"), std::nullopt);

    // Rewriting the file for another value keeps the lists' names.
    store.writeInteger("HiScore1", 5);
    SettingsFile again;
    const std::optional<std::string> list = again.readText("Pad4");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(parsePadList(*list), parsePadList("b,dpleft")) << *list;
    EXPECT_EQ(again.readText("Pad5"), "y, rightshoulder");
}

TEST_F(SettingsFileTest, MissingFileReadsDefaults) {
    SettingsFile store;
    EXPECT_EQ(store.readInteger("Key1", 2), 2);
    EXPECT_EQ(store.readInteger("SoundMode", -1), -1);
    EXPECT_TRUE(store.readBool("FullscreenMode", true));
    EXPECT_FALSE(store.readBool("Nothing", false));
    EXPECT_FALSE(QFile::exists(filePath())) << "reading alone creates no file";
}

// Lines that are not values, a broken section header and bytes that are not text do not keep
// the good values from being read, nor from being written back.
TEST_F(SettingsFileTest, GarbageLinesDoNotBreakReadingOtherValues) {
    writeFile(QByteArray("HiScore1=42\n"
                         "this line has no equals sign\n"
                         "=no name\n"
                         "\x01\x02\xff\xfe\n"
                         ";comment=1\n"
                         "HiScore2=notanumber\n"
                         "Key3=27\n"
                         "[General]\n"
                         "Key5=26\n"
                         "}{][\n"
                         "Key6=11\n") +
              QByteArray(5000, 'x') + "\nKey7=22\n");
    SettingsFile store;
    EXPECT_EQ(store.readInteger("HiScore1", 0), 42);
    EXPECT_EQ(store.readInteger("HiScore2", 9), 9);
    EXPECT_EQ(store.readInteger("Key3", 0), 27);
    EXPECT_EQ(store.readInteger("Key5", 0), 26);
    EXPECT_EQ(store.readInteger("Key6", 0), 11);
    EXPECT_EQ(store.readInteger("Key7", 0), 22);
    store.writeInteger("Key1", 2);
    EXPECT_TRUE(store.lastWriteStored());
    SettingsFile again;
    EXPECT_EQ(again.readInteger("Key1", 0), 2);
    EXPECT_EQ(again.readInteger("HiScore1", 0), 42);
    EXPECT_EQ(again.readInteger("Key7", 0), 22);
}

// A folder that cannot be made (its parent is a file) loses the writes but breaks nothing.
TEST_F(SettingsFileTest, UnwritableFolderDoesNotCrash) {
    QFile blocker(m_dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    useConfigHome(m_dir.path() + "/blocker/config");
    SettingsFile store;
    store.writeInteger("HiScore1", 77);
    EXPECT_FALSE(store.lastWriteStored());
    store.writeBool("FullscreenMode", false);
    EXPECT_FALSE(store.lastWriteStored());
    EXPECT_EQ(store.readInteger("Key1", 2), 2);
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/blocker/config/Quenlar/MoonRmbl50.conf"));
}

// XDG_CONFIG_HOME is used only when it is an absolute path; else the folder is ~/.config.
TEST_F(SettingsFileTest, ConfigHomeFallsBackToTheHomeFolder) {
    const QString home = m_dir.path() + "/home";
    for (const QByteArray& value : {QByteArray(), QByteArray("relative/config")}) {
        SCOPED_TRACE(value.toStdString());
        if (value.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", value);
        }
        EXPECT_EQ(SettingsFile::defaultPath(), home + "/.config/Quenlar/MoonRmbl50.conf");
        SettingsFile store;
        store.writeInteger("HiScore2", 31);
        EXPECT_TRUE(QFile::exists(home + "/.config/Quenlar/MoonRmbl50.conf"));
    }
}

// Takes the store's lock as another instance would (a lock of its own open file).
class OtherInstance {
  public:
    explicit OtherInstance(const std::string& lockPath) {
        int error = 0;
        EXPECT_EQ(m_lock.take(lockPath, std::chrono::milliseconds(0), error),
                  SettingsLock::Result::Held);
    }
    void letGo() { m_lock.release(); }

  private:
    SettingsLock m_lock;
};

// A write that cannot have the lock at once stays in memory: reads here see it, the file does
// not, and the retry timer lands it once the lock is free, under the lock comparing the waiting
// high score with what the other instance stored meanwhile.
TEST_F(SettingsFileTest, AWriteWaitingForTheLockLandsWhenItIsFree) {
    writeFile("[General]\nHiScore1=10\n; mine\n");
    VirtualClock clock;
    SettingsFile store(filePath(), &clock);
    OtherInstance other(lockPath());
    store.writeInteger("Key1", 5);
    EXPECT_FALSE(store.lastWriteStored());
    EXPECT_EQ(store.readInteger("Key1", 0), 5);
    EXPECT_EQ(store.raiseInteger("HiScore1", 40), 40);
    EXPECT_EQ(store.readInteger("HiScore1", 0), 40);
    EXPECT_EQ(fileBytes(), "[General]\nHiScore1=10\n; mine\n");

    clock.advance(SettingsFile::kRetryInterval * 3);
    EXPECT_FALSE(store.lastWriteStored());
    // Meanwhile the other instance stores a better score, then lets go.
    writeFile("[General]\nHiScore1=100\n; mine\n");
    other.letGo();
    clock.advance(SettingsFile::kRetryInterval);
    EXPECT_TRUE(store.lastWriteStored());
    EXPECT_EQ(fileBytes(), "[General]\nHiScore1=100\nKey1=5\n; mine\n");
    EXPECT_EQ(store.readInteger("HiScore1", 0), 100);
    EXPECT_EQ(clock.untilNext(), -1) << "the retries stop once nothing waits";
}

// The high-score rule, decided in the store: a score is stored only when it beats the stored
// integer; the result is what the store holds afterwards.
TEST_F(SettingsFileTest, RaiseStoresOnlyAScoreThatBeatsTheStoredOne) {
    struct Case {
        const char* stored;  // nullptr: no such line
        int score;
        int expectResult;
        const char* expectLine;
    };
    const std::vector<Case> cases = {
        {nullptr, 30, 30, "HiScore1=30"},  {"abc", 30, 30, "HiScore1=30"},
        {"10", 30, 30, "HiScore1=30"},     {"30", 30, 30, "HiScore1=30"},
        {"50", 30, 50, "HiScore1=50"},     {"-5", 0, 0, "HiScore1=0"},
        {" 50 ", 30, 50, "HiScore1= 50 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        const QByteArray before = QByteArray("[General]\nKey1=2\n") +
                                  (c.stored ? QByteArray("HiScore1=") + c.stored + "\n" : "");
        writeFile(before);
        SettingsFile store(filePath());
        EXPECT_EQ(store.raiseInteger("HiScore1", c.score), c.expectResult);
        EXPECT_TRUE(store.lastWriteStored());
        EXPECT_TRUE(fileBytes().contains(QByteArray("\n") + c.expectLine + "\n"))
            << fileBytes().toStdString();
        EXPECT_EQ(store.readInteger("HiScore1", -1), c.expectResult);
    }
}

// Everything a writer of this store or an earlier version of the program may leave beside the
// file goes at the next start, unless a living process still holds it; other files stay.
TEST_F(SettingsFileTest, LeftoversGoWhenNoLivingProcessHoldsThem) {
    writeFile("[General]\nKey1=2\n");
    const QString base = m_configHome + "/Quenlar/MoonRmbl50.conf";
    // Processes that were and are no more.
    const auto deadProcess = [] {
        const pid_t pid = fork();
        if (pid == 0) {
            _exit(0);
        }
        waitpid(pid, nullptr, 0);
        return pid;
    };
    const pid_t gone = deadProcess();
    const pid_t goneToo = deadProcess();
    ASSERT_GT(gone, 0);
    ASSERT_GT(goneToo, 0);
    const auto make = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left");
    };
    const QStringList leftovers = {".new", ".previous-" + QString::number(gone), ".lock"};
    const QStringList kept = {".previous-" + QString::number(getpid()), ".backup", ".notes", "-old",
                              ".previous-x"};
    for (const QString& suffix : leftovers + kept) {
        make(base + suffix);
    }
    // A folder is nobody's leftover.
    ASSERT_TRUE(QDir().mkpath(base + ".previous-" + QString::number(goneToo)));
    // An earlier version's lock that a living process holds stays, the others' lock too.
    const std::string heldOldLock = (base + ".lock").toStdString();
    {
        OtherInstance holder(lockPath());
        SettingsFile store(filePath());
        EXPECT_EQ(folderEntries().size(), leftovers.size() + kept.size() + 3)
            << folderEntries().join(' ').toStdString();
    }
    {
        OtherInstance holder(heldOldLock);
        SettingsFile store(filePath());
        EXPECT_TRUE(QFile::exists(base + ".lock"));
        EXPECT_FALSE(QFile::exists(base + ".new"));
    }
    SettingsFile store(filePath());
    QStringList expected = {".MoonRmbl50.conf.lock", "MoonRmbl50.conf",
                            "MoonRmbl50.conf.previous-" + QString::number(goneToo)};
    for (const QString& suffix : kept) {
        expected << "MoonRmbl50.conf" + suffix;
    }
    expected.sort();
    EXPECT_EQ(folderEntries(), expected);
    EXPECT_EQ(store.readInteger("Key1", 0), 2);
}

// Captures what the code run in it writes to stderr.
class StderrCapture {
  public:
    StderrCapture() : m_file(std::tmpfile()), m_saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    std::string text() {
        restore();
        std::string out;
        std::rewind(m_file);
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file)) {
            out += static_cast<char>(c);
        }
        return out;
    }

  private:
    void restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }
    std::FILE* m_file;
    int m_saved;
};

// Something that is not a regular file in the file's place is never opened for reading nor
// replaced: the store reads defaults, keeps its writes in memory and says so once on stderr. A
// FIFO nobody writes to cannot hang it.
TEST_F(SettingsFileTest, SomethingNotARegularFileIsNeitherReadNorReplaced) {
    const auto kindOf = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT
                                                                        : 0u;
    };
    struct Case {
        const char* name;
        std::function<bool(const QByteArray&)> make;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644) == 0; }},
        {"directory", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755) == 0; }},
        {"socket",
         [](const QByteArray& p) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::memcpy(address.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool made =
                 ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return made;
         }},
        {"device (as root)",
         [](const QByteArray& p) {
             return ::mknod(p.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
         }},
        {"a link to a fifo",
         [](const QByteArray& p) {
             return ::mkfifo((p + ".fifo").constData(), 0644) == 0 &&
                    ::symlink("MoonRmbl50.conf.fifo", p.constData()) == 0;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useConfigHome(m_dir.path() + "/node" + QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(m_configHome + "/Quenlar"));
        if (!c.make(QFile::encodeName(filePath()))) {
            continue;  // a device needs root
        }
        const auto kind = kindOf(filePath());
        StderrCapture err;
        {
            SettingsFile store;
            EXPECT_EQ(store.readInteger("Key1", 2), 2);
            EXPECT_TRUE(store.readBool("FullscreenMode", true));
            store.writeInteger("Key1", 7);
            EXPECT_FALSE(store.lastWriteStored());
            EXPECT_EQ(store.readInteger("Key1", 2), 7) << "the value stays in memory";
            store.writeBool("FullscreenMode", false);
            EXPECT_EQ(store.readText("Pad1"), std::nullopt);
        }
        EXPECT_EQ(kindOf(filePath()), kind);
        const std::string said = err.text();
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// A symbolic link in the file's place is followed: its target is read and replaced, the link
// stays a link, also when it names a file not made yet.
TEST_F(SettingsFileTest, ASymbolicLinkIsFollowedToTheFileItNames) {
    ASSERT_TRUE(QDir().mkpath(m_configHome + "/Quenlar"));
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/elsewhere"));
    const QString target = m_dir.path() + "/elsewhere/real.conf";
    ASSERT_EQ(::symlink("../elsewhere/real.conf", QFile::encodeName(filePath()).constData()), 0);
    {
        SettingsFile store;
        store.writeInteger("Key1", 4);
        EXPECT_TRUE(store.lastWriteStored());
        store.writeInteger("Key2", 5);
    }
    EXPECT_TRUE(QFileInfo(filePath()).isSymLink());
    QFile real(target);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    EXPECT_EQ(real.readAll(), "[General]\nKey1=4\nKey2=5\n");
    EXPECT_EQ(SettingsFile().readInteger("Key2", 0), 5);
}

// A new file gets what the user's umask leaves; a replaced one keeps its permissions.
TEST_F(SettingsFileTest, PermissionsAreTheUmasksOrTheOldFiles) {
    struct Case {
        mode_t umask;
        mode_t existing;  // 0: no file yet
        mode_t expect;
    };
    const std::vector<Case> cases = {
        {077, 0, 0600}, {022, 0, 0644}, {002, 0, 0664}, {022, 0600, 0600}, {077, 0664, 0664}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.existing));
        useConfigHome(m_dir.path() + "/mode" + QString::number(n++));
        if (c.existing != 0) {
            writeFile("[General]\n");
            ASSERT_EQ(::chmod(QFile::encodeName(filePath()).constData(), c.existing), 0);
        }
        const mode_t saved = ::umask(c.umask);
        {
            SettingsFile store;
            store.writeInteger("Key1", 3);
        }
        ::umask(saved);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(filePath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.expect);
    }
}

}  // namespace
}  // namespace mr
