#pragma once
// One fetch of the relay peer's picture on a thread of its own: the request and the JPEG
// decode both run there, so a slow peer or a picture that is costly to decode never holds the
// window. The decode fits the picture into the video size, so the window's thread only ever
// handles a picture of the size it shows. The window's thread starts a fetch at one preview
// tick and takes its outcome at a later one.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/JpegCodec.h"

class TIdHTTP;

class TRelayFetch {
 public:
  enum TOutcome { roPicture, roEmpty, roTimedOut, roFailed };

  // Starts fetching Url through Client, which this fetch has to itself until it is done;
  // pictures over MaxPixels are refused as undecodable, the others fitted into FitWidth x
  // FitHeight with their proportions (a smaller one keeps its size).
  TRelayFetch(TIdHTTP& Client, std::string Url, int64_t MaxPixels, int FitWidth, int FitHeight);
  // Stops the fetch when it still runs.
  ~TRelayFetch();
  TRelayFetch(const TRelayFetch&) = delete;
  TRelayFetch& operator=(const TRelayFetch&) = delete;

  bool Done() const { return FDone; }
  // Breaks the request off and waits for the thread; the outcome is then a failure (or what
  // the fetch had reached when it was already past the request).
  void Stop();

  // After Done: what came. Picture holds the decoded picture for roPicture; Error the cause
  // of a failure, and Status the peer's HTTP status when it refused the request (0 for a
  // failure of another kind).
  TOutcome Outcome() const { return FOutcome; }
  const TPixels24& Picture() const { return FPicture; }
  const std::string& Error() const { return FError; }
  int Status() const { return FStatus; }

 private:
  void Run(const std::string& Url);

  TIdHTTP& FClient;
  const int64_t FMaxPixels;
  const int FFitWidth;
  const int FFitHeight;
  TOutcome FOutcome = roFailed;
  TPixels24 FPicture;
  std::string FError;
  int FStatus = 0;
  std::atomic<bool> FStopping{false};
  std::atomic<bool> FDone{false};
  std::mutex FLock;
  std::condition_variable FFinished;
  std::thread FThread;
};
