// The floor of a sound device that is open: SDL2's audio device in the program's format and
// buffer size, its callback writing silence, nothing else. SDL2 keeps waking its audio thread
// every buffer while a device is open (paused or not), so this is what any SDL2 program pays
// while its beeps sound. Runs until it is ended.

#include <SDL.h>

#include <cstring>

namespace {

void silence(void*, Uint8* stream, int bytes) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        return 1;
    }
    SDL_PauseAudioDevice(device, 0);
    for (;;) {
        SDL_Delay(100000);
    }
}
