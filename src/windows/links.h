#pragma once
// The simulator's addresses, in one place. They lie under the reserved example.org domain and are
// opened only as fixed URLs through QDesktopServices, never through a command line. The shown
// forms fit the 168-pixel link labels in bold 12-pixel Arial.

namespace mr::links {

inline constexpr const char* kWebsite = "https://moonrambler.example.org/";
// The site as the about window shows it.
inline constexpr const char* kWebsiteShown = "moonrambler.example.org";
// The simulator's own page below the site, which both web links open; the splash window shows
// this address itself.
inline constexpr const char* kSimulatorPage = "https://moonrambler.example.org/5/";
inline constexpr const char* kSimulatorPageShown = "moonrambler.example.org/5/";
inline constexpr const char* kMailAddress = "moonrambler@example.org";
inline constexpr const char* kMailto = "mailto:moonrambler@example.org";
inline constexpr const char* kDonationPage = "https://moonrambler.example.org/donate/";

}  // namespace mr::links
