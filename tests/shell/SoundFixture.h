#pragma once
// A short sound file opened as a device, as a played motion or capture sound leaves it, and
// a look at whether its device is still open.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SoundDevice.h"

// A tenth of a second of 8-bit mono silence at 8000 Hz.
inline void WriteShortWave(const std::filesystem::path& File) {
  const std::string samples(800, '\x80');
  std::string wave = "RIFF";
  auto put = [&wave](uint32_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) wave.push_back(static_cast<char>(Value >> (8 * i)));
  };
  put(36 + samples.size(), 4);
  wave += "WAVEfmt ";
  put(16, 4);
  put(1, 2);     // integer samples
  put(1, 2);     // mono
  put(8000, 4);  // samples per second
  put(8000, 4);  // bytes per second
  put(1, 2);     // bytes per sample
  put(8, 2);     // bits per sample
  wave += "data";
  put(samples.size(), 4);
  std::ofstream(File, std::ios::binary) << wave << samples;
}

// Playing an open device either plays (on the machine's output) or fails for want of an
// output; only a closed one is unknown.
inline bool SoundDeviceOpen(TSoundDeviceID ID) {
  try {
    PlaySoundDevice(ID, nullptr);
  } catch (const ESoundError& e) {
    return std::string(e.what()).find("No sound device with the id") == std::string::npos;
  }
  return true;
}
