// The main window as start-up builds it: creation steps, first placement, the device's start, the
// full-screen switch and the fatal missing Config.ini, on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include "app/main_window.h"

namespace mr {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

QSize screenSize() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(config.isValid());
        QDir(program.path()).mkpath(QStringLiteral("Graphics/Skin"));
        QImage face(558, 370, QImage::Format_ARGB32);
        face.fill(QColor(90, 110, 80));
        face.save(program.filePath(QStringLiteral("Graphics/Skin/face.png")));
        QImage figure(8, 8, QImage::Format_ARGB32);
        figure.fill(Qt::black);
        figure.save(program.filePath(QStringLiteral("Graphics/Skin/fig.png")));
        writeConfig("[Common]\nSkinDir=" + program.path().toStdString() +
                    "/Graphics/Skin\n"
                    "[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
                    "[Image18]\nFilename=fig.png\nLeft=100\nTop=50\nWidth=8\nHeight=8\n");
    }

    void writeConfig(const std::string& text) {
        QFile file(program.filePath(QStringLiteral("Config.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }

    QString settingsPath() const { return config.filePath(QStringLiteral("MoonRmbl50.conf")); }

    void storeSetting(const char* name, const char* value) {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(name), QString::fromLatin1(value));
    }

    QString storedSetting(const char* name) const {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        return settings.value(QString::fromLatin1(name)).toString();
    }

    std::unique_ptr<TForm1> create() {
        TForm1::Services services;
        services.programFolder = program.path();
        services.settingsPath = settingsPath();
        services.showError = [this](const QString& text) { errors << text; };
        services.terminate = [this](int code) { exitCodes.push_back(code); };
        return std::make_unique<TForm1>(services);
    }

    QTemporaryDir program;
    QTemporaryDir config;
    QStringList errors;
    std::vector<int> exitCodes;
};

TEST_F(MainWindow, FirstStartIsFullScreenOutOfSightWithNothingLit) {
    auto form = create();
    EXPECT_TRUE(form->FullscreenMode);
    EXPECT_FALSE(form->MenuOpen);
    EXPECT_EQ(form->device().DeviceMode, 0);
    EXPECT_EQ(form->pos(), QPoint(-screenSize().width(), -screenSize().height()));
    EXPECT_EQ(form->size(), screenSize());
    EXPECT_FALSE(form->lcd().visible(El::im_panel_game_a));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MainWindow, StartingTheDeviceCentresItAndLightsEverySegment) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    EXPECT_FALSE(form->FullscreenMode);
    EXPECT_EQ(form->size(), QSize(558, 370));
    form->startDevice();
    const QSize screen = screenSize();
    EXPECT_EQ(form->pos(), QPoint((screen.width() - 558) / 2, (screen.height() - 370) / 2));
    EXPECT_TRUE(form->lcd().visible(El::im_panel_game_a));
    EXPECT_TRUE(form->lcd().visible(El::im_panel_miss_10));
}

TEST_F(MainWindow, FullScreenSwitchStoresTheFlagAndCoversTheScreen) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    form->pm_10_fullscreenClick();
    EXPECT_TRUE(form->FullscreenMode);
    EXPECT_EQ(storedSetting("FullscreenMode"), QStringLiteral("1"));
    EXPECT_EQ(form->size(), screenSize());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_TRUE(form->lcd().visible(El::btn_game_menu_top));

    form->pm_10_fullscreenClick();
    EXPECT_EQ(storedSetting("FullscreenMode"), QStringLiteral("0"));
    EXPECT_EQ(form->size(), QSize(558, 370));
    EXPECT_FALSE(form->lcd().visible(El::btn_game_menu_top));
}

TEST_F(MainWindow, MissingConfigIsReportedAndEndsTheProgram) {
    QFile::remove(program.filePath(QStringLiteral("Config.ini")));
    auto form = create();
    EXPECT_EQ(errors,
              QStringList{QStringLiteral(
                  "Configuration file (Config.ini) not found. Please reinstall the game.")});
    EXPECT_EQ(exitCodes, std::vector<int>{1});
}

TEST_F(MainWindow, HighScoresAreReadFromTheStore) {
    storeSetting("HiScore1", "42");
    storeSetting("HiScore2", "junk");
    auto form = create();
    EXPECT_EQ(form->device().HiScoreA, 42);
    EXPECT_EQ(form->device().HiScoreB, 0);
}

TEST_F(MainWindow, TheElementUnderThePointerIsTheTopmostVisibleOne) {
    storeSetting("FullscreenMode", "0");
    auto form = create();
    form->startDevice();
    El element{};
    ASSERT_TRUE(TForm1::elementAt(form->lcd(), QPoint(103, 53), element));
    EXPECT_EQ(element, El::im_panel_game_a);
    ASSERT_TRUE(TForm1::elementAt(form->lcd(), QPoint(300, 300), element));
    EXPECT_EQ(element, El::im_background);
}

}  // namespace
}  // namespace mr
