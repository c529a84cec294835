#pragma once
// The message pass an export runs after each record, so that the program goes on answering
// during a long export while the user's input waits for its end.

#include <chrono>

class TwwExportMessagePass {
 public:
  // After a record: what the program posted to itself (queued calls, calls handed over by
  // other threads, repaint requests) is delivered every time; the full pass, which also takes
  // what the windowing system, the timers and the sockets have waiting, runs after the first
  // record and then whenever FullPassEvery has gone by since the last one. Asking those costs
  // a poll of the event loop, several times the cost of a record's text.
  void AfterRecord();

  // Well below a screen frame (about 16 ms): paints, timers and the windowing system are served
  // as promptly as a user can tell.
  static constexpr std::chrono::milliseconds FullPassEvery{5};

 private:
  bool FFullPassRun = false;
  std::chrono::steady_clock::time_point FLastFullPass;
};
