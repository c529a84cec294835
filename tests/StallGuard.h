#pragma once
// The end of a test whose peer stalls on purpose. The peer holds until the test is done with
// it; only an operation still waiting after Bound (a hang, or a wait for a time-out far longer
// than the test's) makes the guard release the peer, on the guard's own thread, so that the
// test ends. An operation that ended while the guard had not fired ended while the peer held.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class TStallGuard {
 public:
  TStallGuard(std::chrono::seconds Bound, std::function<void()> Release)
      : FRelease(std::move(Release)), FThread([this, Bound] { Watch(Bound); }) {}
  ~TStallGuard() { Disarm(); }
  TStallGuard(const TStallGuard&) = delete;
  TStallGuard& operator=(const TStallGuard&) = delete;

  // Ends the guard; answers whether it had to release the peer. What the release touched is
  // the test's again once this returns.
  bool Disarm() {
    {
      std::lock_guard guard(FLock);
      FDisarmed = true;
    }
    FChanged.notify_all();
    if (FThread.joinable()) FThread.join();
    return FFired;
  }

 private:
  void Watch(std::chrono::seconds Bound) {
    std::unique_lock guard(FLock);
    if (FChanged.wait_for(guard, Bound, [this] { return FDisarmed; })) return;
    FFired = true;
    FRelease();
  }

  std::function<void()> FRelease;
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FDisarmed = false;
  bool FFired = false;
  std::thread FThread;
};
