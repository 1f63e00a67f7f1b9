#pragma once
// The names under which the per-user settings are stored (see SettingsStore in core/seams.h),
// each spelled here alone. They are names in users' settings files, so they never change.

#include <array>
#include <string_view>

namespace mr::setting {

inline constexpr std::string_view FullscreenMode = "FullscreenMode";
inline constexpr std::string_view SoundMode = "SoundMode";
inline constexpr std::string_view SplashScreen = "SplashScreen";
inline constexpr std::string_view Zoom = "Zoom";
inline constexpr std::string_view HiScore1 = "HiScore1";
inline constexpr std::string_view HiScore2 = "HiScore2";

// The key and the pad controls of binding 1..7 (Game A, Game B, Time, NW, NE, SW, SE).
inline constexpr std::array<std::string_view, 7> Keys = {"Key1", "Key2", "Key3", "Key4",
                                                         "Key5", "Key6", "Key7"};
inline constexpr std::array<std::string_view, 7> Pads = {"Pad1", "Pad2", "Pad3", "Pad4",
                                                         "Pad5", "Pad6", "Pad7"};

// Key1..Key7 and Pad1..Pad7 by binding number; number is 1..7.
constexpr std::string_view key(int number) { return Keys[static_cast<std::size_t>(number - 1)]; }
constexpr std::string_view pad(int number) { return Pads[static_cast<std::size_t>(number - 1)]; }

}  // namespace mr::setting
