#pragma once
// The values of the "Video Source" option, the option rows of the video size, and the bound on
// the pictures the sources read.

#include <cstdint>

inline constexpr const char* kSourceCapture = "Vadoze or frame grabber";
inline constexpr const char* kSourceRelay = "Vadoze Relay";
inline constexpr const char* kSourceDesktop = "Desktop";
inline constexpr const char* kSourceDirectory = "Hard disk directory";

// The option row that holds the video size of the normal view, or of the gamer view.
inline constexpr const char* VideoSizeKey(bool Gamer) {
  return Gamer ? "Video Window Size Gamer" : "Video Window Size";
}

// The largest picture a video source or the watermark takes in, in pixels: 2^24, 48 MB in
// 24 bits. The widest picture the program makes itself is the desktop source's grab of two
// 4K screens side by side (16.6 million pixels), which a relay peer may serve; the capture
// drivers' sizes are far below. Pictures from outside over it are refused from their header.
inline constexpr int64_t kMaxVideoPixels = int64_t{1} << 24;
