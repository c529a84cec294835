#pragma once
// A sound file decoded whole into 16-bit interleaved samples at its own rate, mono or stereo
// (more channels are mixed down to two). Decoding touches no sound device.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Exceptions.h"

// A sound file that cannot be read or a sound that cannot be played; the message names the
// file or device and the cause.
FW_EXCEPTION(ESoundError, Exception)

// The longest sound decoded, in seconds: the sounds played are short signals, and a long or
// hostile file must not fill the memory.
inline constexpr int kMaxSoundSeconds = 600;

struct TSoundClip {
  int SampleRate = 0;
  int Channels = 0;
  // Channels samples per frame, interleaved.
  std::vector<int16_t> Samples;

  int64_t FrameCount() const {
    return Channels ? static_cast<int64_t>(Samples.size()) / Channels : 0;
  }
};

// Decodes the first audio stream of the local file FileName (a path, never a URL). Raises
// ESoundError when the file is missing, has no audio stream, cannot be decoded or is longer
// than kMaxSoundSeconds.
TSoundClip DecodeSoundFile(const std::string& FileName);
