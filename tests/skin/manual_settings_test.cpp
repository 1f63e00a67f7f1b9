/*
 * Checks how readManualSettings turns the [Manual] section of a Config.ini into a width, a height
 * and a folder. The fixture gives each test its own temporary directory, and readWith replaces the
 * one Config.ini in it before reading, so the cases of a loop cannot leak into each other. The
 * last test passes a SkinFolders over two directories instead, and checks which of them supplies
 * the section.
 */
#include "skin/manual_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace mr {
namespace {

class ManualConfig : public ::testing::Test {
  protected:
    ManualSettings readWith(const QByteArray& text) {
        QFile file(dir.path() + "/Config.ini");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing flushes QFile's buffer; without it the read on the next line could find an empty
        // or partial file.
        file.close();
        return readManualSettings(dir.path());
    }

    QTemporaryDir dir;
};

TEST_F(ManualConfig, MissingFileGivesEveryDefault) {
    const ManualSettings settings = readManualSettings(dir.path());
    EXPECT_EQ(settings.dir, "Graphics/Manual/");
    EXPECT_EQ(settings.width, 415);
    EXPECT_EQ(settings.height, 270);
}

TEST_F(ManualConfig, WidthValues) {
    struct Case {
        const char* value;
        int width;
    };
    // Whole positive numbers pass, in decimal or in hex after $ or 0x: $258 is 2 * 256 + 5 * 16 +
    // 8 = 600. Anything else falls back to 415, including 99999999999, which does not fit in 32
    // bits.
    const Case cases[] = {
        {"600", 600}, {"$258", 600}, {"0x258", 600}, {"0X258", 600},       {" 600 ", 600},
        {"abc", 415}, {"", 415},     {"12abc", 415}, {"$", 415},           {"0", 415},
        {"-5", 415},  {"4.5", 415},  {"1", 1},       {"99999999999", 415},
    };
    for (const Case& c : cases) {
        const ManualSettings settings =
            readWith(QByteArray("[Manual]\nManualWidth=") + c.value + "\nManualHeight=400\n");
        EXPECT_EQ(settings.width, c.width) << "ManualWidth=" << c.value;
        // 400 is not the default of 270, so this shows that a bad width leaves the other keys of
        // the section in force.
        EXPECT_EQ(settings.height, 400) << "ManualWidth=" << c.value;
    }
}

TEST_F(ManualConfig, NamesMatchRegardlessOfCaseAndOnlyInTheirSection) {
    const ManualSettings settings = readWith(
        "[Common]\nManualHeight=111\n"
        "[mANUAL]\r\nmanualwidth = 480\r\nMANUALHEIGHT=360\r\nManualHeight=222\r\n"
        "[Fullscreen]\nManualWidth=999\n");
    EXPECT_EQ(settings.width, 480);
    EXPECT_EQ(settings.height, 360);  // the first of two wins
}

TEST_F(ManualConfig, FolderTakesForwardSlashesAndAFinalSeparator) {
    struct Case {
        const char* value;
        const char* dir;
    };
    // An empty value still counts as written: it gains the final separator and becomes "/", not
    // the default folder.
    const Case cases[] = {
        {"Graphics\\Manual\\", "Graphics/Manual/"},
        {"Graphics\\Manual", "Graphics/Manual/"},
        {"pages/", "pages/"},
        {"/opt/pages", "/opt/pages/"},
        {"", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readWith(QByteArray("[Manual]\nManualDir=") + c.value + "\n").dir, c.dir)
            << "ManualDir=" << c.value;
    }
}

// With --skin DIR the manual's section is the skin folder's when it has one, its ManualDir taken
// from DIR; without one, the program's own.
TEST_F(ManualConfig, ASkinFolderGivesItsOwnManualSectionOnly) {
    QTemporaryDir skin;
    // ASSERT_TRUE returns from the function it stands in, so the lambda must return void. The file
    // is closed when the lambda ends.
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write(dir.path() + "/Config.ini", "[Manual]\nManualWidth=300\n");
    write(skin.path() + "/Config.ini", "[Common]\n");
    const SkinFolders folders(SkinPlaces{dir.path(), {}, dir.path(), true, skin.path()});
    EXPECT_EQ(readManualSettings(folders).width, 300);
    // The same SkinFolders object is used again after this rewrite, so the new section must be
    // picked up when the settings are read, not when the folders were set up.
    write(skin.path() + "/Config.ini", "[Manual]\nManualWidth=320\nManualDir=pages\n");
    const ManualSettings manual = readManualSettings(folders);
    EXPECT_EQ(manual.width, 320);
    EXPECT_EQ(manual.height, 270);
    EXPECT_EQ(manual.dir, skin.path() + "/pages/");
    EXPECT_EQ(manual.dirAsWritten, "pages/");
}

}  // namespace
}  // namespace mr
