#pragma once
// A sound output device of the sound system, opened for 16-bit interleaved samples. Opening
// never waits for a device that is busy or missing; writing waits at most a short slice at a
// time, so a writer can be told to stop.

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/SoundClip.h"

struct _snd_pcm;

class TSoundOutput {
 public:
  // Opens the device named DeviceName for SampleRate and Channels. Raises ESoundError (naming
  // the device and the cause) when there is no such device, it is busy or refuses the format.
  TSoundOutput(const std::string& DeviceName, int SampleRate, int Channels);
  ~TSoundOutput();
  TSoundOutput(const TSoundOutput&) = delete;
  TSoundOutput& operator=(const TSoundOutput&) = delete;

  // Plays Frames frames of Samples and waits until they have sounded, or until Stop turns
  // true (then drops what is queued). Raises ESoundError when the device fails.
  void Play(const int16_t* Samples, int64_t Frames, const std::atomic<bool>& Stop);

  // The device used when none is named: the sound system's default.
  static std::string DefaultDevice();
  static void SetDefaultDevice(const std::string& DeviceName);

 private:
  [[noreturn]] void Fail(const std::string& What, int Error) const;

  std::string FDeviceName;
  int FChannels;
  _snd_pcm* FPcm = nullptr;
};
