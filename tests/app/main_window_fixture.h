#pragma once
// What the tests of the real main window share: a program folder and a settings folder of their
// own, the Config.ini and pictures the test writes there, the stored settings as the settings file
// holds them, and the window's services bound to both (no message box, no ending; the device on a
// virtual clock when the test gives one).

#include "app/main_window.h"
#include "core/virtual_clock.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace mr::test {

class MainWindowFolders {
  public:
    MainWindowFolders();

    // Config.ini of the program folder.
    void writeConfig(const QString& text) const;
    void writeConfig(const std::string& text) const { writeConfig(QString::fromStdString(text)); }
    // A picture under the program folder (its folder made), format from the extension.
    void savePicture(const QString& relative, const QImage& image) const;

    QString settingsPath() const;
    void storeSetting(const QString& name, const QString& value) const;
    // A table's setting written "Key7=39"; empty stores nothing.
    void storeSettingLine(const std::string& line) const;
    QString storedSetting(const QString& name) const;

    // The program folder, the settings file, messages and the end request dropped; the device's
    // timers and draws from the given fakes when there are any.
    TForm1::Services services(TimerDriver* timers = nullptr, RandomSource* random = nullptr) const;

    QTemporaryDir program;
    QTemporaryDir config;
};

// The main window's tests (suite MainWindow): a 558 x 370 face and one LCD figure (record 18,
// 8 x 8 at 100,50) on Qt's own timers, with its messages and end requests recorded.
class MainWindowTest : public ::testing::Test, protected MainWindowFolders {
  protected:
    void SetUp() override;
    std::unique_ptr<TForm1> create();

    QStringList errors;
    std::vector<int> exitCodes;
};

// Game A in play with its tick stopped, the hero moved to post 4 and its move lock passed: what
// the device does next comes from the buttons alone.
void holdTheGameWithTheHeroAtPost4(Device& device, VirtualClock& clock);

// A key event sent to target, and a press with its release.
void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {},
             const QString& text = {});
void tap(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});

}  // namespace mr::test
