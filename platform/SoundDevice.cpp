/*
 * Plays decoded sound files on threads of their own and keeps the open ones in a table by id. Each
 * Play stops the sound before it, opens the output on the calling thread and hands clip, output
 * and a new TPlayback to the new thread. That thread reports its end through Done and queues the
 * notification to the GUI thread.
 */
#include "platform/SoundDevice.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "framework/Thread.h"
#include "platform/SoundOutput.h"

// Shared by the device, its thread and the queued notification, so it lives until the last of them
// is done with it. Each Play makes a new one, so Stop set for an old sound keeps silencing that
// sound's late notification.
struct TSoundDevice::TPlayback {
  std::atomic<bool> Stop{false};
  std::atomic<bool> Done{false};
  std::thread Thread;
};

TSoundDevice::TSoundDevice(const std::string& FileName)
    : FClip(std::make_shared<const TSoundClip>(DecodeSoundFile(FileName))) {}

TSoundDevice::~TSoundDevice() { Stop(); }

bool TSoundDevice::Playing() const { return FPlayback && !FPlayback->Done; }

void TSoundDevice::Stop() {
  if (!FPlayback) return;
  FPlayback->Stop = true;
  FPlayback->Thread.join();
  FPlayback.reset();
}

void TSoundDevice::Play(std::function<void(TSoundNotify)> Notify, int64_t From) {
  Stop();
  From = std::clamp<int64_t>(From, 0, FClip->FrameCount());
  // Opened here, so that a missing device is reported to the caller at once.
  auto output = std::make_shared<TSoundOutput>(TSoundOutput::DefaultDevice(), FClip->SampleRate,
                                               FClip->Channels);
  auto playback = std::make_shared<TPlayback>();
  playback->Thread = std::thread(
      [clip = FClip, output, state = playback, notify = std::move(Notify), From]() mutable {
        TSoundNotify result = snSuccessful;
        try {
          // From counts frames and the pointer counts samples: frame 100 of a stereo clip begins
          // at sample 200.
          output->Play(clip->Samples.data() + From * clip->Channels, clip->FrameCount() - From,
                       state->Stop);
        } catch (const ESoundError&) {
          result = snFailure;
        }
        // The output is closed before Done is set, so once Playing turns false this sound no
        // longer holds the device.
        output.reset();
        state->Done = true;
        // Checked again on the GUI thread: a Stop there after this point still silences it.
        if (notify && !state->Stop)
          TThread::Queue(nullptr, [notify = std::move(notify), result, state] {
            if (!state->Stop) notify(result);
          });
      });
  FPlayback = std::move(playback);
}

namespace {

std::map<TSoundDeviceID, std::unique_ptr<TSoundDevice>>& Devices() {
  static std::map<TSoundDeviceID, std::unique_ptr<TSoundDevice>> devices;
  return devices;
}

TSoundDeviceID LastID = 0;

}  // namespace

TSoundDeviceID OpenSoundDevice(const std::string& FileName) {
  // Decoding comes first, so a file that fails uses up no id and leaves no entry.
  auto device = std::make_unique<TSoundDevice>(FileName);
  // After 4294967295 the counter wraps to 0, which is no valid id, and goes on to 1.
  if (++LastID == 0) ++LastID;
  Devices()[LastID] = std::move(device);
  return LastID;
}

void PlaySoundDevice(TSoundDeviceID ID, std::function<void(TSoundNotify)> Notify) {
  const auto found = Devices().find(ID);
  if (found == Devices().end())
    throw ESoundError("No sound device with the id " + std::to_string(ID) + " is open");
  found->second->Play(std::move(Notify));
}

// Erasing destroys the device, whose destructor stops the sound and joins its thread.
void CloseSoundDevice(TSoundDeviceID ID) { Devices().erase(ID); }
