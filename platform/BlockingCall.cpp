/*
 * Runs Work on a thread of its own while the caller loops over its duties, Tick and a wait of
 * about 10 milliseconds for Done. Exceptions of Work and Tick are kept as pointers and raised only
 * after the join, because the worker uses the caller's Work by reference. The shared state's lock
 * guards Done and Error.
 */
#include "platform/BlockingCall.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/Application.h"
#include "framework/Thread.h"
#include "platform/IdAntiFreeze.h"

namespace {

struct TCallState {
  std::mutex Lock;
  std::condition_variable Finished;
  bool Done = false;
  std::exception_ptr Error;
};

// One pass of the waiting thread's own duties.
void KeepCallerAlive() {
  if (!TThread::IsGuiThread()) return;
  if (TIdAntiFreeze::Pumping())
    Application->ProcessMessages();
  else
    CheckSynchronize();
}

}  // namespace

void RunBlockingCall(const std::function<void()>& Work, const std::function<void()>& Tick,
                     const std::function<void()>& Cancel) {
  auto state = std::make_shared<TCallState>();
  std::thread worker([state, &Work] {
    std::exception_ptr error;
    try {
      Work();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> guard(state->Lock);
    state->Error = error;
    state->Done = true;
    state->Finished.notify_all();
  });

  std::exception_ptr tickError;
  for (;;) {
    KeepCallerAlive();
    if (Tick && !tickError) {
      try {
        Tick();
      } catch (...) {
        tickError = std::current_exception();
        if (Cancel) Cancel();
      }
    }
    std::unique_lock<std::mutex> guard(state->Lock);
    if (state->Finished.wait_for(guard, std::chrono::milliseconds(10), [&] { return state->Done; }))
      break;
  }
  worker.join();
  // Work may have ended after the last Tick, so one more reports its final state; an exception
  // here takes the place of Work's own.
  if (Tick && !tickError) Tick();
  if (tickError) std::rethrow_exception(tickError);
  if (state->Error) std::rethrow_exception(state->Error);
}
