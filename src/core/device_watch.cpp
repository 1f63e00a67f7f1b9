// The watch displays of modes 1, 2, 3 and 5: time of day, alarm and date.
#include "core/device.h"

namespace mr {

// blankIfZero drops a leading zero; slots that must show 0 pass false.
void Device::showWatchDigit(int slot, int value, bool blankIfZero) {
    if (blankIfZero && value == 0) {
        m_lcd.blankDigit(slot);
    } else {
        m_lcd.showDigit(slot, value);
    }
}

void Device::Timer_ClockTimer() {
    const LocalDateTime now = m_clock.now();
    int hour = now.hour;
    const int minute = now.minute;
    // Turns 24 hours into 12: 13:45 becomes 1 45 pm with slot 1 blank. Hour 0 and hour 12 both
    // arrive at 0 and are shown as 12, the first with am, the second with pm.
    if (hour >= 12) {
        hour -= 12;
        m_lcd.setVisible(El::im_panel_time_am, false);
        m_lcd.setVisible(El::im_panel_time_pm, true);
    } else {
        m_lcd.setVisible(El::im_panel_time_am, true);
        m_lcd.setVisible(El::im_panel_time_pm, false);
    }
    if (hour == 0) {
        hour = 12;
    }
    showWatchDigit(1, hour / 10, true);
    showWatchDigit(2, hour % 10, false);
    showWatchDigit(3, minute / 10, false);
    showWatchDigit(4, minute % 10, false);
    // Flipping the present state on every tick makes the colon blink.
    m_lcd.setVisible(El::im_panel_time_colon, !m_lcd.visible(El::im_panel_time_colon));
    Timer_Clock.setInterval(500);
}

void Device::Timer_DateTimer() {
    const LocalDateTime now = m_clock.now();
    // Month in slots 1 and 2, day in 3 and 4; 7 March shows 3 and 7 with both tens blank.
    showWatchDigit(1, now.month / 10, true);
    showWatchDigit(2, now.month % 10, false);
    showWatchDigit(3, now.day / 10, true);
    showWatchDigit(4, now.day % 10, false);
    m_lcd.setVisible(El::im_panel_time_colon, !m_lcd.visible(El::im_panel_time_colon));
    Timer_Date.setInterval(500);
}

// The digits were set on entering mode 3 and stay as they are.
void Device::Timer_AlarmTimer() {
    m_lcd.setVisible(El::im_panel_time_colon, !m_lcd.visible(El::im_panel_time_colon));
    Timer_Alarm.setInterval(500);
}

}  // namespace mr
