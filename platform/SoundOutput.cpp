/*
 * Plays 16-bit samples on an ALSA device opened in non-blocking mode. Play writes frames as the
 * device takes them, waits in short slices when its buffer is full, and then waits for the queued
 * sound to end. Stop is looked at between these steps, so another thread can end the sound soon.
 * Errors that ALSA cannot recover from are thrown as ESoundError.
 */
#include "platform/SoundOutput.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// How long one wait for room in the device's buffer lasts, in milliseconds.
constexpr int kPlayWaitSlice = 50;
// The device's buffer, in microseconds.
constexpr unsigned kLatency = 200000;

// Guards DefaultName, which is handed out as a copy so that no caller reads it outside the lock.
std::mutex DefaultLock;
std::string DefaultName = "default";

// The sound library reports errors on the standard error as well; they reach the caller as
// exceptions instead.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::string TSoundOutput::DefaultDevice() {
  std::lock_guard lock(DefaultLock);
  return DefaultName;
}

void TSoundOutput::SetDefaultDevice(const std::string& DeviceName) {
  std::lock_guard lock(DefaultLock);
  DefaultName = DeviceName;
}

void TSoundOutput::Fail(const std::string& What, int Error) const {
  throw ESoundError(What + " sound device " + FDeviceName + ": " + snd_strerror(Error));
}

TSoundOutput::TSoundOutput(const std::string& DeviceName, int SampleRate, int Channels)
    : FDeviceName(DeviceName), FChannels(Channels) {
  static std::once_flag quiet;
  // The handler is set for the whole process, so once is enough.
  std::call_once(quiet, [] { snd_lib_error_set_handler(Quiet); });
  // Non-blocking mode makes a busy device fail at once instead of waiting, and makes a write to a
  // full buffer return -EAGAIN.
  int result = snd_pcm_open(&FPcm, DeviceName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (result < 0) {
    FPcm = nullptr;
    Fail("Can't open", result);
  }
  result = snd_pcm_set_params(FPcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                              static_cast<unsigned>(Channels), static_cast<unsigned>(SampleRate), 1,
                              kLatency);
  if (result < 0) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    snd_pcm_close(FPcm);
    FPcm = nullptr;
    Fail("Can't set up", result);
  }
}

TSoundOutput::~TSoundOutput() {
  if (FPcm) snd_pcm_close(FPcm);
}

void TSoundOutput::Play(const int16_t* Samples, int64_t Frames, const std::atomic<bool>& Stop) {
  int64_t done = 0;
  while (done < Frames && !Stop) {
    // A write may take fewer frames than offered; done counts frames, so the pointer moves by done
    // * FChannels samples.
    const snd_pcm_sframes_t written = snd_pcm_writei(FPcm, Samples + done * FChannels,
                                                     static_cast<snd_pcm_uframes_t>(Frames - done));
    if (written == -EAGAIN) {
      const int waited = snd_pcm_wait(FPcm, kPlayWaitSlice);
      if (waited < 0 && snd_pcm_recover(FPcm, waited, 1) < 0) Fail("Can't play on", waited);
    } else if (written < 0) {
      // After an underrun or a suspend this makes the device ready again; done has not moved, so
      // the same frames are written again.
      const int result = snd_pcm_recover(FPcm, static_cast<int>(written), 1);
      if (result < 0) Fail("Can't play on", result);
    } else {
      done += written;
    }
  }
  // Wait for the queued samples to sound, a slice at a time.
  while (!Stop) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(FPcm, &delay) < 0 || delay <= 0 ||
        snd_pcm_state(FPcm) != SND_PCM_STATE_RUNNING)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Discards what is still queued, so after Stop the sound ends at once instead of playing out the
  // buffer.
  snd_pcm_drop(FPcm);
}
