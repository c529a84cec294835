#pragma once
// The JPEG of the current-frame picture, shared by everyone who sends or stores it: the
// picture server, the save and upload cycles and e-mail. The bytes of published picture N at
// quality Q are made once, by the first consumer that asks, and handed to every later one;
// a consumer of the same picture that asks meanwhile waits for them.
//
// The pixels are copied under the consumer's hold and encoded after it, so a slow encoding
// never keeps the compositor from publishing the next frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "pipeline/core/CurrentFrame.h"

class TFrameEncoder {
 public:
  explicit TFrameEncoder(TCurrentFrame& Frame) : FFrame(Frame) {}
  TFrameEncoder(const TFrameEncoder&) = delete;
  TFrameEncoder& operator=(const TFrameEncoder&) = delete;
  // Waits for a preparation still running.
  ~TFrameEncoder();

  // Readies the JPEG encoding for pictures of Width x Height on a helper thread, once for each
  // size, so that the first picture asked for does not pay for loading the library's code and
  // making its output buffer. GUI thread.
  void Prepare(int Width, int Height);

  // The picture as the bytes of a JPEG file at Quality (taken into 1..100), read under a hold
  // of Kind; nullptr for an empty picture. Copied is set once the pixels were taken, or the
  // bytes of that picture were at hand: a failure before that raises with Copied false, a
  // failed encoding raises with Copied true. Any thread.
  std::shared_ptr<const std::string> Jpeg(TFrameConsumer Kind, int Quality, bool& Copied);
  std::shared_ptr<const std::string> Jpeg(TFrameConsumer Kind, int Quality);

  // The JPEG encodings made so far.
  uint64_t Encodings() const { return FEncodings; }

 private:
  TCurrentFrame& FFrame;
  std::mutex FLock;
  uint64_t FSerial = 0;
  int FQuality = -1;
  std::shared_ptr<const std::string> FBytes;
  std::atomic<uint64_t> FEncodings{0};
  std::thread FPreparing;
  int FPreparedWidth = 0;
  int FPreparedHeight = 0;
};
