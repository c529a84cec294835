#pragma once
// The values of the "Video Source" option.

inline constexpr const char* kSourceCapture = "Vadoze or frame grabber";
inline constexpr const char* kSourceRelay = "Vadoze Relay";
inline constexpr const char* kSourceDesktop = "Desktop";
inline constexpr const char* kSourceDirectory = "Hard disk directory";
