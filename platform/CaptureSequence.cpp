#include "platform/CaptureSequence.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// How often a waiting stream looks whether it was stopped.
constexpr auto kStopCheck = std::chrono::milliseconds(10);

}  // namespace

TCaptureSequenceThread::TCaptureSequenceThread(TCaptureWindow* Window,
                                               std::shared_ptr<TCaptureDriver> Driver,
                                               std::shared_ptr<TCaptureCallbacks> Callbacks,
                                               const TBitmapInfoHeader& Format,
                                               const TCaptureParms& Parms,
                                               std::unique_ptr<TAviSequenceWriter> Writer,
                                               std::unique_ptr<TSoundCapture> Sound)
    : TThread(true),
      FWindow(Window),
      FDriver(std::move(Driver)),
      FCallbacks(std::move(Callbacks)),
      FFormat(Format),
      FParms(Parms),
      FWriter(std::move(Writer)),
      FSound(FWriter ? std::move(Sound) : nullptr),
      FPixels(Format.biSizeImage),
      FHasFile(FWriter != nullptr) {
  Start();
}

TCaptureSequenceThread::~TCaptureSequenceThread() {
  Terminate();
  WaitFor();
}

bool TCaptureSequenceThread::WaitUntil(Clock::time_point Deadline) {
  while (!Terminated()) {
    const auto now = Clock::now();
    if (now >= Deadline) return true;
    std::this_thread::sleep_for(std::min<Clock::duration>(Deadline - now, kStopCheck));
  }
  return false;
}

bool TCaptureSequenceThread::TakeFrame(int64_t Slot, uint32_t Elapsed) {
  const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(FPixels.size()) / FFormat.biHeight;
  try {
    FDriver->ReadFrame(FPixels.data() + (FFormat.biHeight - 1) * rowBytes, -rowBytes);
  } catch (const ECaptureError& e) {
    FCallbacks->Error(FWindow, capErrorDriver, e.Message);
    return false;
  }
  if (Terminated()) return false;
  TVideoHeader header{FPixels.data(), static_cast<uint32_t>(FPixels.size()),
                      static_cast<uint32_t>(FPixels.size()), Elapsed};
  try {
    FCallbacks->VideoStream(FWindow, &header);
  } catch (const std::exception& e) {
    FCallbacks->Error(FWindow, capErrorCallback, e.what());
  }
  ++FFrames;
  if (!FWriter) return true;
  try {
    StoreSound();
    FWriter->WriteFrame(FPixels.data(), Slot);
  } catch (const ECaptureError& e) {
    FCallbacks->Error(FWindow, capErrorFile, e.Message);
    return false;
  }
  return true;
}

void TCaptureSequenceThread::StoreSound() {
  if (!FSound) return;
  // Asked first: a device that has failed has handed over all it recorded.
  const bool lost = !FSound->ErrorText().empty();
  FSamples.clear();
  FSound->TakeInto(FSamples);
  FWriter->WriteSound(FSamples.data(), FSamples.size());
  // The track goes on as silence beside the frames that still come.
  if (lost) FWriter->FillSoundToLastFrame();
}

// A frame that came back late (the callback waited on a busy GUI thread) leaves the slots of
// its wait without pictures; when it came back past the time limit, the movie would end with
// it, short of its length. It is shown through the slots left, as wherever a slot is skipped.
void TCaptureSequenceThread::FillToTimeLimit(int64_t Slots) {
  if (!FWriter) return;
  try {
    FWriter->ShowLastFrameUntil(Slots);
  } catch (const ECaptureError& e) {
    FCallbacks->Error(FWindow, capErrorFile, e.Message);
  }
}

void TCaptureSequenceThread::FinishFile() {
  if (!FWriter) return;
  try {
    if (FSound) {
      FSound->Stop();
      FSoundLostText = FSound->ErrorText();
    }
    StoreSound();
    FWriter->Finish();
  } catch (const ECaptureError& e) {
    FCallbacks->Error(FWindow, capErrorFile, e.Message);
  }
  FWriter.reset();
}

void TCaptureSequenceThread::Execute() {
  const auto period =
      std::chrono::microseconds(std::max<uint32_t>(FParms.dwRequestMicroSecPerFrame, 1));
  const int64_t slots =
      FParms.fLimitEnabled
          ? (int64_t{FParms.wTimeLimit} * 1000000 + period.count() - 1) / period.count()
          : std::numeric_limits<int64_t>::max();
  if (FSound) FSound->Start();
  const auto start = Clock::now();
  int64_t slot = 0;
  for (; slot < slots && WaitUntil(start + slot * period);) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    if (!TakeFrame(slot, static_cast<uint32_t>(elapsed.count()))) break;
    // The next slot whose time has not passed yet, or the one running now.
    slot = std::max<int64_t>(slot + 1, (Clock::now() - start) / period);
  }
  if (slot >= slots) FillToTimeLimit(slots);
  FinishFile();
  FCallbacks->Status(FWindow, capStatusCaptureEnd, "Capture ended");
}
