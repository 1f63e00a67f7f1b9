#pragma once
// The three sound driver entries the user chooses from, in list order. An entry's position is the
// code stored as SoundMode; -1 means no valid choice, so the next start asks again.

#include <array>
#include <string_view>

namespace mr::sound {

inline constexpr std::array<std::string_view, 3> kDriverEntries = {
    "Microsoft DirectSound",
    "Windows MultiMedia",
    "(no sound)",
};

inline constexpr int kSoundModeDirectSound = 0;
inline constexpr int kSoundModeMultiMedia = 1;
inline constexpr int kSoundModeNone = 2;
inline constexpr int kSoundModeUnchosen = -1;

}  // namespace mr::sound
