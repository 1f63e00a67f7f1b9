// Another instance stopped while it holds the settings lock (SIGSTOP, a debugger, a frozen
// desktop): this instance starts and switches to full screen as usual, its values waiting in
// memory, and they land once the stopped one is gone.

#include "program_folder.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <csignal>

namespace mr::test {
namespace {

TEST(StoppedInstance, HoldingTheLockFreezesNothingAndLosesNothing) {
    ProgramFolder folder;
    folder.storeSetting(QStringLiteral("FullscreenMode"), QStringLiteral("0"));

    QProcess other;
    other.start(QStringLiteral(MR_SETTINGS_WRITER),
                {folder.settingsPath(), QStringLiteral("--hold")});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(other.waitForReadyRead(20000));
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("holding"));
    ASSERT_EQ(::kill(static_cast<pid_t>(other.processId()), SIGSTOP), 0);

    WindowRun run(folder);
    TForm1& form = run.form();
    EXPECT_EQ(checkUsable(run), QString());
    ASSERT_FALSE(form.FullscreenMode);
    tapKey(form, Qt::Key_F12);
    // The switch is made; its value, and the key bindings written back at start, wait.
    EXPECT_TRUE(form.FullscreenMode);
    EXPECT_EQ(form.size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_TRUE(form.settings().readBool("FullscreenMode", false));
    EXPECT_EQ(folder.storedSetting(QStringLiteral("FullscreenMode")), QStringLiteral("0"));
    EXPECT_EQ(folder.storedSetting(QStringLiteral("Key1")), QString());
    auto& store = dynamic_cast<SettingsFile&>(form.settings());
    EXPECT_FALSE(store.lastWriteStored());

    // Still stopped: the retries find the lock taken and go on waiting.
    run.clock.advance(SettingsFile::kRetryInterval * 5);
    EXPECT_EQ(folder.storedSetting(QStringLiteral("FullscreenMode")), QStringLiteral("0"));

    ::kill(static_cast<pid_t>(other.processId()), SIGKILL);
    ASSERT_TRUE(other.waitForFinished(20000));
    run.clock.advance(SettingsFile::kRetryInterval);
    EXPECT_TRUE(store.lastWriteStored());
    EXPECT_EQ(folder.storedSetting(QStringLiteral("FullscreenMode")), QStringLiteral("1"));
    EXPECT_EQ(folder.storedSetting(QStringLiteral("Key1")), QStringLiteral("2"));
    EXPECT_EQ(folder.storedSetting(QStringLiteral("Key7")), QStringLiteral("22"));
}

}  // namespace
}  // namespace mr::test
