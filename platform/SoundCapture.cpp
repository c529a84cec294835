#include "platform/SoundCapture.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for samples lasts, in milliseconds, so that Stop is heard soon.
constexpr int kRecordWaitSlice = 50;
// The device's buffer, in microseconds: room for the samples of a stall of the thread.
constexpr unsigned kRecordLatency = 500000;
// Samples read at most at a time: a twentieth of a second at the highest rate used.
constexpr int64_t kReadChunk = 2400;

std::mutex CaptureDefaultLock;
std::string CaptureDefaultName = "default";

// The sound library reports errors on the standard error as well; they reach the owner as
// exceptions and error texts instead.
void QuietCapture(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::string TSoundCapture::DefaultDevice() {
  std::lock_guard lock(CaptureDefaultLock);
  return CaptureDefaultName;
}

void TSoundCapture::SetDefaultDevice(const std::string& DeviceName) {
  std::lock_guard lock(CaptureDefaultLock);
  CaptureDefaultName = DeviceName;
}

TSoundCapture::TSoundCapture(const std::string& DeviceName, int SampleRate)
    : FDeviceName(DeviceName), FSampleRate(SampleRate), FBuffer(kReadChunk) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(QuietCapture); });
  int result = snd_pcm_open(&FPcm, DeviceName.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  const char* what = "Can't open";
  if (result >= 0) {
    what = "Can't set up";
    result = snd_pcm_set_params(FPcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                static_cast<unsigned>(SampleRate), 1, kRecordLatency);
    if (result < 0) snd_pcm_close(FPcm);
  }
  if (result < 0) {
    FPcm = nullptr;
    throw ESoundError(std::string(what) + " sound capture device " + DeviceName + ": " +
                      snd_strerror(result));
  }
}

TSoundCapture::~TSoundCapture() {
  Stop();
  snd_pcm_close(FPcm);
}

void TSoundCapture::Start() {
  if (FThread.joinable() || FStop) return;
  FThread = std::thread([this] { Record(); });
}

void TSoundCapture::Stop() {
  FStop = true;
  if (FThread.joinable()) FThread.join();
}

void TSoundCapture::TakeInto(std::vector<int16_t>& Samples) {
  std::lock_guard lock(FLock);
  Samples.insert(Samples.end(), FRecorded.begin(), FRecorded.end());
  FRecorded.clear();
}

std::string TSoundCapture::ErrorText() const {
  std::lock_guard lock(FLock);
  return FErrorText;
}

void TSoundCapture::Record() {
  snd_pcm_start(FPcm);
  const auto start = Clock::now();
  int64_t read = 0;
  while (!FStop) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const int64_t due = elapsed.count() * FSampleRate / 1000000 - read;
    if (due <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    const snd_pcm_sframes_t got = snd_pcm_readi(
        FPcm, FBuffer.data(), static_cast<snd_pcm_uframes_t>(std::min(due, kReadChunk)));
    int failure = 0;
    if (got == -EAGAIN) {
      const int waited = snd_pcm_wait(FPcm, kRecordWaitSlice);
      if (waited < 0) failure = snd_pcm_recover(FPcm, waited, 1);
    } else if (got < 0) {
      // An overrun loses what the device could not keep; the recording goes on.
      failure = snd_pcm_recover(FPcm, static_cast<int>(got), 1);
    } else {
      std::lock_guard lock(FLock);
      FRecorded.insert(FRecorded.end(), FBuffer.begin(), FBuffer.begin() + got);
      read += got;
    }
    if (failure < 0) {
      std::lock_guard lock(FLock);
      FErrorText =
          "Can't record from sound capture device " + FDeviceName + ": " + snd_strerror(failure);
      return;
    }
  }
}
