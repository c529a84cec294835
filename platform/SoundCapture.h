#pragma once
// Sound recorded from a capture device of the sound system, as 16-bit mono samples, on a
// thread of its own. The owner opens the device (learning at once when it cannot be had),
// starts the recording, takes the samples as they come and stops it.
//
// The thread never runs ahead of the clock: a device that hands out samples faster than its
// rate (a file read through the sound system's file plugin does) is read at the rate, so the
// sound keeps time with a picture recorded beside it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SoundClip.h"

struct _snd_pcm;

class TSoundCapture {
 public:
  // Opens the capture device DeviceName for SampleRate samples a second. Never waits for a
  // busy device. Raises ESoundError (naming the device and the cause) when there is no such
  // device, it is busy, the rights are missing or it refuses the format.
  TSoundCapture(const std::string& DeviceName, int SampleRate);
  // Stops the recording.
  ~TSoundCapture();
  TSoundCapture(const TSoundCapture&) = delete;
  TSoundCapture& operator=(const TSoundCapture&) = delete;

  int SampleRate() const { return FSampleRate; }

  // Starts recording on the thread; once only.
  void Start();
  // Ends the recording and waits for the thread; the samples recorded stay to be taken.
  void Stop();
  // Moves the samples recorded since the last call to the end of Samples.
  void TakeInto(std::vector<int16_t>& Samples);
  // Why the recording ended before Stop; empty when it did not.
  std::string ErrorText() const;

  // The device used when none is named: the sound system's default.
  static std::string DefaultDevice();
  static void SetDefaultDevice(const std::string& DeviceName);

 private:
  void Record();

  std::string FDeviceName;
  int FSampleRate;
  _snd_pcm* FPcm = nullptr;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  mutable std::mutex FLock;
  std::vector<int16_t> FRecorded;
  std::string FErrorText;
  std::vector<int16_t> FBuffer;
};
