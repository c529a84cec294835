#pragma once
// The thread of one streaming capture. It takes a frame from the driver at each time slot of
// the requested frame rate (a slot the thread cannot take in time is skipped), hands it to the
// video-stream callback, stores what the callback left in the frame into the movie file when
// there is one, and ends when terminated, at the time limit or on the first driver or file
// error. A movie that reaches its time limit lasts it, however late its last frame came.
// Errors and the end of the capture are reported through the callbacks, on this thread.
// A movie with sound records it from the start of the first slot to the end of the capture,
// and hands it to the movie file with each frame. When the sound device fails meanwhile, the
// rest of the movie's sound track is silence, and SoundLostText says why.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/Thread.h"
#include "platform/AviSequenceWriter.h"
#include "platform/CaptureCallbacks.h"
#include "platform/CaptureDriver.h"
#include "platform/SoundCapture.h"

class TCaptureSequenceThread : public TThread {
  FW_CLASS(TCaptureSequenceThread, TThread)
 public:
  // Starts at once. Writer may be none (a stream without a file), and Sound none (a movie
  // without sound); Sound goes only with a Writer that has a sound stream.
  TCaptureSequenceThread(TCaptureWindow* Window, std::shared_ptr<TCaptureDriver> Driver,
                         std::shared_ptr<TCaptureCallbacks> Callbacks,
                         const TBitmapInfoHeader& Format, const TCaptureParms& Parms,
                         std::unique_ptr<TAviSequenceWriter> Writer,
                         std::unique_ptr<TSoundCapture> Sound = nullptr);
  ~TCaptureSequenceThread() override;

  // Frames handed to the video-stream callback so far.
  uint32_t FramesDelivered() const { return FFrames; }
  // The stream stores its frames into a movie file.
  bool HasFile() const { return FHasFile; }
  // Why the movie's sound ended before the stream did; empty when it did not. Read only once
  // the stream has finished.
  const std::string& SoundLostText() const { return FSoundLostText; }

 protected:
  void Execute() override;

 private:
  // Sleeps until Deadline; false when terminated meanwhile.
  bool WaitUntil(std::chrono::steady_clock::time_point Deadline);
  // One frame of slot Slot, Elapsed milliseconds into the capture; false ends the capture.
  bool TakeFrame(int64_t Slot, uint32_t Elapsed);
  // Hands the sound recorded so far to the movie file.
  void StoreSound();
  // Makes a movie that reached its time limit last Slots slots.
  void FillToTimeLimit(int64_t Slots);
  void FinishFile();

  TCaptureWindow* FWindow;
  std::shared_ptr<TCaptureDriver> FDriver;
  std::shared_ptr<TCaptureCallbacks> FCallbacks;
  TBitmapInfoHeader FFormat;
  TCaptureParms FParms;
  std::unique_ptr<TAviSequenceWriter> FWriter;
  std::unique_ptr<TSoundCapture> FSound;
  std::vector<int16_t> FSamples;
  std::vector<uint8_t> FPixels;
  std::atomic<uint32_t> FFrames{0};
  const bool FHasFile;
  std::string FSoundLostText;
};
