// Instances of the program on one settings file: a record that another process stores while this
// one plays is seen at game over and never overwritten by a lesser result, however many instances
// end their games at the same moment.

#include "core/device.h"
#include "core/lcd/lcd_model.h"
#include "core/virtual_clock.h"
#include "fakes.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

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

// Three instances end game after game at once, each game a new record for the instance that
// plays it: instance i scores i, i + 3, i + 6, ... The record in the file only ever rises, ends at
// the best score of all, and each instance shows at least its own best.
TEST_F(HighScoreInstances, GameOversOfSeveralInstancesAtOnceKeepTheBestScore) {
    constexpr int kInstances = 3;
    constexpr int kGames = 100;
    constexpr int kBest = kInstances * kGames;
    std::vector<std::unique_ptr<QProcess>> instances;
    for (int i = 1; i <= kInstances; ++i) {
        auto instance = std::make_unique<QProcess>();
        instance->start(
            QStringLiteral(MR_GAME_OVER_WRITER),
            {path(), QString::number(i), QString::number(kInstances), QString::number(kGames)});
        ASSERT_TRUE(instance->waitForStarted());
        instances.push_back(std::move(instance));
    }
    for (const auto& instance : instances) {
        instance->write("go\n");
        instance->waitForBytesWritten();
    }
    // The file as the instances leave it, read again and again while they play.
    SettingsFile watcher(path());
    int last = 0;
    int drops = 0;
    const auto running = [&instances] {
        return std::any_of(instances.begin(), instances.end(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    while (running()) {
        const int stored = watcher.readInteger("HiScore1", 0);
        if (stored < last) {
            ++drops;
        }
        last = stored;
        for (const auto& instance : instances) {
            instance->waitForFinished(0);
        }
    }
    EXPECT_EQ(drops, 0) << "a lower score overwrote a stored higher one";
    EXPECT_EQ(SettingsFile(path()).readInteger("HiScore1", 0), kBest);
    for (int i = 1; i <= kInstances; ++i) {
        QProcess& instance = *instances[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(instance.exitCode(), 0) << instance.readAllStandardError().toStdString();
        const QByteArray out = instance.readAllStandardOutput().trimmed();
        ASSERT_TRUE(out.startsWith("best ")) << out.toStdString();
        const int shown = out.mid(5).toInt();
        EXPECT_GE(shown, i + (kGames - 1) * kInstances) << "instance " << i;
        EXPECT_LE(shown, kBest) << "instance " << i;
    }
}

}  // namespace
}  // namespace mr::test
