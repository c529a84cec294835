#pragma once
// Sound files played like devices of a media control interface: a file is opened as a device
// with an id, played from the start without waiting, with a notification to the GUI thread when
// it has finished, and closed by its id. The functions belong to the GUI thread; the sound
// plays on a thread of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SoundClip.h"

using TSoundDeviceID = uint32_t;

// How a played sound ended, as its notification reports it.
enum TSoundNotify { snSuccessful, snFailure };

// One open sound file.
class TSoundDevice {
 public:
  // Decodes FileName. Raises ESoundError when it cannot be read as a sound.
  explicit TSoundDevice(const std::string& FileName);
  // Stops the sound and waits for its thread.
  ~TSoundDevice();
  TSoundDevice(const TSoundDevice&) = delete;
  TSoundDevice& operator=(const TSoundDevice&) = delete;

  const TSoundClip& Clip() const { return *FClip; }

  // Stops a sound still playing, opens the output device (TSoundOutput::DefaultDevice) and
  // starts playing from frame From (the start when 0; nothing is left past the end); returns
  // at once. Notify, when set, runs later on the GUI
  // thread: snSuccessful when the sound played to its end, snFailure when the device failed
  // on the way. A stopped or destroyed device notifies nothing. Raises ESoundError when no
  // output device can be opened; nothing plays then.
  void Play(std::function<void(TSoundNotify)> Notify, int64_t From = 0);
  // Ends the sound at once and waits for its thread; nothing when it is not playing.
  void Stop();
  bool Playing() const;

 private:
  struct TPlayback;
  std::shared_ptr<const TSoundClip> FClip;
  std::shared_ptr<TPlayback> FPlayback;
};

// Opens FileName as a sound device and answers its id (never 0). Raises ESoundError when the
// file cannot be read as a sound.
TSoundDeviceID OpenSoundDevice(const std::string& FileName);
// Plays the device ID from the start (TSoundDevice::Play). Raises ESoundError for an unknown
// id or when no output device can be opened.
void PlaySoundDevice(TSoundDeviceID ID, std::function<void(TSoundNotify)> Notify);
// Stops and closes the device ID; an id that is not open (0 among them) is ignored.
void CloseSoundDevice(TSoundDeviceID ID);
