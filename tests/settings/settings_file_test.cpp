// The settings store on disk: where the file lands, the text it holds, how text reads back, and
// what a damaged file or an unwritable folder does.
#include "settings/settings_file.h"

#include "input/pad_mapping.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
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
    for (const auto& [name, value] : writes) {
        store.writeInteger(name, value);
        QSettings fresh(filePath(), QSettings::IniFormat);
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

}  // namespace
}  // namespace mr
