#pragma once
// Threads of the program, and the way back from any thread onto the GUI thread.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "framework/Object.h"

class TThread : public TObject {
  FW_CLASS(TThread, TObject)
 public:
  // A suspended thread starts with Start.
  explicit TThread(bool CreateSuspended);
  // Terminates the thread and waits for it.
  ~TThread() override;

  void Start();
  // Asks Execute to end; Execute polls Terminated.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Finished() const { return FFinished; }
  // Waits until Execute has returned. On the GUI thread, work the thread hands over with
  // Synchronize or Queue keeps running while it waits. Returns ReturnValue.
  int WaitFor();
  int ReturnValue = 0;
  // The exception that ended Execute, if one did.
  std::exception_ptr FatalException() const { return FFatalException; }

  // Runs Method on the GUI thread and returns after it ran; an exception it raises is raised
  // again in the calling thread. On the GUI thread Method runs at once.
  static void Synchronize(TThread* AThread, std::function<void()> Method);
  // Hands Method to the GUI thread and returns at once; an exception it raises goes to
  // Application->HandleException. On the GUI thread Method runs at once.
  static void Queue(TThread* AThread, std::function<void()> Method);
  void Synchronize(std::function<void()> Method) { Synchronize(this, std::move(Method)); }
  void Queue(std::function<void()> Method) { Queue(this, std::move(Method)); }

  static bool IsGuiThread();

 protected:
  virtual void Execute() = 0;

 private:
  void Run();

  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::exception_ptr FFatalException;
};

// Runs the work other threads handed to the GUI thread; true when there was some.
// GUI thread only (the message loop calls it by itself).
bool CheckSynchronize();
