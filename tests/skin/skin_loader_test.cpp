// The skin loader on small skins written into a temporary folder: the order of its steps, the
// values it reads, the windowed and full-screen presentations, and skins that are broken.
#include "skin/skin_loader.h"

#include "picture_fixtures.h"
#include "skin/game_menu_picture.h"
#include "skin/picture_budget.h"
#include "skin/picture_loader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

namespace mr {
namespace {

// Runs Gfx_Load_Skin on small skins and checks both of its results: the SkinOutcome it returns and
// the LcdModel it changes. The fixture's load works on one model for the whole test, so a second
// load meets the pictures, places and visibility the first one left; the reload tests depend on
// that, while tables of cases mostly take a fresh model for each row. A config has to be written
// before the load that is meant to see it, because the loader reads the file anew each time.
class SkinLoaderTest : public ::testing::Test {
  protected:
    // The default screen gives the numbers used throughout: with the default face of 558 by 370
    // the full-screen offset is (1920 - 558) / 2 = 681 and (1080 - 370) / 2 = 355.
    SkinOutcome load(bool fullscreen, QSize screen = {1920, 1080}) {
        return Gfx_Load_Skin(lcd, SkinRequest{skin.configPath(), fullscreen, screen});
    }
    // Config.ini with the skin folder set to our "skin" subfolder, followed by more text.
    void writeConfig(const QString& more) {
        // The text ends inside [Fullscreen], so what follows may begin with keys of that section,
        // such as BackdropFile, before it opens a section of its own. A second [Common] is ignored
        // by the loader, so a test that needs GameWidth must call skin.writeConfig itself.
        skin.writeConfig(QStringLiteral("[Common]\nSkinDir=%1\n[Fullscreen]\nBackdropDir=%2\n")
                             .arg(skin.path("skin/"), skin.path("back/")) +
                         more);
    }
    const QtPicture* pictureOf(El e) const { return qtPicture(lcd[e].picture); }

    // GoogleTest makes a new fixture object for each test, so neither the folder nor the model
    // carries anything from one test to the next.
    test::TempSkin skin;
    LcdModel lcd;
};

TEST_F(SkinLoaderTest, SkinElementsFollowTheRecordOrder) {
    // The record number is the index plus one: [Image1] fills SkinElements[0], and [Image84] fills
    // SkinElements[83]. A shifted entry would give an element its neighbour's picture and place.
    EXPECT_EQ(SkinElements[0], El::im_background);
    EXPECT_EQ(SkinElements[8], El::btn_set_top);
    EXPECT_EQ(SkinElements[29], El::im_panel_digit_pos_1);
    EXPECT_EQ(SkinElements[33], El::im_panel_time_colon);
    EXPECT_EQ(SkinElements[42], El::im_panel_number_0);
    EXPECT_EQ(SkinElements[52], El::im_hero_14);
    EXPECT_EQ(SkinElements[69], El::im_item_110);
    EXPECT_EQ(SkinElements[83], El::im_miss_27);
    // Every element at most once, and none of those without a record.
    std::array<int, kElementCount> seen{};
    for (const El e : SkinElements) {
        // The count is raised before it is compared, so a repeated element fails at its second
        // appearance, with 2 against 1.
        EXPECT_EQ(++seen[index(e)], 1) << elementName(e);
    }
    // The backdrop, the logo and the menu are set by the loader's presentation step, and the pose
    // overlays keep places of their own, so a record must not move them.
    for (const El e : {El::im_backdrop, El::im_backdrop_logo, El::im_hero_14_up,
                       El::im_hero_27_down, El::btn_game_menu_background, El::btn_game_menu_top}) {
        EXPECT_EQ(seen[index(e)], 0) << elementName(e);
    }
}

TEST_F(SkinLoaderTest, NoConfigFileEndsTheProgramButPlacesTheMenu) {
    // Full screen runs first on purpose of order: the windowed load must then hide the menu that
    // the earlier load left showing in the same model.
    for (const bool fullscreen : {true, false}) {
        const SkinOutcome out = load(fullscreen);
        EXPECT_FALSE(out.configFound);
        EXPECT_EQ(
            out.messages,
            QStringList{"Configuration file (Config.ini) not found. Please reinstall the game."});
        EXPECT_EQ(lcd.visible(El::btn_game_menu_top), fullscreen);
        EXPECT_EQ(lcd.visible(El::btn_game_menu_background), fullscreen);
        EXPECT_EQ(lcd[El::btn_game_menu_background].rect, (Rect{0, 0, 36, 32}));
    }
    // A folder of that name is not a configuration file.
    skin.writeBytes("Config.ini/inner", "x");
    EXPECT_FALSE(load(false).configFound);
}

TEST_F(SkinLoaderTest, AConfigFileThatCannotBeReadEndsTheProgramWithItsReason) {
    // Run as root, no file is kept from reading by its mode: a file whose reading fails stands
    // for one the user may not read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), skin.configPath()));
    for (const bool fullscreen : {true, false}) {
        const SkinOutcome out = load(fullscreen);
        // False although the link exists: configFound stands for a configuration that could be
        // read, not merely for a name in the folder.
        EXPECT_FALSE(out.configFound);
        EXPECT_FALSE(out.configRead);
        // The text in brackets is the system's own for EIO, which Linux returns when
        // /proc/self/mem is read at address 0, where nothing is mapped. Opening the file succeeds,
        // so the loader has to notice the failed read.
        EXPECT_EQ(out.messages, QStringList{"Configuration file (Config.ini) cannot be read "
                                            "(Input/output error). Please reinstall the game."});
        EXPECT_EQ(lcd.visible(El::btn_game_menu_top), fullscreen);
    }
}

TEST_F(SkinLoaderTest, EmptyConfigWindowed) {
    skin.writeConfig("");
    const SkinOutcome out = load(false);
    EXPECT_TRUE(out.configFound);
    EXPECT_FALSE(out.abandoned);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_EQ(out.clientSize, QSize(558, 370));
    EXPECT_EQ(out.gameOffset, QPoint(0, 0));
    EXPECT_TRUE(out.colorKeyOn);
    // Without a TranspColor the key is magenta, and the window gets that same colour, so the key
    // is what shows where no picture covers it.
    EXPECT_EQ(out.colorKey, QColor(255, 0, 255));
    EXPECT_EQ(out.windowColor, QColor(255, 0, 255));
    for (const El e : SkinElements) {
        // A missing record reads as Left, Top, Width and Height of 0, and windowed there is no
        // offset to add to them.
        EXPECT_EQ(lcd[e].rect, (Rect{0, 0, 0, 0})) << elementName(e);
        EXPECT_FALSE(lcd[e].picture) << elementName(e);
    }
    EXPECT_FALSE(lcd.visible(El::im_backdrop));
    EXPECT_FALSE(lcd.visible(El::im_backdrop_logo));
    EXPECT_FALSE(lcd.visible(El::btn_game_menu_top));
    EXPECT_FALSE(lcd.visible(El::btn_game_menu_background));
    // The pose overlays keep the places the window gives them.
    EXPECT_EQ(lcd[El::im_hero_14_down].rect, (Rect{236, 145, 24, 12}));
}

TEST_F(SkinLoaderTest, EmptyConfigFullScreen) {
    skin.writeConfig("");
    const SkinOutcome out = load(true);
    EXPECT_FALSE(out.abandoned);
    EXPECT_EQ(out.clientSize, QSize(1920, 1080));
    EXPECT_EQ(out.gameOffset, QPoint(681, 355));
    EXPECT_FALSE(out.colorKeyOn);
    EXPECT_EQ(out.windowColor, QColor(0, 0, 0));
    for (const El e : SkinElements) {
        // The same zeros as in the windowed case, moved by the game offset: 0 + 681 and 0 + 355.
        // The sizes are not moved.
        EXPECT_EQ(lcd[e].rect, (Rect{681, 355, 0, 0})) << elementName(e);
    }
    // The backdrop is stretched over the screen even while it is hidden for want of a picture.
    EXPECT_EQ(lcd[El::im_backdrop].rect, (Rect{0, 0, 1920, 1080}));
    EXPECT_FALSE(lcd.visible(El::im_backdrop));
    EXPECT_FALSE(lcd.visible(El::im_backdrop_logo));
    EXPECT_TRUE(lcd.visible(El::btn_game_menu_top));
    EXPECT_TRUE(lcd.visible(El::btn_game_menu_background));
    EXPECT_EQ(lcd[El::btn_game_menu_background].rect, (Rect{0, 0, 36, 32}));
    EXPECT_EQ(lcd[El::btn_game_menu_background].picture, gameMenuPicture());
    EXPECT_EQ(lcd[El::btn_game_menu_top].rect, (Rect{0, 0, 36, 32}));
}

TEST_F(SkinLoaderTest, RecordsGivePicturesPlacesAndSizes) {
    skin.writeImage("skin/face.png", test::solidImage(558, 370, Qt::gray), "png");
    writeConfig(
        "[Common]\nGameWidth=600\n"  // a repeated section is ignored
        "[Image1]\nFilename=face.png\nLeft=1\nTop=2\nWidth=558\nHeight=370\n"
        "[Image2]\nFilename=NIL\nLeft=0x10\nTop=$10\nWidth=abc\nHeight=20\n"
        "[Image3]\nFilename=missing.bmp\nLeft=5\nTop=6\nWidth=5\nHeight=5\n"
        "[Image84]\nFilename=nil\nLeft=7\nTop=8\nWidth=9\nHeight=10\n");
    const SkinOutcome out = load(false);
    ASSERT_FALSE(out.abandoned) << out.messages.join('\n').toStdString();
    EXPECT_EQ(out.clientSize, QSize(558, 370));
    ASSERT_NE(pictureOf(El::im_background), nullptr);
    EXPECT_EQ(pictureOf(El::im_background)->kind(), PictureKind::Png);
    EXPECT_EQ(lcd[El::im_background].rect, (Rect{1, 2, 558, 370}));
    // NIL in capitals names a file, which is missing: the placeholder.
    EXPECT_EQ(lcd[El::im_background_screen_top].picture, placeholderPicture());
    // 0x10 and $10 are both hexadecimal for 16. The width abc is no number and becomes 0, without
    // a message and without stopping the load.
    EXPECT_EQ(lcd[El::im_background_screen_top].rect, (Rect{16, 16, 0, 20}));
    EXPECT_EQ(lcd[El::btn_game_a_down].picture, placeholderPicture());
    EXPECT_EQ(lcd[El::btn_game_a_down].rect, (Rect{5, 6, 5, 5}));
    // Lower-case nil means no file at all, so there is no placeholder either; the place and size
    // of the record are still taken.
    EXPECT_FALSE(lcd[El::im_miss_27].picture);
    EXPECT_EQ(lcd[El::im_miss_27].rect, (Rect{7, 8, 9, 10}));
}

TEST_F(SkinLoaderTest, SkinFolderWithOrWithoutSeparatorOrBackslashes) {
    skin.writeImage("skin/face.bmp", test::solidImage(3, 3, Qt::gray), "bmp");
    QString backslashed = skin.path("skin");
    // Turns the leading separator too, so the loader has to convert the name before it can tell
    // that the path is absolute.
    backslashed.replace('/', '\\');
    for (const QString& folder : {skin.path("skin"), skin.path("skin/"), backslashed}) {
        // A new model for each spelling, so that a picture found under the previous one cannot
        // answer for this one.
        LcdModel fresh;
        skin.writeConfig(
            QStringLiteral("[Common]\nSkinDir=%1\n[Image1]\nFilename=face.bmp\n").arg(folder));
        Gfx_Load_Skin(fresh, SkinRequest{skin.configPath(), false, {1920, 1080}});
        const QtPicture* picture = qtPicture(fresh[El::im_background].picture);
        ASSERT_NE(picture, nullptr) << folder.toStdString();
        EXPECT_EQ(picture->kind(), PictureKind::Bitmap) << folder.toStdString();
    }
}

TEST_F(SkinLoaderTest, ReloadKeepsPicturesOfRecordsNowWithoutFile) {
    skin.writeImage("skin/face.png", test::solidImage(4, 4, Qt::gray), "png");
    writeConfig("[Image1]\nFilename=face.png\nWidth=4\nHeight=4\n");
    load(false);
    // Neither of the later configs names face.png, so a picture equal to this one can only have
    // stayed in the model.
    const PictureHandle first = lcd[El::im_background].picture;
    ASSERT_TRUE(first);

    // Edited meanwhile, then the full-screen option is switched: the loader reads it afresh.
    writeConfig("[Image1]\nFilename=nil\nLeft=10\nWidth=4\nHeight=4\n");
    const SkinOutcome out = load(true);
    EXPECT_EQ(lcd[El::im_background].picture, first);
    // The place follows the new text although the picture is the old one: Left 10 plus 681, and
    // the absent Top as 0 plus 355.
    EXPECT_EQ(lcd[El::im_background].rect, (Rect{10 + 681, 355, 4, 4}));
    EXPECT_EQ(out.gameOffset, QPoint(681, 355));

    // An empty Filename works like nil. The numbers are gone as well, so the kept picture ends up
    // with an empty rectangle.
    writeConfig("[Image1]\nFilename=\n");
    load(false);
    EXPECT_EQ(lcd[El::im_background].picture, first);
    EXPECT_EQ(lcd[El::im_background].rect, (Rect{0, 0, 0, 0}));
}

TEST_F(SkinLoaderTest, BadColourAbandonsTheLoad) {
    struct Case {
        bool fullscreen;
        const char* config;
        const char* message;
    };
    // Colours are read as integers, so a colour name and a number with a space inside both fail.
    // An empty value fails too, unlike an absent key, which gives the default colour.
    const Case cases[] = {
        {false, "[VideoMode]\nTranspColor=clFuchsia\n", "'clFuchsia' is not a valid integer value"},
        {false, "[VideoMode]\nTranspColor=\n", "'' is not a valid integer value"},
        {true, "[Fullscreen]\nBgColor=12 34\n", "'12 34' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        LcdModel fresh;
        skin.writeConfig(QStringLiteral("[Common]\nGameWidth=300\n") + c.config +
                         "[Image1]\nFilename=face.png\nLeft=3\nWidth=4\n");
        // Full screen, BgColor fails before the client size becomes the screen's. That is why the
        // third row expects 300 by 370 below, just like the windowed ones.
        const SkinOutcome out =
            Gfx_Load_Skin(fresh, SkinRequest{skin.configPath(), c.fullscreen, {1920, 1080}});
        EXPECT_TRUE(out.configFound) << c.config;
        EXPECT_TRUE(out.abandoned) << c.config;
        EXPECT_EQ(out.messages, QStringList{c.message});
        // What came before the colour stays, nothing after it happens.
        EXPECT_EQ(out.clientSize, QSize(300, 370)) << c.config;
        EXPECT_FALSE(out.colorKeyOn) << c.config;
        // No face.png was written in this test, so a record that had run would have left the
        // placeholder here instead of an empty handle.
        EXPECT_FALSE(fresh[El::im_background].picture) << c.config;
        EXPECT_EQ(fresh[El::im_background].rect, (Rect{})) << c.config;
        // The menu is placed before the colour is read, so it follows the full-screen option even
        // in an abandoned load.
        EXPECT_EQ(fresh.visible(El::btn_game_menu_top), c.fullscreen);
    }
}

TEST_F(SkinLoaderTest, PictureErrorsAbandonTheRestOfTheRecords) {
    skin.writeImage("skin/ok.png", test::solidImage(4, 4, Qt::gray), "png");
    skin.writeBytes("skin/face.gif", "GIF89a");
    skin.writeBytes("skin/broken.png", "\x89PNG\r\n\x1a\n garbage");
    struct Case {
        const char* file;
        QString message;
    };
    // The unknown extension has a fixed message that is compared whole. An empty message marks a
    // text that comes from a reader: there the test asks just for the file's full path at the end.
    const Case cases[] = {
        {"face.gif", "Unknown picture file extension (.gif)"},
        {"broken.png", ""},  // the reader's message, ending in the file
        {"picture.wmf", ""},
    };
    skin.writeBytes("skin/picture.wmf", "\xD7\xCD\xC6\x9A");
    for (const auto& c : cases) {
        LcdModel fresh;
        // The Left values are there as traces: 5 in the second rectangle or 6 in the third would
        // show that a record had run on after the error.
        writeConfig(QStringLiteral("[Image1]\nFilename=ok.png\nWidth=4\n"
                                   "[Image2]\nFilename=%1\nLeft=5\n"
                                   "[Image3]\nLeft=6\n")
                        .arg(c.file));
        const SkinOutcome out =
            Gfx_Load_Skin(fresh, SkinRequest{skin.configPath(), false, {1920, 1080}});
        EXPECT_TRUE(out.abandoned) << c.file;
        // Stops here unless there is exactly one message, because front() below must not be called
        // on an empty list.
        ASSERT_EQ(out.messages.size(), 1) << c.file;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(out.messages.front(), c.message);
        } else {
            EXPECT_TRUE(out.messages.front().endsWith(skin.path("skin/") + c.file))
                << out.messages.front().toStdString();
        }
        // Record 1 was done, record 2 stopped before its place, record 3 never ran.
        EXPECT_TRUE(fresh[El::im_background].picture);
        EXPECT_EQ(fresh[El::im_background].rect.width, 4);
        EXPECT_EQ(fresh[El::im_background_screen_top].rect, (Rect{}));
        EXPECT_EQ(fresh[El::btn_game_a_down].rect, (Rect{}));
        // The windowed step had finished: its colour key stands.
        EXPECT_TRUE(out.colorKeyOn);
    }
    // The same unknown extension on a file that does not exist is just a missing picture.
    LcdModel fresh;
    writeConfig("[Image1]\nFilename=nothere.gif\n");
    // The screen may stay unset: a windowed load takes its size from GameWidth and GameHeight.
    const SkinOutcome out = Gfx_Load_Skin(fresh, SkinRequest{skin.configPath(), false, {}});
    EXPECT_FALSE(out.abandoned);
    EXPECT_EQ(fresh[El::im_background].picture, placeholderPicture());
}

TEST_F(SkinLoaderTest, FullScreenBackdropStretchAndColour) {
    skin.writeImage("back/space.jpg", test::solidImage(800, 600, Qt::blue), "jpeg");
    struct Case {
        const char* stretch;
        PictureFit fit;
    };
    // $101 is 257, whose low byte is 1, so it stretches; 256 has a low byte of 0 and centres. A
    // word such as yes is no number and counts as 0, where a bad colour would have abandoned the
    // load.
    const Case cases[] = {{"1", PictureFit::Stretch},
                          {"0", PictureFit::Center},
                          {"256", PictureFit::Center},  // only the low eight bits count
                          {"$101", PictureFit::Stretch},
                          {"yes", PictureFit::Center}};
    for (const auto& c : cases) {
        LcdModel fresh;
        writeConfig(
            QStringLiteral("BackdropFile=space.jpg\nBackdropStretch=%1\nBgColor=$00332211\n")
                .arg(c.stretch));
        const SkinOutcome out =
            Gfx_Load_Skin(fresh, SkinRequest{skin.configPath(), true, {1920, 1080}});
        ASSERT_FALSE(out.abandoned) << out.messages.join('\n').toStdString();
        EXPECT_TRUE(fresh.visible(El::im_backdrop));
        EXPECT_EQ(fresh[El::im_backdrop].fit, c.fit) << c.stretch;
        EXPECT_EQ(fresh[El::im_backdrop].rect, (Rect{0, 0, 1920, 1080}));
        // The lowest byte of BgColor is red: $00332211 has red 0x11, green 0x22 and blue 0x33.
        // Reading it as RRGGBB would swap red and blue.
        EXPECT_EQ(out.windowColor, QColor(0x11, 0x22, 0x33));
        EXPECT_FALSE(out.colorKeyOn);
    }
}

TEST_F(SkinLoaderTest, LogoCornersThroughTheLoader) {
    skin.writeImage("back/logo.png", test::solidImage(100, 50, Qt::white), "png");
    struct Case {
        const char* position;
        Rect rect;
    };
    const Case cases[] = {{"", {1820, 0, 100, 50}},  // default 1
                          {"0", {0, 0, 100, 50}},    {"1", {1820, 0, 100, 50}},
                          {"2", {0, 1030, 100, 50}}, {"3", {1820, 1030, 100, 50}},
                          {"7", {0, 0, 100, 50}}};  // unchanged from its start at 0, 0
    // The rectangle takes its 100 by 50 from the picture, not from the config. An empty
    // LogoPosition falls back to the default corner at the top right, x = 1920 - 100 = 1820.
    for (const auto& c : cases) {
        LcdModel fresh;
        writeConfig(QStringLiteral("LogoFile=logo.png\nLogoPosition=%1\n").arg(c.position));
        const SkinOutcome out =
            Gfx_Load_Skin(fresh, SkinRequest{skin.configPath(), true, {1920, 1080}});
        ASSERT_FALSE(out.abandoned);
        EXPECT_TRUE(fresh.visible(El::im_backdrop_logo));
        EXPECT_EQ(fresh[El::im_backdrop_logo].rect, c.rect) << c.position;
    }
    // Position 7 after a load at 3 keeps the bottom-right place.
    writeConfig("LogoFile=logo.png\nLogoPosition=3\n");
    // Uses the fixture's model for both loads, since the place that position 7 keeps is the one
    // stored there by the load before.
    load(true);
    writeConfig("LogoFile=logo.png\nLogoPosition=7\n");
    load(true);
    EXPECT_EQ(lcd[El::im_backdrop_logo].rect, (Rect{1820, 1030, 100, 50}));
}

TEST_F(SkinLoaderTest, MissingBackdropAndLogoChangeNothing) {
    writeConfig("BackdropFile=none.png\nLogoFile=nil\nGameOffsetX=-20\nGameOffsetY=0\n");
    const SkinOutcome out = load(true);
    EXPECT_FALSE(out.abandoned);
    // A missing backdrop stays hidden, whereas a record whose file is missing shows the
    // placeholder: a placeholder here would cover the whole screen.
    EXPECT_FALSE(lcd.visible(El::im_backdrop));
    EXPECT_FALSE(lcd.visible(El::im_backdrop_logo));
    // The logo's rectangle from before the load. Without a picture there is no size to work out a
    // corner from, so LogoPosition is not applied.
    EXPECT_EQ(lcd[El::im_backdrop_logo].rect, (Rect{0, 0, 64, 64}));
    // The horizontal -20 is taken as written, while a vertical 0 asks for centring: (1080 - 370) /
    // 2 = 355.
    EXPECT_EQ(out.gameOffset, QPoint(-20, 355));
}

TEST_F(SkinLoaderTest, SwitchingBackToWindowedHidesTheFullScreenParts) {
    skin.writeImage("back/space.png", test::solidImage(8, 8, Qt::blue), "png");
    skin.writeImage("back/logo.png", test::solidImage(8, 8, Qt::white), "png");
    writeConfig("BackdropFile=space.png\nLogoFile=logo.png\n[Image1]\nLeft=1\nWidth=2\nHeight=3\n");
    load(true);
    ASSERT_TRUE(lcd.visible(El::im_backdrop));
    ASSERT_TRUE(lcd.visible(El::im_backdrop_logo));
    // The same model again, so whatever the windowed load does not reset would still be showing
    // from the full-screen one.
    const SkinOutcome out = load(false);
    EXPECT_EQ(out.clientSize, QSize(558, 370));
    EXPECT_FALSE(lcd.visible(El::im_backdrop));
    EXPECT_FALSE(lcd.visible(El::im_backdrop_logo));
    EXPECT_FALSE(lcd.visible(El::btn_game_menu_top));
    EXPECT_FALSE(lcd.visible(El::btn_game_menu_background));
    // Left is 1 again and not 1 + 681: the offset is added to the record's numbers at each load
    // and not piled onto the old rectangle.
    EXPECT_EQ(lcd[El::im_background].rect, (Rect{1, 0, 2, 3}));
    // Though hidden, the backdrop shrinks from the screen's size to the client size.
    EXPECT_EQ(lcd[El::im_backdrop].rect, (Rect{0, 0, 558, 370}));
}

TEST_F(SkinLoaderTest, NarrowScreenCentresToANegativeOffset) {
    skin.writeConfig("");
    // (500 - 558) / 2 = -29, so the face hangs over both sides of the screen. The height fits and
    // is centred as usual.
    EXPECT_EQ(load(true, {500, 1080}).gameOffset, QPoint(-29, 355));
}

TEST_F(SkinLoaderTest, HugeAndNegativeSizesAreKeptUsable) {
    skin.writeConfig(
        "[Common]\nGameWidth=-5\nGameHeight=2000000000\n"
        "[Image1]\nFilename=missing.png\nLeft=2147483647\nTop=-2147483648\n"
        "Width=2147483647\nHeight=-100\n"
        "[Image2]\nFilename=missing.png\nLeft=-10\nTop=-10\nWidth=100000000\nHeight=100000000\n");
    SkinOutcome out = load(false);
    EXPECT_EQ(out.clientSize, QSize(kMinClientSide, kMaxClientSide));
    // Places are held between -kMaxPlace and kMaxPlace, a size is at most kMaxPlace, and the
    // height of -100 becomes 0.
    EXPECT_EQ(lcd[El::im_background].rect, (Rect{kMaxPlace, -kMaxPlace, kMaxPlace, 0}));
    out = load(true);
    EXPECT_EQ(out.clientSize, QSize(1920, 1080));
    // The offset comes from the limited client size. Centring with the raw GameHeight of
    // 2000000000 would push the face about a thousand million pixels above the screen.
    EXPECT_EQ(out.gameOffset, QPoint((1920 - kMinClientSide) / 2, (1080 - kMaxClientSide) / 2));
    // A screen without usable sides passes through the same limits as a skin's size, so the window
    // still gets the smallest client size on both sides.
    out = load(true, {0, -1});
    EXPECT_EQ(out.clientSize, QSize(kMinClientSide, kMinClientSide));
}

TEST_F(SkinLoaderTest, ForgedPictureHeadersAbandonWithoutHugeAllocations) {
    skin.writeBytes("skin/huge.png", test::pngClaiming(200000, 200000));
    skin.writeBytes("back/huge.bmp", test::bmpClaiming(100000, 100000));
    const long before = test::peakVirtualKb();
    writeConfig("[Image1]\nFilename=huge.png\n");
    EXPECT_TRUE(load(false).abandoned);
    writeConfig("BackdropFile=huge.bmp\n");
    const SkinOutcome out = load(true);
    EXPECT_TRUE(out.abandoned);
    EXPECT_FALSE(lcd.visible(El::im_backdrop));
    // One limit for both loads, the reading before them being taken once. At four bytes a pixel
    // the PNG's 200000 by 200000 would need 160,000,000,000 bytes against the 1 GiB allowed here,
    // so the size must be refused before the pixels are allocated.
    EXPECT_LT(test::peakVirtualKb() - before, 1024L * 1024L);
}

// Messages of the program's own (qWarning), while alive.
class CapturedWarnings {
  public:
    CapturedWarnings() {
        // Set before the handler is installed, because a message may arrive as soon as it is in
        // place and the handler goes through this pointer.
        s_current = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                               const QString& text) { s_current->lines << text; });
    }
    ~CapturedWarnings() {
        // The reverse of the constructor's order: the old handler is put back first, so that no
        // message can reach the lambda once the pointer is null.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

  private:
    // Qt takes a plain function pointer, so the lambda cannot capture the object and finds it
    // here. This allows one object at a time: the end of a second one would clear the pointer
    // while the first one's handler is in place again.
    static inline CapturedWarnings* s_current = nullptr;
    QtMessageHandler m_previous;
};

// Pictures past the budget are not decoded and show the placeholder; the load goes on, and the
// program says so once however often the skin is loaded again.
TEST_F(SkinLoaderTest, PicturesPastTheBudgetShowThePlaceholderAndAreToldOnce) {
    for (int n = 1; n <= 4; ++n) {
        skin.writeImage(QStringLiteral("skin/p%1.png").arg(n), test::solidImage(50, 40, Qt::gray),
                        "png");
    }
    skin.writeImage("back/night.png", test::solidImage(100, 100, Qt::blue), "png");
    writeConfig(
        "BackdropFile=night.png\n[Image1]\nFilename=p1.png\n[Image2]\nFilename=p2.png\n"
        "[Image3]\nFilename=p3.png\n[Image4]\nFilename=p4.png\n[Image5]\nFilename=nil\n");
    SkinRequest request(skin.configPath(), false, {1920, 1080});
    // Each 50 by 40 picture takes 8000 bytes at four a pixel, so 16000 are used up exactly by p1
    // and p2. A picture that just reaches the budget still fits.
    request.pictureBudget = 2 * 50 * 40 * 4;  // two of the four
    CapturedWarnings warnings;
    SkinOutcome out = Gfx_Load_Skin(lcd, request);
    EXPECT_FALSE(out.abandoned);
    for (const El e : {El::im_background, El::im_background_screen_top}) {
        ASSERT_NE(pictureOf(e), nullptr);
        EXPECT_EQ(pictureOf(e)->width(), 50) << elementName(e);
    }
    for (const El e : {El::btn_game_a_down, El::btn_game_a_top}) {
        EXPECT_EQ(lcd[e].picture, placeholderPicture()) << elementName(e);
    }
    // The placeholders of records 3 and 4 add nothing to the sum: the 16000 bytes are those of the
    // two decoded pictures.
    EXPECT_EQ(heldPictureBytes(lcd), 2 * 50 * 40 * 4);

    // Loaded again, the pictures the model holds are weighed with the new ones: the same two.
    out = Gfx_Load_Skin(lcd, request);
    EXPECT_EQ(pictureOf(El::im_background)->width(), 50);
    EXPECT_EQ(lcd[El::btn_game_a_down].picture, placeholderPicture());
    // Full screen the backdrop comes first, and does not fit beside what the model holds: it
    // is left out, not drawn as a red square over the screen.
    request.fullscreen = true;
    // The backdrop would need 100 * 100 * 4 = 40000 bytes, more than the whole budget of 16000.
    out = Gfx_Load_Skin(lcd, request);
    EXPECT_FALSE(out.abandoned);
    EXPECT_FALSE(lcd.visible(El::im_backdrop));
    EXPECT_FALSE(lcd[El::im_backdrop].picture);
    EXPECT_EQ(pictureOf(El::im_background)->width(), 50);
    EXPECT_EQ(lcd[El::btn_game_a_down].picture, placeholderPicture());
    // Three loads, two warnings. The second load leaves out the same records as the first and
    // stays silent; the third also leaves out the backdrop, so its text is new and is told. The
    // budget of 16000 bytes is less than one MiB and prints as 0.
    EXPECT_EQ(warnings.lines.join(u'|').toStdString(),
              "moonrambler: the skin's pictures: past the budget of 0 MiB for their decoded "
              "size: records 3,4 show the red placeholder|"
              "moonrambler: the skin's pictures: past the budget of 0 MiB for their decoded "
              "size: records 3,4 show the red placeholder, [Fullscreen] BackdropFile shows "
              "nothing");
}

TEST_F(SkinLoaderTest, BinaryConfigReadsAsDefaults) {
    QByteArray bytes(64 * 1024, '\0');
    // The fixed seed gives the same 65536 bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (auto& b : bytes) {
        b = static_cast<char>(random.bounded(256));
    }
    skin.writeBytes("Config.ini", bytes);
    for (const bool fullscreen : {false, true}) {
        const SkinOutcome out = load(fullscreen);
        EXPECT_TRUE(out.configFound);
        EXPECT_FALSE(out.abandoned) << out.messages.join('\n').toStdString();
        // The windowed size is the default one, so nothing in the noise was taken for a GameWidth
        // or GameHeight. Full screen the size is the screen's in any case.
        EXPECT_EQ(out.clientSize, fullscreen ? QSize(1920, 1080) : QSize(558, 370));
    }
}

}  // namespace
}  // namespace mr
