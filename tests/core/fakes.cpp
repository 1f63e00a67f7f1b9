/*
 * Labels the LCD model's pictures and reads the labels back as text, so the panel can be checked
 * only after dressModel has run, which DeviceRig does in its constructor.
 */
#include "fakes.h"

#include "core/lcd/lcd_tables.h"

namespace mr::test {

void dressModel(LcdModel& lcd) {
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        lcd.setPicture(e, std::make_shared<LabelledPicture>(std::string(elementName(e))));
        // A rect already set is kept; otherwise element 3, for example, gets Rect{15, 10, 5, 5}.
        if (lcd[e].rect.isEmpty()) {
            lcd.setRect(e, Rect{static_cast<int>(i) * 5, 10, 5, 5});
        }
    }
    // Must follow the loop above, which would otherwise replace the digits with element names.
    for (int d = 0; d <= 9; ++d) {
        lcd.setPicture(NumberGlyphs(d), std::make_shared<LabelledPicture>(std::to_string(d)));
    }
}

std::string slotText(const LcdModel& lcd, int slot) {
    const auto& picture = lcd[DigitSlots(slot)].picture;
    if (!picture) {
        return "";
    }
    const auto* labelled = dynamic_cast<const LabelledPicture*>(picture.get());
    return labelled ? labelled->label : "?";
}

std::string panelText(const LcdModel& lcd) {
    std::string text;
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string digit = slotText(lcd, slot);
        text += digit.empty() ? " " : digit;
    }
    return text;
}

}  // namespace mr::test
