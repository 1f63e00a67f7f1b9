/*
 * Gives a test two temporary folders, one standing for the program's folder and one for its
 * settings, and builds the main window's services from them. A test writes Config.ini, pictures
 * and settings before it creates the window, then reads the settings file to see what the window
 * stored. The free functions bring a device to a fixed game position and deliver key events.
 */
#include "main_window_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSettings>

namespace mr::test {

MainWindowFolders::MainWindowFolders() {
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(program.isValid());
    EXPECT_TRUE(config.isValid());
}

void MainWindowFolders::writeConfig(const QString& text) const {
    QFile file(program.filePath(QStringLiteral("Config.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

void MainWindowFolders::savePicture(const QString& relative, const QImage& image) const {
    const QString file = program.filePath(relative);
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(image.save(file)) << file.toStdString();
}

QString MainWindowFolders::settingsPath() const {
    return config.filePath(QStringLiteral("MoonRmbl50.conf"));
}

void MainWindowFolders::storeSetting(const QString& name, const QString& value) const {
    // The local QSettings writes its change when it is destroyed, so the value is in the file when
    // this returns.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(name, value);
}

void MainWindowFolders::storeSettingLine(const std::string& line) const {
    if (line.empty()) {
        return;
    }
    // The line is cut at its first equals sign: in "Key7=39" it stands at 4, so the name is "Key7"
    // and the value starts at 5.
    const std::size_t equals = line.find('=');
    storeSetting(QString::fromStdString(line.substr(0, equals)),
                 QString::fromStdString(line.substr(equals + 1)));
}

QString MainWindowFolders::storedSetting(const QString& name) const {
    // Qt's reader, on a copy of the file under a name of its own: QSettings keeps what it read of
    // a file and reads it again only when the file's size or time stamp changed, and two writes a
    // few milliseconds apart may leave both as they were.
    static int reads = 0;
    const QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("settings-%1.conf").arg(++reads));
    // With no settings file yet the copy fails and the result is a null string, which differs from
    // a stored "0".
    if (!QFile::copy(settingsPath(), copy)) {
        return {};
    }
    return QSettings(copy, QSettings::IniFormat).value(name).toString();
}

TForm1::Services MainWindowFolders::services(TimerDriver* timers, RandomSource* random) const {
    TForm1::Services services;
    services.programFolder = program.path();
    services.settingsPath = settingsPath();
    services.showError = [](const QString&) {};
    services.terminate = [](int) {};
    services.timers = timers;
    services.random = random;
    return services;
}

void MainWindowTest::SetUp() {
    QImage face(558, 370, QImage::Format_ARGB32);
    face.fill(QColor(90, 110, 80));
    savePicture(QStringLiteral("Graphics/Skin/face.png"), face);
    QImage figure(8, 8, QImage::Format_ARGB32);
    figure.fill(Qt::black);
    savePicture(QStringLiteral("Graphics/Skin/fig.png"), figure);
    writeConfig("[Common]\nSkinDir=" + program.path().toStdString() +
                "/Graphics/Skin\n"
                "[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
                "[Image18]\nFilename=fig.png\nLeft=100\nTop=50\nWidth=8\nHeight=8\n");
}

std::unique_ptr<TForm1> MainWindowTest::create() {
    TForm1::Services services = this->services();
    // Both lambdas hold this fixture, so the window must be destroyed before it; a test's local
    // unique_ptr is.
    services.showError = [this](const QString& text) { errors << text; };
    services.terminate = [this](int code) { exitCodes.push_back(code); };
    return std::make_unique<TForm1>(services);
}

void holdTheGameWithTheHeroAtPost4(Device& device, VirtualClock& clock) {
    device.DeviceMode = 8;
    device.Gam_Set_Mode();
    // The timer is stopped after Gam_Set_Mode because entering mode 8 leaves it running. The 100
    // ms at the end outlast the 70 ms move lock, so the next press can move the hero.
    device.Timer_Game.setEnabled(false);
    device.Inp_4_se_down();
    device.Inp_4_se_up();
    clock.advance(100);
}

void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(target, &event);
}

void tap(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    sendKey(target, QEvent::KeyPress, key, modifiers, text);
    sendKey(target, QEvent::KeyRelease, key, modifiers, text);
}

}  // namespace mr::test
