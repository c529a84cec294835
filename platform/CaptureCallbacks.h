#pragma once
// The callbacks a capture window calls, shared with its streaming thread: a callback changed
// while a stream runs takes effect from the stream's next frame.

#include <functional>
#include <mutex>
#include <string>

#include "platform/CaptureTypes.h"

class TCaptureWindow;

// Called with each delivered frame (a grabbed frame, or a frame of a stream).
using TCaptureFrameCallback = std::function<void(TCaptureWindow* Window, TVideoHeader* Header)>;
// Called with an error or a status report: its id and its text.
using TCaptureTextCallback =
    std::function<void(TCaptureWindow* Window, int Id, const std::string& Text)>;

// Ids of error reports.
enum : int {
  capErrorNotConnected = 1,
  capErrorDriver = 2,
  capErrorFormat = 3,
  capErrorBusy = 4,
  capErrorFile = 5,
  capErrorCallback = 6,
  capErrorNoFrame = 7,
};
// Ids of status reports.
enum : int {
  capStatusCaptureStart = 1,
  capStatusCaptureEnd = 2,
};

class TCaptureCallbacks {
 public:
  void SetFrame(TCaptureFrameCallback Callback) { Set(FFrame, std::move(Callback)); }
  void SetVideoStream(TCaptureFrameCallback Callback) { Set(FVideoStream, std::move(Callback)); }
  void SetError(TCaptureTextCallback Callback) { Set(FError, std::move(Callback)); }
  void SetStatus(TCaptureTextCallback Callback) { Set(FStatus, std::move(Callback)); }

  // Each calls the callback when one is set; the lock is not held during the call.
  void Frame(TCaptureWindow* Window, TVideoHeader* Header) { Get(FFrame)(Window, Header); }
  void VideoStream(TCaptureWindow* Window, TVideoHeader* Header) {
    Get(FVideoStream)(Window, Header);
  }
  void Error(TCaptureWindow* Window, int Id, const std::string& Text) {
    Get(FError)(Window, Id, Text);
  }
  void Status(TCaptureWindow* Window, int Id, const std::string& Text) {
    Get(FStatus)(Window, Id, Text);
  }

 private:
  template <class T>
  void Set(T& Slot, T Callback) {
    std::lock_guard<std::mutex> guard(FLock);
    Slot = std::move(Callback);
  }
  // A copy that does nothing when unset.
  template <class T>
  T Get(const T& Slot) {
    std::lock_guard<std::mutex> guard(FLock);
    if (Slot) return Slot;
    return [](auto&&...) {};
  }

  std::mutex FLock;
  TCaptureFrameCallback FFrame;
  TCaptureFrameCallback FVideoStream;
  TCaptureTextCallback FError;
  TCaptureTextCallback FStatus;
};
