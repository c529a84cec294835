/*
 * Runs Execute on a std::thread and carries methods from other threads over to the GUI thread.
 * Synchronize and Queue append entries to Pending and wake the event loop, and CheckSynchronize
 * runs them there in order of arrival. Synchronize blocks until its entry is done, while Queue
 * returns at once. Pending, Done and FFinished change under the one Lock, and Changed is signalled
 * afterwards.
 */
#include "framework/Thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "framework/Application.h"

namespace {

struct TSyncEntry {
  std::function<void()> Method;
  // Set by Synchronize: an exception then goes back to the waiting thread through Error instead of
  // being handled by GuardedCall.
  bool Waited = false;
  bool Done = false;
  std::exception_ptr Error;
};

// The GUI thread is the thread that started the program (static initialisation runs there).
const std::thread::id GuiThreadId = std::this_thread::get_id();

std::mutex Lock;
// Signalled when work arrives, when work is done and when a thread finishes.
std::condition_variable Changed;
std::deque<std::shared_ptr<TSyncEntry>> Pending;

// Makes the GUI thread's event loop run CheckSynchronize soon.
void WakeGuiThread() {
  // Without an application object nothing is posted, and the entry stays in Pending until
  // CheckSynchronize is next called.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
}

void Hand(const std::shared_ptr<TSyncEntry>& Entry) {
  {
    std::lock_guard<std::mutex> guard(Lock);
    Pending.push_back(Entry);
  }
  Changed.notify_all();
  WakeGuiThread();
}

void RunEntry(TSyncEntry& Entry) {
  if (Entry.Waited) {
    try {
      Entry.Method();
    } catch (...) {
      Entry.Error = std::current_exception();
    }
  } else {
    GuardedCall(nullptr, Entry.Method);
  }
}

}  // namespace

bool CheckSynchronize() {
  if (!TThread::IsGuiThread()) return false;
  bool ranAny = false;
  for (;;) {
    std::shared_ptr<TSyncEntry> entry;
    {
      // The lock is held just to take an entry out, so the method can run while other threads hand
      // in more; those are run by this same loop.
      std::lock_guard<std::mutex> guard(Lock);
      if (Pending.empty()) break;
      entry = Pending.front();
      Pending.pop_front();
    }
    RunEntry(*entry);
    ranAny = true;
    {
      // Setting Done under the lock keeps the waiting thread from missing the signal between its
      // test and its sleep.
      std::lock_guard<std::mutex> guard(Lock);
      entry->Done = true;
    }
    Changed.notify_all();
  }
  return ranAny;
}

bool TThread::IsGuiThread() { return std::this_thread::get_id() == GuiThreadId; }

TThread::TThread(bool CreateSuspended) {
  if (!CreateSuspended) Start();
}

TThread::~TThread() {
  if (FThread.joinable()) {
    Terminate();
    WaitFor();
  }
}

void TThread::Start() {
  // A second call does nothing, and a finished thread is not started again.
  if (FThread.joinable() || FFinished) return;
  FThread = std::thread([this] { Run(); });
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    // An exception leaving a std::thread's function would end the program, so it is kept here.
    FFatalException = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> guard(Lock);
    FFinished = true;
  }
  Changed.notify_all();
}

int TThread::WaitFor() {
  if (!FThread.joinable()) return ReturnValue;
  // The GUI thread must go on running entries while it waits; otherwise a worker blocked in
  // Synchronize would never finish and neither would this wait.
  if (IsGuiThread()) {
    for (;;) {
      CheckSynchronize();
      std::unique_lock<std::mutex> guard(Lock);
      if (FFinished) break;
      Changed.wait_for(guard, std::chrono::milliseconds(20),
                       [this] { return FFinished || !Pending.empty(); });
    }
  }
  FThread.join();
  return ReturnValue;
}

void TThread::Synchronize(TThread* AThread, std::function<void()> Method) {
  // Waiting for an entry that this very thread has to run would never end, so the method is called
  // directly.
  if (IsGuiThread()) {
    Method();
    return;
  }
  auto entry = std::make_shared<TSyncEntry>();
  entry->Method = std::move(Method);
  entry->Waited = true;
  Hand(entry);
  {
    std::unique_lock<std::mutex> guard(Lock);
    Changed.wait(guard, [&] { return entry->Done; });
  }
  if (entry->Error) std::rethrow_exception(entry->Error);
}

void TThread::Queue(TThread* AThread, std::function<void()> Method) {
  if (IsGuiThread()) {
    GuardedCall(nullptr, Method);
    return;
  }
  auto entry = std::make_shared<TSyncEntry>();
  entry->Method = std::move(Method);
  Hand(entry);
}
