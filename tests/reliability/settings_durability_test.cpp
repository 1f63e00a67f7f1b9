// The settings file stays whole whatever happens to a write: a writer killed at any moment, a
// disk that refuses to let the file grow. The store writes a new file and renames it into place;
// the old one is never opened for writing.

#include "settings/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <random>

namespace mr::test {
namespace {

class SettingsDurability : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Big enough that every write takes a while, so kills land inside writes.
        m_big = QByteArray(128 * 1024, 'b');
        m_seed = "[General]\nBig=" + m_big +
                 "\nCounter=0\nFullscreenMode=0\nHiScore1=42\nKey1=2\nKey2=3\nKey3=4\n"
                 "Key4=27\nKey5=26\nKey6=11\nKey7=22\n";
        writeRaw(m_seed);
    }

    QString path() const { return m_dir.filePath(QStringLiteral("MoonRmbl50.conf")); }

    void writeRaw(const QByteArray& text) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray readRaw() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file holds the seed exactly, except Counter, which is returned (-1 when the file is
    // not whole).
    int counterOfWholeFile() const {
        const QByteArray text = readRaw();
        const qsizetype at = text.indexOf("\nCounter=");
        if (at < 0) {
            return -1;
        }
        const qsizetype end = text.indexOf('\n', at + 1);
        bool ok = false;
        const int counter = text.mid(at + 9, end - at - 9).toInt(&ok);
        QByteArray rest = text;
        rest.replace(at, end - at, "\nCounter=0");
        return ok && rest == m_seed ? counter : -1;
    }

    QTemporaryDir m_dir;
    QByteArray m_big;
    QByteArray m_seed;
};

TEST_F(SettingsDurability, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    std::mt19937 random(2024);
    int killedMidWrite = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QStringLiteral(MR_SETTINGS_WRITER), {path(), QStringLiteral("Counter")});
        ASSERT_TRUE(writer.waitForStarted());
        // Kill it right after one of its first writes returned: by then the next is under way.
        const int writes = std::uniform_int_distribution<int>(1, 4)(random);
        int lastWritten = 0;
        const auto readReports = [&writer, &lastWritten] {
            while (writer.canReadLine()) {
                const QByteArray line = writer.readLine().trimmed();
                if (line.startsWith("wrote ")) {
                    lastWritten = line.mid(6).toInt();
                }
            }
        };
        while (lastWritten < writes) {
            if (!writer.canReadLine() && !writer.waitForReadyRead(20000)) {
                break;
            }
            readReports();
        }
        // Several reports may come in one read, so the writer may be a little further on.
        ASSERT_GE(lastWritten, writes) << "the writer stopped early";
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        writer.waitForFinished();
        // Whatever it reported before the kill is the last write it finished for sure; at most
        // the one after it was renamed into place before its report.
        readReports();

        const int counter = counterOfWholeFile();
        ASSERT_TRUE(counter == lastWritten || counter == lastWritten + 1)
            << "counter " << counter << " after write " << lastWritten;
        // A kill inside a write leaves its unfinished new file beside the real one.
        const QStringList strays =
            QDir(m_dir.path()).entryList({QStringLiteral("MoonRmbl50.conf?*")}, QDir::Files);
        for (const QString& stray : strays) {
            if (!stray.endsWith(QStringLiteral(".lock"))) {
                ++killedMidWrite;
                QFile::remove(m_dir.filePath(stray));
            }
        }
    }
    RecordProperty("KillsInsideAWrite", killedMidWrite);
    // The lock file of a killed writer does not keep the next one out.
    SettingsFile store(path());
    store.writeInteger("HiScore1", 43);
    EXPECT_TRUE(store.lastWriteStored());
    SettingsFile again(path());
    EXPECT_EQ(again.readInteger("HiScore1", 0), 43);
}

TEST_F(SettingsDurability, AWriteReplacesTheFileAndLeavesTheOldOneUntouched) {
    const QString witness = m_dir.filePath(QStringLiteral("witness"));
    // A second name for the old file: an in-place write would change what it shows.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(witness).constData()),
              0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);

    SettingsFile store(path());
    store.writeInteger("HiScore1", 99);
    ASSERT_TRUE(store.lastWriteStored());

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was rewritten in place";
    QFile old(witness);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), m_seed);
    EXPECT_TRUE(readRaw().contains("\nHiScore1=99\n"));
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left, (QStringList{QStringLiteral("MoonRmbl50.conf"), QStringLiteral("witness")}));
}

TEST_F(SettingsDurability, AFullDiskLosesTheNewValueButKeepsThePreviousFile) {
    QProcess writer;
    // Smaller than the file: the new copy cannot be written out.
    writer.start(QStringLiteral(MR_SETTINGS_WRITER),
                 {path(), QStringLiteral("HiScore1"), QStringLiteral("--file-size-limit"),
                  QString::number(64 * 1024), QStringLiteral("--once"), QStringLiteral("77")});
    ASSERT_TRUE(writer.waitForFinished(20000));
    EXPECT_EQ(writer.readAllStandardOutput().trimmed(), QByteArray("stored 0"));
    EXPECT_EQ(readRaw(), m_seed);
    EXPECT_EQ(counterOfWholeFile(), 0);
}

// Writers killed in the middle of their writes, many times over, leave unfinished new files
// beside the settings file; the next start removes every one that no living process holds.
TEST_F(SettingsDurability, WhatKilledWritersLeaveIsGoneAtTheNextStart) {
    const QString lockName =
        QFileInfo(QString::fromStdString(SettingsFile::lockPath(path().toStdString()))).fileName();
    const auto beside = [this] {
        return QDir(m_dir.path())
            .entryList(
                QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                QDir::Name)
            .join(u' ')
            .toStdString();
    };
    int roundsLeavingSomething = 0;
    for (int round = 0; round < 200; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(MR_SETTINGS_WRITER), {path(), QStringLiteral("Counter")});
        ASSERT_TRUE(writer.waitForStarted());
        // Its first write is done; the next is under way.
        while (!writer.canReadLine()) {
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << "the writer stopped early";
        }
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        writer.waitForFinished();
        const std::string left = beside();
        if (left != (lockName + QStringLiteral(" MoonRmbl50.conf")).toStdString() &&
            left != "MoonRmbl50.conf") {
            ++roundsLeavingSomething;
        }
    }
    RecordProperty("RoundsLeavingSomething", roundsLeavingSomething);
    // And some killed inside a write for sure: by the system, as the new file grows past a size.
    for (int round = 0; round < 3; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(MR_SETTINGS_WRITER),
                     {path(), QStringLiteral("Counter"), QStringLiteral("--killed-past"),
                      QString::number(64 * 1024)});
        ASSERT_TRUE(writer.waitForFinished(20000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".new"))) << beside();
    }
    const std::string whole = (lockName + QStringLiteral(" MoonRmbl50.conf")).toStdString();
    {
        SettingsFile store(path());
        EXPECT_EQ(beside(), whole);
        EXPECT_GE(counterOfWholeFile(), 1);
    }

    // A writer alive in the middle of its write keeps its new file until it is gone.
    QProcess holder;
    holder.start(QStringLiteral(MR_SETTINGS_WRITER), {path(), QStringLiteral("--hold")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    const QString unfinished = path() + QStringLiteral(".new");
    QFile partial(unfinished);
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("[General]\nBig=bbb");
    partial.close();
    { SettingsFile store(path()); }
    EXPECT_TRUE(QFile::exists(unfinished));
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    holder.waitForFinished();
    { SettingsFile store(path()); }
    EXPECT_EQ(beside(), whole);
}

// Killed between making its lock file and writing its name in it, a writer leaves an empty lock
// that QSettings would wait half a minute for at every later write.
TEST_F(SettingsDurability, AnEmptyLockLeftByAKilledWriterIsCleared) {
    const QString lock = path() + QStringLiteral(".lock");
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    SettingsFile store(path());
    EXPECT_FALSE(QFile::exists(lock));
    store.writeInteger("HiScore1", 5);
    EXPECT_TRUE(store.lastWriteStored());
    EXPECT_TRUE(readRaw().contains("\nHiScore1=5\n"));
}

// An empty lock that a writer holds is another instance's between making it and writing its
// name in it: taken away, both would write at once and one would lose the other's values.
TEST_F(SettingsDurability, AnEmptyLockALiveWriterHoldsStays) {
    const QString lock = path() + QStringLiteral(".lock");
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        SettingsFile store(path());
        EXPECT_TRUE(QFile::exists(lock));
    }
    ::close(fd);
    QFile::remove(lock);
}

}  // namespace
}  // namespace mr::test
