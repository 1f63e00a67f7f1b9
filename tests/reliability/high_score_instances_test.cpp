// Two instances of the program on one settings file: a record that another process stores while
// this one plays is seen at game over and never overwritten by a lesser result.

#include "core/device.h"
#include "core/lcd/lcd_model.h"
#include "core/virtual_clock.h"
#include "fakes.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace mr::test {
namespace {

class HighScoreInstances : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("MoonRmbl50.conf")); }

    // The other instance: a process of its own writing one value through the same store.
    void otherInstanceStores(const char* name, int value) const {
        QProcess writer;
        writer.start(
            QStringLiteral(MR_SETTINGS_WRITER),
            {path(), QString::fromLatin1(name), QStringLiteral("--once"), QString::number(value)});
        ASSERT_TRUE(writer.waitForFinished(20000));
        ASSERT_EQ(writer.readAllStandardOutput().trimmed(), QByteArray("stored 1"));
    }

    QTemporaryDir m_dir;
};

TEST_F(HighScoreInstances, TheStoreIsReadAsItIsNowNotAsItWasFirstRead) {
    SettingsFile store(path());
    store.writeInteger("HiScore1", 50);
    EXPECT_EQ(store.readInteger("HiScore1", 0), 50);
    otherInstanceStores("HiScore1", 100);
    EXPECT_EQ(store.readInteger("HiScore1", 0), 100);
}

TEST_F(HighScoreInstances, AGameOverKeepsTheBetterRecordOfTheOtherInstance) {
    struct Case {
        int finalScore;
        int expectStored;
    };
    const Case cases[] = {{60, 100}, {101, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalScore);
        SettingsFile store(path());
        store.writeInteger("HiScore1", 50);
        VirtualClock clock;
        LcdModel lcd;
        dressModel(lcd);
        RecordingSound sound{clock};
        FixedClock localTime;
        ScriptedRandom random;
        Device device{DeviceSeams{clock, lcd, sound, store, localTime, random}};
        device.readHiScores();
        ASSERT_EQ(device.HiScoreA, 50);

        otherInstanceStores("HiScore1", 100);
        // This instance's game A ends: the step of the game-over sequence that keeps a record.
        device.DeviceMode = 8;
        device.Score = c.finalScore;
        device.Phase = 2;
        device.Timer_Game_OverTimer();
        ASSERT_EQ(device.DeviceMode, 10);
        EXPECT_EQ(SettingsFile(path()).readInteger("HiScore1", 0), c.expectStored);
    }
}

}  // namespace
}  // namespace mr::test
