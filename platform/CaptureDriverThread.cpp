/*
 * Hands calls to one worker thread through a single slot, Call, guarded by a lock and announced by
 * one condition variable. Post and RunWithin fill the slot, Run empties it when the call has
 * ended, and waiters take an empty slot as idle. The state is shared, so a thread left behind by
 * Release still has it.
 */
#include "platform/CaptureDriverThread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

struct TCaptureDriverThread::TState {
  explicit TState(std::shared_ptr<TCaptureDriver> ADriver) : Driver(std::move(ADriver)) {}

  std::shared_ptr<TCaptureDriver> Driver;
  std::mutex Lock;
  std::condition_variable Changed;
  TCall Call;  // set while a call waits or runs
  std::exception_ptr Error;
  bool Released = false;
  bool Ended = false;
};

TCaptureDriverThread::TCaptureDriverThread(std::shared_ptr<TCaptureDriver> Driver)
    : FState(std::make_shared<TState>(std::move(Driver))), FThread(Run, FState) {}

TCaptureDriverThread::~TCaptureDriverThread() { Release(std::chrono::milliseconds(0)); }

void TCaptureDriverThread::Run(std::shared_ptr<TState> State) {
  std::unique_lock<std::mutex> guard(State->Lock);
  for (;;) {
    State->Changed.wait(guard, [&] { return State->Released || State->Call; });
    // Looked at before Call, so a call posted but not yet begun at release is dropped.
    if (State->Released) break;
    // Copied, not moved: Call must stay set while it runs, or Post would accept a second one.
    TCall call = State->Call;
    guard.unlock();
    std::exception_ptr error;
    try {
      call(*State->Driver);
    } catch (...) {
      error = std::current_exception();
    }
    guard.lock();
    // Error is stored before Call is cleared, under one lock, so whoever finds the slot empty can
    // take that call's error.
    State->Error = error;
    State->Call = nullptr;
    State->Changed.notify_all();
  }
  State->Ended = true;
  State->Changed.notify_all();
  guard.unlock();
  // The driver goes here, on this thread, even when nobody waits for it any more.
  State->Driver.reset();
}

bool TCaptureDriverThread::Post(TCall Call) {
  std::lock_guard<std::mutex> guard(FState->Lock);
  if (FState->Call || FState->Released) return false;
  FState->Error = nullptr;
  FState->Call = std::move(Call);
  FState->Changed.notify_all();
  return true;
}

bool TCaptureDriverThread::WaitIdle(std::chrono::milliseconds Limit) {
  std::unique_lock<std::mutex> guard(FState->Lock);
  return FState->Changed.wait_for(guard, Limit, [&] { return !FState->Call; });
}

bool TCaptureDriverThread::RunWithin(TCall Call, std::chrono::milliseconds Limit) {
  // One deadline for both waits: of 100 ms, 60 spent on an earlier call leave 40 for this one.
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  std::unique_lock<std::mutex> guard(FState->Lock);
  if (!FState->Changed.wait_until(guard, deadline, [&] { return !FState->Call; })) return false;
  if (FState->Released) return false;
  FState->Error = nullptr;
  FState->Call = std::move(Call);
  FState->Changed.notify_all();
  return FState->Changed.wait_until(guard, deadline, [&] { return !FState->Call; });
}

std::exception_ptr TCaptureDriverThread::TakeError() {
  std::lock_guard<std::mutex> guard(FState->Lock);
  return std::exchange(FState->Error, nullptr);
}

void TCaptureDriverThread::Release(std::chrono::milliseconds Limit) {
  if (!FThread.joinable()) return;
  std::unique_lock<std::mutex> guard(FState->Lock);
  FState->Released = true;
  FState->Changed.notify_all();
  // With Limit 0 this hardly more than looks at Ended; a thread still busy is detached, as
  // destroying a joinable std::thread would end the program.
  const bool ended = FState->Changed.wait_for(guard, Limit, [&] { return FState->Ended; });
  guard.unlock();
  if (ended)
    FThread.join();
  else
    FThread.detach();
}
