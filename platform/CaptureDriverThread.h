#pragma once
// The thread that makes every call into one connected capture driver, so that the GUI thread
// can wait for an answer with a bound of its own instead of hanging with a stalled device.
// One call runs at a time (a driver is used by one thread at a time). A call that outlives
// the wait keeps running; its result is taken by a later wait. Released, the thread ends by
// itself when its call returns, and owns the driver and whatever the call uses until then.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "platform/CaptureDriver.h"

class TCaptureDriverThread {
 public:
  using TCall = std::function<void(TCaptureDriver& Driver)>;

  explicit TCaptureDriverThread(std::shared_ptr<TCaptureDriver> Driver);
  // Release(0) when not released yet.
  ~TCaptureDriverThread();
  TCaptureDriverThread(const TCaptureDriverThread&) = delete;
  TCaptureDriverThread& operator=(const TCaptureDriverThread&) = delete;

  // Starts Call; false while an earlier call still runs.
  bool Post(TCall Call);
  // True once no call runs (the last one has returned), false after Limit without that.
  bool WaitIdle(std::chrono::milliseconds Limit);
  // Waits within Limit for the running call, then runs Call and waits for it within what is
  // left of Limit. False when the limit passed first (Call may then still run or be started).
  bool RunWithin(TCall Call, std::chrono::milliseconds Limit);
  // What the last finished call raised, once; none when it returned.
  std::exception_ptr TakeError();

  // Lets the thread end: waits at most Limit for a running call, and leaves the thread to end
  // on its own after that.
  void Release(std::chrono::milliseconds Limit);

 private:
  struct TState;
  static void Run(std::shared_ptr<TState> State);

  std::shared_ptr<TState> FState;
  std::thread FThread;
};
