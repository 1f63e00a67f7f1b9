/*
 * Checks how mouse presses on the device's face become button calls. The first test covers the
 * mapping between elements, buttons and cursors; the MouseTest cases then drive HotspotMouse
 * against a recorder that logs a press as the button's name with "+" and a release with "-".
 * Comparing the whole log checks the order of calls as well as their number. The last test uses a
 * real device and looks at the picture shown instead.
 */
#include "input/hotspot_mouse.h"

#include "device_fixture.h"
#include "recording_buttons.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mr::test {
namespace {

using Calls = std::vector<std::string>;

// The mapping must hold both ways for the seven device buttons. The set element is a hotspot with
// a cursor of its own but no button, so the reverse lookup is skipped for it.
TEST(Hotspots, ElementsButtonsAndCursors) {
    struct Case {
        El element;
        std::optional<Button> button;
        Qt::CursorShape cursor;
    };
    const std::vector<Case> cases = {
        {El::btn_game_a_top, Button::GameA, Qt::PointingHandCursor},
        {El::btn_game_b_top, Button::GameB, Qt::PointingHandCursor},
        {El::btn_time_top, Button::Time, Qt::PointingHandCursor},
        {El::btn_1_nw_top, Button::NW, Qt::PointingHandCursor},
        {El::btn_2_ne_top, Button::NE, Qt::PointingHandCursor},
        {El::btn_3_sw_top, Button::SW, Qt::PointingHandCursor},
        {El::btn_4_se_top, Button::SE, Qt::PointingHandCursor},
        {El::btn_set_top, std::nullopt, Qt::WhatsThisCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(elementName(c.element));
        EXPECT_TRUE(isHotspot(c.element));
        EXPECT_EQ(hotspotButton(c.element), c.button);
        EXPECT_EQ(hotspotCursor(c.element), c.cursor);
        if (c.button) {
            EXPECT_EQ(hotspotOf(*c.button), c.element);
        }
    }
    // A button's pressed picture is not a hotspot, although its "top" element is.
    for (El other : {El::im_background, El::btn_1_nw_down, El::btn_game_menu_top}) {
        EXPECT_FALSE(isHotspot(other));
        EXPECT_EQ(hotspotButton(other), std::nullopt);
        EXPECT_EQ(hotspotCursor(other), Qt::ArrowCursor);
    }
}

class MouseTest : public ::testing::Test {
  protected:
    // Declared before the mouse, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    RecordingButtons buttons;
    HotspotMouse mouse{buttons};
};

TEST_F(MouseTest, LeftPressAndReleaseOnEachHotspot) {
    for (Button b : kAllButtons) {
        SCOPED_TRACE(buttonName(b));
        // One fixture serves the whole loop, so the log is emptied for each button.
        buttons.calls.clear();
        EXPECT_TRUE(mouse.mouseDown(hotspotOf(b), Qt::LeftButton));
        EXPECT_EQ(mouse.pressedHotspot(), hotspotOf(b));
        EXPECT_TRUE(mouse.mouseUp(Qt::LeftButton));
        const std::string name(buttonName(b));
        EXPECT_EQ(buttons.calls, (Calls{name + "+", name + "-"}));
    }
}

TEST_F(MouseTest, ReleaseReachesThePressedHotspotOnceWhereverThePointerIs) {
    mouse.mouseDown(El::btn_time_top, Qt::LeftButton);
    // The pointer has left the hotspot: the release carries no element at all.
    EXPECT_TRUE(mouse.mouseUp(Qt::LeftButton));
    // The first release used up the pending press, so a second finds nothing to release and adds
    // no call.
    EXPECT_FALSE(mouse.mouseUp(Qt::LeftButton));
    EXPECT_EQ(buttons.calls, (Calls{"Time+", "Time-"}));
}

TEST_F(MouseTest, OtherButtonsDoNothing) {
    EXPECT_FALSE(mouse.mouseDown(El::btn_game_a_top, Qt::RightButton));
    EXPECT_FALSE(mouse.mouseUp(Qt::RightButton));
    EXPECT_FALSE(mouse.mouseDown(El::btn_1_nw_top, Qt::MiddleButton));
    EXPECT_FALSE(mouse.mouseUp(Qt::MiddleButton));
    EXPECT_TRUE(buttons.calls.empty());

    // A right click during a left press leaves the left press pending.
    mouse.mouseDown(El::btn_1_nw_top, Qt::LeftButton);
    // Were the button not checked, this press would log another "NW+" or the release after it
    // would end the left press early.
    mouse.mouseDown(El::btn_1_nw_top, Qt::RightButton);
    mouse.mouseUp(Qt::RightButton);
    EXPECT_EQ(buttons.calls, (Calls{"NW+"}));
    mouse.mouseUp(Qt::LeftButton);
    EXPECT_EQ(buttons.calls, (Calls{"NW+", "NW-"}));
}

// A false result tells the caller that the press was not taken. Nothing is left pending either, so
// the release that follows is refused too.
TEST_F(MouseTest, TheSetButtonAndTheFaceAreLeftToTheWindow) {
    EXPECT_FALSE(mouse.mouseDown(El::btn_set_top, Qt::LeftButton));
    EXPECT_FALSE(mouse.mouseDown(El::im_background, Qt::LeftButton));
    EXPECT_EQ(mouse.pressedHotspot(), std::nullopt);
    EXPECT_FALSE(mouse.mouseUp(Qt::LeftButton));
    EXPECT_TRUE(buttons.calls.empty());
}

// The second press arrives while Game A is still held. It first sends "Game A-" and then "SE+", so
// no button stays down and the single release belongs to SE.
TEST_F(MouseTest, APressWhoseReleaseWasLostIsReleasedBeforeTheNext) {
    mouse.mouseDown(El::btn_game_a_top, Qt::LeftButton);
    mouse.mouseDown(El::btn_4_se_top, Qt::LeftButton);
    mouse.mouseUp(Qt::LeftButton);
    EXPECT_EQ(buttons.calls, (Calls{"Game A+", "Game A-", "SE+", "SE-"}));
}

// These handlers act on their own button without looking for a pending press: the release on SW is
// logged although only Game B went down.
TEST_F(MouseTest, TheNamedHandlersCountTheLeftButtonOnly) {
    mouse.btn_game_b_topMouseDown(Qt::RightButton);
    mouse.btn_game_b_topMouseUp(Qt::MiddleButton);
    mouse.btn_game_b_topMouseDown(Qt::LeftButton);
    mouse.btn_3_sw_topMouseUp(Qt::LeftButton);
    EXPECT_EQ(buttons.calls, (Calls{"Game B+", "SW-"}));
}

class MouseOnDevice : public DeviceFixture {};

// Runs the click through the device to the display: the "down" picture is visible only between
// press and release.
TEST_F(MouseOnDevice, AClickShowsAndHidesThePressedPicture) {
    HotspotMouse onDevice(device);
    onDevice.mouseDown(El::btn_2_ne_top, Qt::LeftButton);
    EXPECT_TRUE(lcd.visible(El::btn_2_ne_down));
    onDevice.mouseUp(Qt::LeftButton);
    EXPECT_FALSE(lcd.visible(El::btn_2_ne_down));
}

}  // namespace
}  // namespace mr::test
