#pragma once
// A game controller on SDL's own virtual-joystick driver, laid out as SDL maps virtual pads: the
// controller's buttons and axes in SDL's order. Shared by the main window's pad tests and the
// preload library that plays a pad inside the real program.

#include <SDL.h>

#include <string>

namespace mr::test {

// Plugs a pad in, its triggers at rest; its joystick, or nullptr when SDL refuses.
inline SDL_Joystick* plugVirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (joystick != nullptr) {
        // A trigger at rest is the axis' lowest value.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                   SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                   SDL_JOYSTICK_AXIS_MIN);
    }
    return joystick;
}

// Pulls the pad out (the device index to detach is looked up, as other pads shift it).
inline void unplugVirtualPad(SDL_Joystick*& joystick) {
    if (joystick == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            return;
        }
    }
}

// A button, or a trigger all the way, by SDL's name; false for a name that is neither.
inline bool setVirtualControl(SDL_Joystick* joystick, const std::string& name, bool down) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        return SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0) == 0;
    }
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return false;
    }
    return SDL_JoystickSetVirtualAxis(joystick, axis,
                                      down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN) == 0;
}

// An axis to -32768..32767 by SDL's name; false for a name that is none.
inline bool moveVirtualAxis(SDL_Joystick* joystick, const std::string& name, int value) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) {
        return false;
    }
    return SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value)) == 0;
}

}  // namespace mr::test
