#pragma once
// The simulator's addresses, in one place. They lie under the reserved example.org domain and are
// opened only as fixed URLs through QDesktopServices, never through a command line.

namespace mr::links {

inline constexpr const char* kWebsite = "https://moonrambler.example.org/";
// The page the splash window's web link opens: the simulator's own page below the site.
inline constexpr const char* kSimulatorPage = "https://moonrambler.example.org/simulator/";
inline constexpr const char* kWebsiteShown = "moonrambler.example.org";
inline constexpr const char* kMailAddress = "team@moonrambler.example.org";
inline constexpr const char* kMailto = "mailto:team@moonrambler.example.org";
inline constexpr const char* kDonationPage = "https://moonrambler.example.org/donate/";

}  // namespace mr::links
