/*
 * Polls SDL for game-controller events on a timer and hands presses, releases and axis moves to
 * the router, each with its pad's instance number. start() only arms the timer; the first tick
 * brings up SDL's controller subsystem and moves the state from Idle to Running or Failed. Each
 * running tick empties the controller events from the queue, keeps the map of open pads up to date
 * and sets the timer's pace again.
 */
#include "input/pad_reader.h"

#include "sdl/sdl_runtime.h"

#include <map>

namespace mr {

// The open controllers by their joystick instance number, which SDL's events carry.
struct PadReader::Pads {
    std::map<SDL_JoystickID, SDL_GameController*> open;

    ~Pads() {
        for (auto& [id, controller] : open) {
            sdl::api()->GameControllerClose(controller);
        }
    }
};

PadReader::PadReader(TimerDriver& timers, PadRouter& router)
    : m_router(router), m_pump(timers, "Pad_Pump"), m_pads(std::make_unique<Pads>()) {
    m_pump.setHandler([this] { pump(); });
}

PadReader::~PadReader() {
    m_pump.setEnabled(false);
    const bool running = m_state == State::Running;
    // The controllers are closed while their subsystem is still up, so this must come before
    // QuitSubSystem().
    m_pads.reset();
    // Reference counted: the sound layer's own audio subsystem stays as it is. Running means
    // SDL is loaded.
    if (running) {
        sdl::api()->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void PadReader::start() {
    // A second call changes nothing, and after a failure the state is no longer Idle, so SDL is
    // not tried again.
    if (m_state != State::Idle || m_pump.enabled()) {
        return;
    }
    m_pump.setInterval(1);
    m_pump.setEnabled(true);
}

int PadReader::padCount() const { return static_cast<int>(m_pads->open.size()); }

void PadReader::pumpNow() {
    // The test matters because pump() in the Idle state would initialise SDL.
    if (m_state == State::Running) {
        pump();
    }
}

void PadReader::actingChanged() {
    if (m_state == State::Running) {
        pace();
    }
}

void PadReader::pace() {
    // The read interval is used only when a pad is open and the router is active; otherwise the
    // timer runs just to notice changes.
    const bool reading = !m_pads->open.empty() && m_router.active();
    m_pump.setInterval(reading ? kReadInterval : kSearchInterval);
}

void PadReader::pump() {
    const sdl::Api* sdl = sdl::api();
    if (m_state == State::Idle) {
        if (sdl == nullptr || sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            m_state = State::Failed;
            m_pump.setEnabled(false);
            return;
        }
        m_state = State::Running;
    }
    sdl->PumpEvents();
    // Only the controllers' own events are taken: whatever else SDL queues (its audio devices)
    // stays for whoever reads it.
    SDL_Event events[32];
    // Events are fetched in batches of up to 32 until none are left; a negative count, SDL's error
    // result, ends the loop too.
    int count = 0;
    while ((count = sdl->PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                                    SDL_FINGERDOWN - 1)) > 0) {
        for (int i = 0; i < count; ++i) {
            const SDL_Event& e = events[i];
            switch (e.type) {
                case SDL_CONTROLLERDEVICEADDED: {
                    // A pad that cannot be opened is passed over.
                    SDL_GameController* controller = sdl->GameControllerOpen(e.cdevice.which);
                    if (controller == nullptr) {
                        break;
                    }
                    // An ADDED event carries a device index, whereas the later events carry the
                    // instance number, so the map's key has to be asked for here.
                    const SDL_JoystickID id =
                        sdl->JoystickInstanceID(sdl->GameControllerGetJoystick(controller));
                    if (!m_pads->open.emplace(id, controller).second) {
                        sdl->GameControllerClose(controller);  // announced twice
                    }
                    break;
                }
                case SDL_CONTROLLERDEVICEREMOVED: {
                    const auto it = m_pads->open.find(e.cdevice.which);
                    if (it != m_pads->open.end()) {
                        sdl->GameControllerClose(it->second);
                        m_pads->open.erase(it);
                    }
                    // The router is told even when the pad was not in the map.
                    m_router.removePad(e.cdevice.which);
                    break;
                }
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    // Button numbers past the table are dropped: cast to PadControl, 21 would pass
                    // for LeftXMinus.
                    if (e.cbutton.button < kPadButtonCount) {
                        const PadControl control = padButton(e.cbutton.button);
                        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                            m_router.press(e.cbutton.which, control);
                        } else {
                            m_router.release(e.cbutton.which, control);
                        }
                    }
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (e.caxis.axis < kPadAxisCount) {
                        m_router.moveAxis(e.caxis.which, static_cast<PadAxis>(e.caxis.axis),
                                          e.caxis.value);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    // The joysticks' raw events, from which SDL made the controllers' ones, would only pile up.
    sdl->FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERAXISMOTION - 1);
    // Pads may have come or gone during this tick, so the interval is chosen anew.
    pace();
}

}  // namespace mr
