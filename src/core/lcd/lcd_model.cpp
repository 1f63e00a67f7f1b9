/*
 * Keeps the state of every LCD element and reports each visible change to one observer. The
 * setters share a pattern: return if the value is the present one, store it, then call changed,
 * which passes the element's rectangle on. Digits are shown by handing the picture of a number
 * element to a slot element, so they take the same path through setPicture.
 */
#include "core/lcd/lcd_model.h"

#include "core/lcd/lcd_tables.h"

namespace mr {

namespace {

// The pose overlays have no skin record; they keep the places the window gives them.
struct FixedPlace {
    El element;
    Rect rect;
};
// Each rectangle is left, top, width, height. Elements not listed keep an empty one until setRect
// is called, and changed reports nothing for them.
constexpr std::array<FixedPlace, 11> kFixedPlaces = {{
    {El::im_hero_14_down, {236, 145, 24, 12}},
    {El::im_hero_14_up, {247, 128, 12, 26}},
    {El::im_hero_17_down, {312, 149, 21, 10}},
    {El::im_hero_17_up, {309, 129, 15, 18}},
    {El::im_hero_24_down, {226, 214, 22, 13}},
    {El::im_hero_24_up, {225, 197, 16, 18}},
    {El::im_hero_27_down, {327, 215, 23, 12}},
    {El::im_hero_27_up, {335, 201, 16, 17}},
    {El::im_backdrop_logo, {0, 0, 64, 64}},
    {El::btn_game_menu_background, {0, 0, 36, 32}},
    {El::btn_game_menu_top, {0, 0, 36, 32}},
}};

}  // namespace

// Writes the fields directly, as no observer can be set yet.
LcdModel::LcdModel() {
    for (std::size_t i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<El>(i);
        m_elements[i].visible = initiallyVisible(e);
        m_elements[i].transparent = initiallyTransparent(e);
    }
    for (const auto& place : kFixedPlaces) {
        m_elements[index(place.element)].rect = place.rect;
    }
}

void LcdModel::changed(El e, const ImageElement& element) {
    if (m_observer && !element.rect.isEmpty()) {
        m_observer(e, element.rect);
    }
}

void LcdModel::setVisible(El e, bool visible) {
    auto& element = m_elements[index(e)];
    if (element.visible == visible) {
        return;
    }
    // Stored before the report, so an observer that reads the model sees the new state. An element
    // without a picture has no look to change and isn't reported.
    element.visible = visible;
    if (element.picture) {
        changed(e, element);
    }
}

void LcdModel::setPicture(El e, PictureHandle picture) {
    auto& element = m_elements[index(e)];
    // Compares the handles, not the pixels: an equal picture in another object counts as a change.
    if (element.picture == picture) {
        return;
    }
    element.picture = std::move(picture);
    if (element.visible) {
        changed(e, element);
    }
}

void LcdModel::setRect(El e, const Rect& rect) {
    auto& element = m_elements[index(e)];
    if (element.rect == rect) {
        return;
    }
    // Must come before the new rectangle is stored, as changed reads the one in the element;
    // without it the old place would never be repainted.
    if (element.visible) {
        changed(e, element);
    }
    element.rect = rect;
    if (element.visible) {
        changed(e, element);
    }
}

void LcdModel::setTransparent(El e, bool transparent) {
    auto& element = m_elements[index(e)];
    if (element.transparent == transparent) {
        return;
    }
    element.transparent = transparent;
    if (element.visible) {
        changed(e, element);
    }
}

void LcdModel::setFit(El e, PictureFit fit) {
    auto& element = m_elements[index(e)];
    if (element.fit == fit) {
        return;
    }
    element.fit = fit;
    if (element.visible) {
        changed(e, element);
    }
}

// Only the shared handle is copied. If the number element has no picture yet, the slot becomes
// empty and doesn't pick one up later.
void LcdModel::showDigit(int slot, int digit) {
    setPicture(DigitSlots(slot), m_elements[index(NumberGlyphs(digit))].picture);
}

// The null handle removes the digit, and a visible slot is reported so that its place is
// repainted.
void LcdModel::blankDigit(int slot) { setPicture(DigitSlots(slot), nullptr); }

}  // namespace mr
